// The form fields as an assistive tool writes them: text set, inserted or deleted through the
// accessibility interface lands in the field as typed text does (the form hears an edit, the
// field's limits apply), a password is read out only as its mask, and a field that cannot be
// edited takes nothing.
#include "app/app_setup.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls in the statically linked QML plugin so that the scene's "import Toravi" can resolve
// AppTextField.
Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace Qt::StringLiterals;

// Each test function gets a fresh window built from kScene. The window's lastEdit and edits
// properties show what the form's onChanged handlers heard.
class TestEditableTextAccess : public QObject {
    Q_OBJECT

    QQmlEngine engine;
    // Owned per test function: init fills it and cleanup destroys it, so no text or focus carries
    // over between tests.
    std::unique_ptr<QQuickWindow> window;

    // The three editable AppTextFields share one onChanged handler that records the last text and
    // counts edits. "locked" is disabled and has no handler. "page" is a plain TextInput limited
    // to 3 characters and to whole numbers from 1 to 500.
    static constexpr const char *kScene = R"(
        import QtQuick
        import Toravi
        Window {
            width: 400; height: 600; visible: true
            property string lastEdit
            property int edits: 0
            Column {
                width: parent.width
                AppTextField {
                    objectName: "name"; width: 400; label: "Username"
                    onChanged: text => { lastEdit = text; edits++ }
                }
                AppTextField {
                    objectName: "note"; width: 400; label: "Ulasan"; maxLines: 3
                    onChanged: text => { lastEdit = text; edits++ }
                }
                AppTextField {
                    objectName: "secret"; width: 400; label: "Password"; obscureText: true
                    onChanged: text => { lastEdit = text; edits++ }
                }
                AppTextField { objectName: "locked"; width: 400; label: "Kode"; enabled: false }
                TextInput {
                    objectName: "page"; width: 100; height: 30; maximumLength: 3
                    validator: IntValidator { bottom: 1; top: 500 }
                    Accessible.name: "Halaman"
                }
            }
        })";

    // Returns the item that actually takes the text. An item found by objectName that is not a
    // QQuickFocusScope is returned as it is. A focus scope, the wrapper around an AppTextField, is
    // searched for its child named "textFieldInput", and the first one found is returned. Returns
    // nullptr when nothing matches.
    QQuickItem *editorOf(const QString &name) {
        auto *holder = window->findChild<QQuickItem *>(name);
        if (!holder)
            return nullptr;
        if (!holder->inherits("QQuickFocusScope"))
            return holder;
        const auto inputs = holder->findChildren<QQuickItem *>(u"textFieldInput"_s);
        return inputs.isEmpty() ? nullptr : inputs.first();
    }
    // Gives nullptr when no editor is found, so callers can QVERIFY the result.
    QAccessibleInterface *fieldNamed(const QString &name) {
        QQuickItem *editor = editorOf(name);
        return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
    }

private slots:
    void initTestCase() {
        AppSetup::prepareEngine(engine);
        // Accessibility is switched on once, before any scene is built, and stays on for the whole
        // run.
        QAccessible::setActive(true);
    }
    void init() {
        QQmlComponent component(&engine);
        // The qrc URL only gives the in-memory scene a location. Nothing is loaded from it.
        component.setData(kScene, QUrl(u"qrc:/editable_scene.qml"_s));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        // Fails with the component's errors when creation fails or the root is not a QQuickWindow
        // (the cast then gives null).
        QVERIFY2(window, qPrintable(component.errorString()));
        // Waits until the window is shown so that focus and text input reach its items.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void writtenTextIsTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        // Each row pairs an object name with the accessible name expected from that field's label,
        // once for a one-line field and once for a field of up to three lines.
        QTest::newRow("one line") << u"name"_s << u"Username"_s;
        QTest::newRow("several lines") << u"note"_s << u"Ulasan"_s;
    }
    void writtenTextIsTyped() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QAccessibleInterface *iface = fieldNamed(field);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QVERIFY(iface->state().editable);
        // It hangs in the tree where Qt's own interfaces do: its parent lists it.
        QAccessibleInterface *parent = iface->parent();
        QVERIFY(parent);
        QVERIFY(parent->indexOfChild(iface) >= 0);

        QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(editable && text);
        // The AppTextField itself, whose text property is what the form sees, as opposed to the
        // inner editor the interface belongs to.
        auto *holder = window->findChild<QQuickItem *>(field);

        // Replacing the empty range 0..0 of an empty field is a plain insertion. The text must
        // then appear in the field, in the form's handler, and through both text views of the
        // interface.
        editable->replaceText(0, 0, u"siswa"_s);
        QCOMPARE(holder->property("text").toString(), u"siswa"_s);
        QCOMPARE(window->property("lastEdit").toString(), u"siswa"_s);
        // The test expects an end offset of -1 to read to the end of the text.
        QCOMPARE(text->text(0, -1), u"siswa"_s);
        QCOMPARE(iface->text(QAccessible::Value), u"siswa"_s);

        // Offset 5 is the end of "siswa", giving "siswa12". Deleting 0..1 then removes the "s",
        // leaving "iswa12", 6 characters.
        editable->insertText(5, u"12"_s);
        QCOMPARE(window->property("lastEdit").toString(), u"siswa12"_s);
        editable->deleteText(0, 1);
        QCOMPARE(window->property("lastEdit").toString(), u"iswa12"_s);
        QCOMPARE(text->characterCount(), 6);
        // The whole text replaced, as a tool's "set the contents" does.
        editable->replaceText(0, text->characterCount(), u"guru"_s);
        QCOMPARE(holder->property("text").toString(), u"guru"_s);
        QCOMPARE(window->property("lastEdit").toString(), u"guru"_s);

        // "SetFocus" puts the keyboard into the field.
        QVERIFY(iface->actionInterface());
        // The field must not already have focus, so that the action below is what gives it.
        QVERIFY(!iface->state().focused);
        iface->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        // QTRY, since the focus change may arrive after doAction returns.
        QTRY_VERIFY(iface->state().focused);
    }

    // The form hears the password, the bridge only ever its mask.
    void aPasswordIsReadOutAsItsMask() {
        QAccessibleInterface *iface = fieldNamed(u"secret"_s);
        QVERIFY(iface);
        // The field is marked as a password edit on the interface's state.
        QVERIFY(iface->state().passwordEdit);
        QCOMPARE(iface->text(QAccessible::Name), u"Password"_s);
        iface->editableTextInterface()->replaceText(0, 0, u"Baca#2024"_s);
        // The form's handler receives the real text, not the mask.
        QCOMPARE(window->property("lastEdit").toString(), u"Baca#2024"_s);
        // One bullet per character: "Baca#2024" has 9 characters, so the mask is 9 bullets.
        const QString mask = u"•"_s.repeated(9);
        QCOMPARE(iface->text(QAccessible::Value), mask);
        QAccessibleTextInterface *text = iface->textInterface();
        QCOMPARE(text->text(0, -1), mask);
        QCOMPARE(text->characterCount(), 9);
        int start = -1;
        int end = -1;
        // Even a word lookup at offset 2 must give mask characters, never part of the real text.
        QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end).contains(u'B'),
                 false);
        // The typed text must not appear in any of the descriptive texts either.
        for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Help})
            QVERIFY(!iface->text(t).contains(u"Baca"_s));
    }

    // The field's own rules hold: only what it accepts, no longer than it allows.
    void theFieldsLimitsApply() {
        QAccessibleInterface *iface = fieldNamed(u"page"_s);
        QVERIFY(iface);
        auto *editor = editorOf(u"page"_s);
        // Five digits go in, but maximumLength 3 keeps "123", which also lies within the
        // validator's range 1 to 500.
        iface->editableTextInterface()->replaceText(0, 0, u"12345"_s);
        QCOMPARE(editor->property("text").toString(), u"123"_s);
        // The expected result is empty: the replaced range is removed, and the letters, which the
        // number validator refuses, never arrive.
        iface->editableTextInterface()->replaceText(0, 3, u"abc"_s);
        QCOMPARE(editor->property("text").toString(), QString());
    }

    void aFieldThatCannotBeEditedTakesNothing() {
        QAccessibleInterface *iface = fieldNamed(u"locked"_s);
        QVERIFY(iface);
        QVERIFY(!iface->state().editable);
        // A disabled field offers no editable-text interface at all.
        QVERIFY(!iface->editableTextInterface());
        // The generic setText path must be refused as well.
        iface->setText(QAccessible::Value, u"TORAVI01"_s);
        QCOMPARE(window->findChild<QQuickItem *>(u"locked"_s)->property("text").toString(),
                 QString());
        // "locked" has no onChanged handler of its own, so edits staying 0 shows that no other
        // field took the text either.
        QCOMPARE(window->property("edits").toInt(), 0);
    }
};

// QTEST_MAIN gives the run a GUI application, which windows need. The moc output is included
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEditableTextAccess)
#include "tst_editable_text_access.moc"
