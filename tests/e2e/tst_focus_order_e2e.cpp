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

    struct Walk {
        QStringList names; // in reading order, from the top of the screen
        QString fault;     // empty when every step went on in reading order
    };

    // Walks the screen (or the sheet or dialog that holds the focus) with Tab from where the
    // focus is, until it comes round or has passed `most` controls, and checks every step
    // against the reading order.
    Walk walk(const QString &screen, int most = 30, bool fromTop = true) {
        QAccessible::setActive(true);
        // A page is walked from the first control of the window, wherever the screen put the
        // focus when it opened; a sheet or a dialog keeps the focus inside itself.
        QQuickItem *root = app.window()->contentItem();
        if (QQuickItem *first = fromTop ? root->nextItemInFocusChain(true) : nullptr;
            first && first != root)
            first->forceActiveFocus(Qt::TabFocusReason);
        struct Stop {
            QQuickItem *item;
            QString name;
            QList<QRectF> place;
        };
        QList<Stop> stops;
        bool cameRound = false;
        for (int i = 0; i < most; ++i) {
            if (i > 0 || !fromTop)
                QTest::keyClick(app.window(), Qt::Key_Tab);
            QQuickItem *now = focused();
            if (!now || now == root)
                continue;
            if (std::any_of(stops.cbegin(), stops.cend(),
                            [now](const Stop &s) { return s.item == now; })) {
                cameRound = stops.first().item == now;
                break;
            }
            stops << Stop{now, spokenName(now), readingPlace(now)};
        }
        Walk result;
        if (stops.isEmpty()) {
            result.fault = screen + u": Tab reaches no control"_s;
            return result;
        }
        // Told from the top, the control nothing else comes before, when the walk came round;
        // a longer screen is told from where its first Tab went.
        qsizetype top = 0;
        for (qsizetype i = 0; cameRound && i < stops.size(); ++i)
            if (std::none_of(stops.cbegin(), stops.cend(), [&](const Stop &other) {
                    return goesBack(stops[i].place, other.place);
                })) {
                top = i;
                break;
            }
        const QList<Stop> read = stops.mid(top) + stops.mid(0, top);
        for (const Stop &s : read)
            result.names << s.name;
        qInfo().noquote() << screen << u"read by Tab:"_s << result.names.join(u" | "_s);
        // A stop that nothing names is a silent stop for a screen reader.
        for (const Stop &s : read)
            if (s.name.startsWith(u'<')) {
                result.fault = u"%1: Tab stops at %2, which has no name; the walk from the top: "
                               u"%3"_s.arg(screen, s.name, result.names.join(u" | "_s));
                return result;
            }
        for (qsizetype i = 1; i < read.size(); ++i) {
            if (goesBack(read[i - 1].place, read[i].place)) {
                result.fault = u"%1: Tab goes back up or left from \"%2\" to \"%3\"; the walk "
                               u"from the top: %4"_s.arg(screen, read[i - 1].name, read[i].name,
                                                         result.names.join(u" | "_s));
                break;
            }
        }
        return result;
    }

    void walkWhenShown(const QString &screen, const QString &ready, int most = 30) {
        QTRY_VERIFY2_WITH_TIMEOUT(app.isShown(ready),
                                  qPrintable(Navigator::instance()->names().join(u' ')), 20000);
        QVERIFY(app.waitForFrame());
        const Walk w = walk(screen, most);
        QVERIFY2(w.fault.isEmpty(), qPrintable(w.fault));
    }

    void openAndWalk(const QString &opener, const QString &screen, const QString &ready) {
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(opener), 20000);
        // Through its action: a walk before may have scrolled it out of the window.
        QVERIFY(app.act(opener, QAccessibleActionInterface::pressAction()));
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
        // A disabled button is passed over: "Lanjut" takes the focus once there is a code.
        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        QVERIFY(app.waitForFrame());
        const Walk library = walk(u"library sign-in"_s);

        QVERIFY(app.act(u"lanjutButton"_s, QAccessibleActionInterface::pressAction()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authUser, 15000);
        QTRY_VERIFY(app.isShown(u"passwordField"_s));
        // "Masuk" takes the focus once both fields are filled.
        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.waitForFrame());
        const Walk member = walk(u"member sign-in"_s);
        // Signed in before the checks: the screens after this one need it.
        QVERIFY(app.act(u"masukButton"_s, QAccessibleActionInterface::pressAction()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->names(), QStringList{Routes::home}, 15000);

        QVERIFY2(library.fault.isEmpty(), qPrintable(library.fault));
        const QStringList code{u"Kode Perpustakaan"_s, u"Lanjut"_s, u"Daftar Akun"_s};
        const qsizetype at = library.names.indexOf(code.first());
        QVERIFY2(at >= 0, qPrintable(library.names.join(u" | "_s)));
        QVERIFY2(library.names.mid(at, code.size()) == code,
                 qPrintable(library.names.join(u" | "_s)));
        QVERIFY2(member.fault.isEmpty(), qPrintable(member.fault));
        const QStringList form{u"Username"_s, u"Password"_s,    u"Lupa password?"_s,
                               u"Masuk"_s,    u"Daftar Akun"_s, u"Kembali"_s};
        const qsizetype from = member.names.indexOf(u"Username"_s);
        QVERIFY2(from >= 0, qPrintable(member.names.join(u" | "_s)));
        // The eye that shows the password sits in its field, read after it.
        QStringList read = member.names.mid(from);
        read.removeIf([](const QString &n) {
            return n.contains(u"assword"_s) && n != u"Password"_s && n != u"Lupa password?"_s;
        });
        QVERIFY2(read.mid(0, form.size()) == form, qPrintable(member.names.join(u" | "_s)));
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
        QVERIFY(app.act(u"allBooksSeeAll"_s, QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"booksFilterButton"_s), 15000);
        QVERIFY(app.click(u"booksFilterButton"_s));
        QTRY_VERIFY(app.isShown(u"filterCategory1"_s));
        QVERIFY(app.waitForFrame());
        const Walk w = walk(u"category filter"_s, 30, false);
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::books);
        QVERIFY2(w.fault.isEmpty(), qPrintable(w.fault));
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
        QVERIFY(app.act(u"bacaBukuButton"_s, QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY(app.isShown(u"kirimButton"_s));
        // "Kirim" takes the focus once an option is chosen.
        QVERIFY(app.act(u"optionPinjam"_s, QAccessibleActionInterface::toggleAction()));
        QTRY_VERIFY(app.find(u"kirimButton"_s)->isEnabled());
        QVERIFY(app.waitForFrame());
        const Walk options = walk(u"read options"_s, 30, false);
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::book);
        QVERIFY2(options.fault.isEmpty(), qPrintable(options.fault));
        const QStringList choices{u"Pinjam (Gratis)"_s, u"Kirim"_s};
        QVERIFY2(options.names.indexOf(choices.first()) >= 0 &&
                     options.names.indexOf(choices.first()) < options.names.indexOf(choices.last()),
                 qPrintable(options.names.join(u" | "_s)));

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
        QTest::newRow("collection") << 2 << u"collectionFilter"_s;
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
