/*
 * Checks that Return, keypad Enter and Space press a focused Button, that Shift+Return does not,
 * that a CheckBox toggles on either Enter key, that a button's own Return handler runs instead of
 * a click, and that a TextField still takes Return as accepted. The scene is built in memory with
 * the application's prepared engine, and init gives each test function a fresh window that cleanup
 * destroys. Counters on the window record what each control did. The data-driven test focuses one
 * control by object name, sends one key and compares one window property with the expected count.
 */
#include "app/app_setup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

// A keyboard user presses the focused button with Enter as well as Space, in every window the
// application's engine shows.
class TestEnterPressesButtons : public QObject {
    Q_OBJECT

    QQmlEngine engine;
    // Owned per test function: init fills it from kScene and cleanup destroys it, so no counter or
    // focus carries over between rows.
    std::unique_ptr<QQuickWindow> window;

    static constexpr const char *kScene = R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 300; height: 300; visible: true
            property int plainClicks: 0
            property int ownEnter: 0
            property int ownClicks: 0
            property int fieldAccepted: 0
            Column {
                Button { objectName: "plain"; text: "Pindah"; onClicked: plainClicks++ }
                Button {
                    objectName: "own"; text: "Sendiri"
                    onClicked: ownClicks++
                    Keys.onReturnPressed: ownEnter++
                }
                CheckBox { objectName: "check"; text: "Ingat" }
                TextField { objectName: "field"; onAccepted: fieldAccepted++ }
            }
        })";

private slots:
    void initTestCase() { AppSetup::prepareEngine(engine); }
    void init() {
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(u"qrc:/enter_scene.qml"_s));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void pressesTheFocusedButton_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        // Keys and modifiers travel through the data table as plain ints and are cast back to
        // Qt::Key and Qt::KeyboardModifiers in the test.
        const int none = Qt::NoModifier;
        QTest::newRow("Return presses")
            << u"plain"_s << int(Qt::Key_Return) << none << u"plainClicks"_s << QVariant(1);
        QTest::newRow("keypad Enter presses")
            << u"plain"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"plainClicks"_s
            << QVariant(1);
        QTest::newRow("Space still presses")
            << u"plain"_s << int(Qt::Key_Space) << none << u"plainClicks"_s << QVariant(1);
        // Same key as the first row but with Shift held: the count must stay at 0.
        QTest::newRow("Shift+Return is not a press")
            << u"plain"_s << int(Qt::Key_Return) << int(Qt::ShiftModifier) << u"plainClicks"_s
            << QVariant(0);
        // This row and the next send the same Return to "own". Together they require its
        // Keys.onReturnPressed handler to run exactly once and no click to follow.
        QTest::newRow("a button's own Enter runs once")
            << u"own"_s << int(Qt::Key_Return) << none << u"ownEnter"_s << QVariant(1);
        QTest::newRow("a button's own Enter is not also a click")
            << u"own"_s << int(Qt::Key_Return) << none << u"ownClicks"_s << QVariant(0);
        // The TextField counts Return through onAccepted, so a row expecting 1 shows the key still
        // reaches the field.
        QTest::newRow("a text field keeps Return")
            << u"field"_s << int(Qt::Key_Return) << none << u"fieldAccepted"_s << QVariant(1);
    }
    void pressesTheFocusedButton() {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        auto *item = window->findChild<QQuickItem *>(target);
        QVERIFY(item);
        // Tab reason, as a keyboard user would arrive. The QTRY waits for active focus before the
        // key is sent, otherwise the key could reach the wrong item.
        item->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(item->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The property is read as a QVariant holding an int and compared with the row's QVariant,
        // so an absent property would fail rather than read as 0.
        QCOMPARE(window->property(qPrintable(property)), expected);
    }

    // Two presses in a row: Return must check the box, then keypad Enter must uncheck it. This
    // shows both keys toggle and neither only sets the box on.
    void enterTogglesACheckBox() {
        auto *check = window->findChild<QQuickItem *>(u"check"_s);
        QVERIFY(check);
        check->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(check->property("checked").toBool(), true);
        QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(check->property("checked").toBool(), false);
    }
};

QTEST_MAIN(TestEnterPressesButtons)
#include "tst_enter_presses_buttons.moc"
