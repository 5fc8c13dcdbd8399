// The member sign-in screen itself against the reference service: typed into and pressed like a
// member would, found by the controls' object names.
#include "api/perpustakaan/perpustakaan_data.h"
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "shell/navigator.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives the real QML window through AppHarness, finding controls by object name and sending real
// mouse and key events to the window.
class TestSignInScreens : public QObject {
    Q_OBJECT

    AppHarness app;
    QVariantMap toravi01;

    QQuickItem *find(const QString &name) const { return app.find(name); }
    // Depth-first: it returns the first visible item with that name. An invisible item is not
    // matched, but its children are still searched.
    static QQuickItem *find(QQuickItem *item, const QString &name) {
        if (!item)
            return nullptr;
        if (item->objectName() == name && item->isVisible())
            return item;
        for (auto *child : item->childItems())
            if (auto *hit = find(child, name))
                return hit;
        return nullptr;
    }
    // A field's editor is the item named textFieldInput inside it. This is null if the field
    // itself is not found.
    QQuickItem *input(const QString &field) const { return find(find(field), u"textFieldInput"_s); }
    // Into the editor of the field, then key by key.
    void type(const QString &field, const QString &text) {
        QQuickItem *in = input(field);
        QVERIFY2(in, qPrintable(field));
        // Clicks the editor's centre in scene coordinates, so focus comes from a mouse press, and
        // waits for active focus before sending keys.
        const QPointF centre = in->mapToScene(QPointF(in->width() / 2, in->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(in->hasActiveFocus());
        keys(text);
        QCOMPARE(in->property("text").toString(), text);
    }
    void keys(const QString &text) {
        // Each character becomes one key click on the window, reaching whichever item has focus.
        for (const QChar ch : text)
            QTest::keyClick(app.window(), ch.toLatin1());
    }
    void openSignIn() {
        auto *nav = Navigator::instance();
        nav->clearAndOpen(u"/auth-library"_s);
        nav->push(u"/auth-user"_s, toravi01);
        // Polls until the username field is present and visible, so typing does not start before
        // the page is shown.
        QTRY_VERIFY(find(u"usernameField"_s));
    }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(true, 1280, 900), qPrintable(app.error()));
        // The start-up check of a new device ends on library sign-in; the tests go on from there.
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        const auto lib = QCoro::waitFor(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        QVERIFY(lib.data);
        const std::string json = api::writeRecord(*lib.data).dump();
        toravi01 = QJsonDocument::fromJson(QByteArray::fromStdString(json)).toVariant().toMap();
    }
    void cleanupTestCase() { app.stop(); }

    void wrongPasswordShowsTheServiceMessage() {
        openSignIn();
        // A failed QTRY inside openSignIn returns only from that helper, so the test checks for
        // the failure itself and stops.
        if (QTest::currentTestFailed())
            return;
        QQuickItem *name = find(u"libraryName"_s);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), toravi01.value(u"nama"_s).toString());
        type(u"usernameField"_s, u"siswa"_s);
        type(u"passwordField"_s, u"Salah#2024"_s);
        QQuickItem *masuk = find(u"masukButton"_s);
        QVERIFY(masuk);
        QTRY_VERIFY(masuk->isEnabled());
        QVERIFY(app.click(u"masukButton"_s));
        QQuickItem *error = nullptr;
        // The assignment sits inside the polled condition, so error holds the password field's
        // error label once it appears.
        QTRY_VERIFY((error = find(find(u"passwordField"_s), u"textFieldError"_s)));
        QVERIFY(!error->property("text").toString().isEmpty());
        // Ruling out the connection error shows the text came from the service's refusal.
        QVERIFY(error->property("text").toString() != u"Kesalahan koneksi"_s);
        QVERIFY(!masuk->isEnabled());
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-user"_s);
        // Escape closes dialogs, never the sign-in page.
        app.pressKey(Qt::Key_Escape);
        // Escape leaves both auth pages on the stack.
        QCOMPARE(Navigator::instance()->names(),
                 (QStringList{u"/auth-library"_s, u"/auth-user"_s}));
    }

    void memberSignsInWithEnterOnThePassword() {
        openSignIn();
        if (QTest::currentTestFailed())
            return;
        type(u"usernameField"_s, u"siswa"_s);
        // Return in the username moves focus to the password, and Return there submits the form.
        app.pressKey(Qt::Key_Return); // on to the password
        QTRY_VERIFY(input(u"passwordField"_s)->hasActiveFocus());
        keys(u"Baca#2024"_s);
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->names(), QStringList{u"/"_s}, 10000);
        // Reads the stored library colour as evidence that the sign-in saved the library's data.
        const auto stored = QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"color"_s));
        QCOMPARE(stored.value_or(QString()), u"Zodedo"_s);
    }
};

QTEST_MAIN(TestSignInScreens)
#include "tst_signin_screens.moc"
