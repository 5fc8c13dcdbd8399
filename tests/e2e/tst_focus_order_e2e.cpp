// Tab walks every screen in the order it is read: top to bottom, and left to right along a row.
// Each screen of the real window (against the reference service) is walked from its top with
// Tab; the controls the focus lands on are named as an assistive tool names them, and a step
// that goes back up the screen, or left along a row, fails with the walk so far. A list that
// scrolls is placed by where its items lie in it, not by where they happen to show.
#include "api/transaksi/transaksi_data.h"
#include "app_harness.h"
#include "shared/record_argument.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QAccessible>
#include <QtTest>

using namespace Qt::StringLiterals;
using svctest::intAt;
using svctest::json;
using svctest::textAt;

namespace {

QObject *accessibleOf(const QQuickItem *item) {
    const auto children = item->children();
    for (QObject *child : children)
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

// What a screen reader says for the focused item: the name of the nearest described item.
QString spokenName(QQuickItem *item) {
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (!accessibleOf(i))
            continue;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(i)) {
            const QString name = iface->text(QAccessible::Name).simplified();
            if (!name.isEmpty())
                return name;
        }
    }
    QString cls = QString::fromLatin1(item->metaObject()->className());
    return u"<"_s + (item->objectName().isEmpty() ? cls : item->objectName()) + u">"_s;
}

// Where an item lies for reading: the place of the outermost scrolling view on the window, then
// of each view within the one around it, then of the item within its own view, each measured
// in the content it scrolls with (so scrolling does not move it).
QList<QRectF> readingPlace(QQuickItem *item) {
    QList<QQuickItem *> views;
    for (QQuickItem *i = item->parentItem(); i; i = i->parentItem())
        if (i->inherits("QQuickFlickable"))
            views.prepend(i);
    const auto box = [](const QQuickItem *i) { return QRectF(0, 0, i->width(), i->height()); };
    QList<QRectF> place;
    if (views.isEmpty())
        return {item->mapRectToScene(box(item))};
    place << views.first()->mapRectToScene(box(views.first()));
    for (qsizetype k = 1; k < views.size(); ++k) {
        auto *outer =
            qobject_cast<QQuickItem *>(views[k - 1]->property("contentItem").value<QObject *>());
        place << views[k]->mapRectToItem(outer, box(views[k]));
    }
    auto *inner =
        qobject_cast<QQuickItem *>(views.last()->property("contentItem").value<QObject *>());
    place << item->mapRectToItem(inner, box(item));
    return place;
}

// Whether `next` lies before `current` in reading order: above it, or beside it on its left.
bool goesBack(const QList<QRectF> &current, const QList<QRectF> &next) {
    constexpr qreal slack = 2;
    for (qsizetype k = 0; k < qMin(current.size(), next.size()); ++k) {
        const QRectF &a = current[k];
        const QRectF &b = next[k];
        if (a == b)
            continue;
        if (b.bottom() <= a.top() + slack)
            return true;
        if (a.bottom() <= b.top() + slack)
            return false;
        // On one row: left of it only when wholly left.
        if (b.right() <= a.left() + slack)
            return true;
        if (a.right() <= b.left() + slack)
            return false;
        // One holds the other or they overlap: the level below decides, else neither is first.
    }
    return false;
}

} // namespace

class TestFocusOrderE2E : public QObject {
    Q_OBJECT

    AppHarness app;
    json m_entry;

    QQuickItem *focused() const { return app.window()->activeFocusItem(); }

    // Walks the screen with Tab from its top (or from inside `scope`, a sheet or a dialog)
    // and checks that every step goes on in reading order. The walk ends where it began or
    // after `most` controls; the names it passed are returned for the exact checks.
    QStringList walk(const QString &screen, QQuickItem *scope = nullptr, int most = 30) {
        QAccessible::setActive(true);
        QQuickItem *start = scope ? scope : app.window()->contentItem();
        start->forceActiveFocus(Qt::OtherFocusReason);
        QStringList names;
        QList<QQuickItem *> seen;
        QList<QRectF> last;
        for (int i = 0; i < most; ++i) {
            QTest::keyClick(app.window(), Qt::Key_Tab);
            QQuickItem *now = focused();
            if (!now || now == start || seen.contains(now))
                break;
            seen << now;
            const QList<QRectF> place = readingPlace(now);
            const QString name = spokenName(now);
            if (!last.isEmpty() && goesBack(last, place)) {
                QTest::qFail(
                    qPrintable(u"%1: Tab goes back up or left from \"%2\" to \"%3\"; "
                               u"the walk: %4"_s.arg(screen, names.last(), name,
                                                     (names + QStringList{name}).join(u" | "_s))),
                    __FILE__, __LINE__);
                return names;
            }
            names << name;
            last = place;
        }
        if (names.isEmpty())
            QTest::qFail(qPrintable(screen + u": Tab reaches no control"_s), __FILE__, __LINE__);
        return names;
    }

    void walkWhenShown(const QString &screen, const QString &ready, int most = 30) {
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(ready), 20000);
        QVERIFY(app.waitForFrame());
        walk(screen, nullptr, most);
    }

    void openAndWalk(const QString &opener, const QString &screen, const QString &ready) {
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(opener), 20000);
        QVERIFY(app.click(opener));
        walkWhenShown(screen, ready);
    }

    void backTo(const QString &route) {
        Navigator::instance()->back();
        QTRY_COMPARE(Navigator::instance()->currentName(), route);
    }

    void home() {
        if (Navigator::instance()->names() != QStringList{Routes::home})
            Navigator::instance()->clearAndOpen(Routes::home);
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{Routes::home});
    }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authLibrary, 15000);
    }

    // The sign-in forms: the library code, then the account, in the order they are read.
    void signInScreens() {
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"kodeField"_s), 15000);
        QVERIFY(app.waitForFrame());
        const QStringList library = walk(u"library sign-in"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(library.mid(0, 2), (QStringList{u"Kode Perpustakaan"_s, u"Lanjut"_s}));

        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authUser, 15000);
        QTRY_VERIFY(app.isShown(u"passwordField"_s));
        QVERIFY(app.waitForFrame());
        const QStringList member = walk(u"member sign-in"_s);
        if (QTest::currentTestFailed())
            return;
        const QStringList form{u"Username"_s, u"Password"_s,    u"Lupa password?"_s,
                               u"Masuk"_s,    u"Daftar Akun"_s, u"Kembali"_s};
        const qsizetype from = member.indexOf(u"Username"_s);
        QVERIFY2(from >= 0, qPrintable(member.join(u" | "_s)));
        // The eye that shows the password sits in its field, read after it.
        QStringList read = member.mid(from);
        read.removeIf([](const QString &n) {
            return n.contains(u"assword"_s) && n != u"Password"_s && n != u"Lupa password?"_s;
        });
        QCOMPARE(read.mid(0, form.size()), form);

        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.click(u"masukButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->names(), QStringList{Routes::home}, 15000);
    }

    void homeScreen() {
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bookCard0"_s), 20000);
        walkWhenShown(u"home"_s, u"bookCard0"_s, 40);
    }

    // The screens opened from home.
    void screensFromHome_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("ready");
        QTest::newRow("search") << u"homeSearchButton"_s << u"searchPage"_s;
        QTest::newRow("catalogue") << u"allBooksSeeAll"_s << u"listBookCard0"_s;
        QTest::newRow("category") << u"categoryCell0"_s << u"categoryPage"_s;
        QTest::newRow("recommendation") << u"recommendationSeeAll"_s << u"recommendationPage"_s;
        QTest::newRow("highlight") << u"bannerSeeAll"_s << u"highlightPage"_s;
        QTest::newRow("token") << u"isiTokenButton"_s << u"tokenPage"_s;
    }
    void screensFromHome() {
        QFETCH(QString, opener);
        QFETCH(QString, ready);
        home();
        openAndWalk(opener, QString::fromLatin1(QTest::currentDataTag()), ready);
        backTo(Routes::home);
    }

    void catalogueFilter() {
        home();
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"allBooksSeeAll"_s), 20000);
        QVERIFY(app.click(u"allBooksSeeAll"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"booksFilterButton"_s), 15000);
        QVERIFY(app.click(u"booksFilterButton"_s));
        QTRY_VERIFY(app.isShown(u"filterCategory1"_s));
        QVERIFY(app.waitForFrame());
        walk(u"category filter"_s, app.find(u"categoryFilterGrid"_s)->parentItem());
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::books);
    }

    void bookScreenAndReader() {
        home();
        auto s = app.service().login("siswa", "TORAVI01");
        QVERIFY(s);
        const json entries = app.service().allEntries(s->libraryId, s->access);
        for (const auto &e : entries)
            if (e.value("isVisible", json()) == true && intAt(e, "jumlahSiapPinjam") > 0 &&
                intAt(e.value("buku", json()), "jumlahHalaman") >= 12) {
                m_entry = e;
                break;
            }
        QVERIFY(!m_entry.is_null());
        QVERIFY(Navigator::instance()->push(Routes::book, RecordArgument::toMap(m_entry)));
        walkWhenShown(u"book"_s, u"bacaBukuButton"_s);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.click(u"bacaBukuButton"_s));
        QTRY_VERIFY(app.isShown(u"kirimButton"_s));
        QVERIFY(app.waitForFrame());
        const QStringList options =
            walk(u"read options"_s, app.find(u"optionPinjam"_s)->parentItem());
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(options.indexOf(u"Pinjam (Gratis)"_s) < options.indexOf(u"Kirim"_s),
                 qPrintable(options.join(u" | "_s)));
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::book);

        QVERIFY(QCoro::waitFor(api::transaksi::pinjamCreateOne(textAt(m_entry, "id"))).data);
        Navigator::instance()->push(
            Routes::read,
            QVariantMap{{u"asset"_s, textAt(m_entry["buku"], "id")}, {u"type"_s, u"read"_s}});
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        walkWhenShown(u"reader"_s, u"pdfPage1"_s);
    }

    void tabs_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("ready");
        QTest::newRow("wishlist") << 1 << u"wishlistTitle"_s;
        QTest::newRow("collection") << 2 << u"collectionCard0"_s;
        QTest::newRow("account") << 3 << u"keluarButton"_s;
    }
    void tabs() {
        QFETCH(int, tab);
        QFETCH(QString, ready);
        home();
        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(tab), 15000);
        openAndWalk(u"tabItem%1"_s.arg(tab), QString::fromLatin1(QTest::currentDataTag()), ready);
    }

    // The account's own screens, opened from its settings, and the two opened from elsewhere.
    void accountScreens_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("ready");
        QTest::newRow("change password") << u"settingKeamanan"_s << u"changePasswordPage"_s;
        QTest::newRow("faq") << u"settingBantuan"_s << u"faqCard0"_s;
        QTest::newRow("about library") << u"settingPerpustakaan"_s << u"aboutLibraryContent"_s;
        QTest::newRow("about app") << u"settingAplikasi"_s << u"aboutAppPage"_s;
    }
    void accountScreens() {
        QFETCH(QString, opener);
        QFETCH(QString, ready);
        home();
        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(3), 15000);
        QVERIFY(app.click(u"tabItem3"_s));
        openAndWalk(opener, QString::fromLatin1(QTest::currentDataTag()), ready);
    }

    void notificationsAndOffline_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("ready");
        QTest::newRow("notifications") << Routes::notifications << u"notificationsPage"_s;
        QTest::newRow("offline") << Routes::offline << u"offlinePage"_s;
    }
    void notificationsAndOffline() {
        QFETCH(QString, route);
        QFETCH(QString, ready);
        home();
        QVERIFY(Navigator::instance()->push(route));
        QTRY_COMPARE(Navigator::instance()->currentName(), route);
        walkWhenShown(QString::fromLatin1(QTest::currentDataTag()), ready);
    }
};

QTEST_MAIN(TestFocusOrderE2E)
#include "tst_focus_order_e2e.moc"
