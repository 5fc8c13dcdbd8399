// A member without a mouse: from a new device's first start through library and member
// sign-in to the home screen, into a book, borrowing it in the read options, a page turned in
// the reader and back home again, with nothing but keys pressed on the real window against the
// reference service.
#include "app_harness.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The item with this objectName that `item` is or lies in.
QQuickItem *holderNamed(QQuickItem *item, const QString &name) {
    for (; item; item = item->parentItem())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QString describe(const QQuickItem *item) {
    if (!item)
        return u"(nothing)"_s;
    QString text = QString::fromLatin1(item->metaObject()->className());
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (!i->objectName().isEmpty()) {
            text += u" in "_s + i->objectName();
            break;
        }
    return text;
}

} // namespace

class TestKeyboardE2E : public QObject {
    Q_OBJECT

    AppHarness app;

    QQuickItem *focused() const { return app.window()->activeFocusItem(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(app.window(), k, m); }
    void typeText(const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
    }
    // For a visual review of the focus rings (TORAVI_SHOT_DIR): the window at three widths.
    void shoot(const QString &name, const QString &ready) { app.shoot(u"keys-"_s + name, ready); }

    // Whole within the window, not scrolled away.
    bool inView(const QQuickItem *item) const {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(QPointF(0, 0), QSizeF(app.window()->size())).contains(box);
    }
    QString textOf(const QString &name) const {
        QQuickItem *item = app.find(name);
        return item ? item->property("text").toString() : QString();
    }

    // Presses Tab (Shift+Tab going back) until the focus lies in the item named `name` and
    // returns that item; null when it does not come within `most` presses. `passed` gets the
    // items the focus went through, for the failure message.
    QQuickItem *tabTo(const QString &name, QStringList &passed, bool back = false, int most = 60) {
        for (int i = 0; i < most; ++i) {
            key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            passed << describe(focused());
            if (QQuickItem *holder = holderNamed(focused(), name))
                return holder;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY2(app.start(true, 1280, 800), qPrintable(app.error())); }

    void signInReadAPageAndComeBack() {
        auto *nav = Navigator::instance();
        QStringList passed;

        // Library sign-in: the code field has the focus; Enter looks the library up.
        QTRY_COMPARE_WITH_TIMEOUT(nav->currentName(), Routes::authLibrary, 15000);
        QTRY_VERIFY(holderNamed(focused(), u"kodeField"_s));
        typeText(u"TORAVI01"_s);
        key(Qt::Key_Return);

        // Member sign-in: Enter in the user name goes on to the password; Tab reaches "Masuk",
        // which shows that it has the focus; Shift+Tab goes back the way it came.
        QTRY_COMPARE_WITH_TIMEOUT(nav->currentName(), Routes::authUser, 10000);
        QTRY_VERIFY(holderNamed(focused(), u"usernameField"_s));
        typeText(u"siswa"_s);
        key(Qt::Key_Return);
        QTRY_VERIFY(holderNamed(focused(), u"passwordField"_s));
        typeText(u"Baca#2024"_s);
        QQuickItem *masuk = tabTo(u"masukButton"_s, passed, false, 3);
        QVERIFY2(masuk, qPrintable(passed.join(u", "_s)));
        QVERIFY(masuk->property("visualFocus").toBool());
        shoot(u"signin"_s, u"masukButton"_s);
        QVERIFY(tabTo(u"lupaPasswordButton"_s, passed, true, 1));
        QVERIFY(!masuk->property("visualFocus").toBool());
        QVERIFY(tabTo(u"masukButton"_s, passed, false, 1));
        key(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(nav->names(), QStringList{Routes::home}, 15000);

        // Home: Tab walks down the screen to the first book of the catalogue.
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bookCard0"_s), 20000);
        passed.clear();
        QQuickItem *card = tabTo(u"bookCard0"_s, passed, false, 100);
        QVERIFY2(card, qPrintable(passed.join(u", "_s)));
        QVERIFY(card->hasActiveFocus());
        // The screen scrolled to it.
        QTRY_VERIFY(inView(card));
        shoot(u"home"_s, u"bookCard0"_s);
        const QString title = card->property("judul").toString();
        QVERIFY(!title.isEmpty());
        key(Qt::Key_Return);

        // The book: its title, and "Baca Buku" within reach.
        QTRY_COMPARE(nav->currentName(), Routes::book);
        QTRY_VERIFY2_WITH_TIMEOUT(app.isShown(u"bacaBukuButton"_s),
                                  qPrintable(nav->names().join(u' ') + u" page "_s +
                                             QString::number(app.isShown(u"bookPage"_s)) +
                                             u" body "_s +
                                             QString::number(app.isShown(u"bookBody"_s))),
                                  10000);
        QCOMPARE(textOf(u"bookTitle"_s), title);
        passed.clear();
        QQuickItem *baca = tabTo(u"bacaBukuButton"_s, passed, false, 12);
        QVERIFY2(baca, qPrintable(passed.join(u", "_s)));
        QVERIFY(baca->property("visualFocus").toBool());
        QTRY_VERIFY(inView(baca));
        shoot(u"book"_s, u"bacaBukuButton"_s);

        // The read options open on Enter and close on Escape, giving the focus back.
        key(Qt::Key_Return);
        QTRY_COMPARE(nav->currentName(), Routes::bookReadOptions);
        QTRY_VERIFY(app.isShown(u"kirimButton"_s));
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav->currentName(), Routes::book);
        QTRY_VERIFY(!app.isShown(u"kirimButton"_s));
        QTRY_VERIFY(holderNamed(focused(), u"bacaBukuButton"_s));

        // Again, and this time borrow it: Tab to "Pinjam", Space chooses it, "Kirim" sends.
        key(Qt::Key_Return);
        QTRY_VERIFY(app.isShown(u"kirimButton"_s));
        passed.clear();
        QQuickItem *pinjam = tabTo(u"optionPinjam"_s, passed, false, 6);
        QVERIFY2(pinjam, qPrintable(passed.join(u", "_s)));
        key(Qt::Key_Space);
        QTRY_VERIFY(pinjam->property("selected").toBool());
        QVERIFY(tabTo(u"kirimButton"_s, passed, false, 3));
        QTRY_VERIFY(app.find(u"kirimButton"_s)->isEnabled());
        key(Qt::Key_Return);

        // The reader: the arrow keys turn the pages.
        QTRY_COMPARE_WITH_TIMEOUT(nav->currentName(), Routes::read, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        QCOMPARE(textOf(u"readTitle"_s), title);
        QCOMPARE(textOf(u"currentPageText"_s), u"1"_s);
        key(Qt::Key_Right);
        QTRY_COMPARE(textOf(u"currentPageText"_s), u"2"_s);

        // Escape leaves the reader for the book, which now offers only to read it, and the
        // book for the home screen.
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav->currentName(), Routes::book);
        QTRY_VERIFY(!app.isShown(u"sampelBukuButton"_s));
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav->names(), QStringList{Routes::home});
        QTRY_VERIFY(app.isShown(u"bookCard0"_s));
    }
};

QTEST_MAIN(TestKeyboardE2E)
#include "tst_keyboard_e2e.moc"
