// The help and information screens of a signed-in member against the reference service, in the
// application's window: the questions, the application's dates and version, the library's
// details, the notifications preview.
#include "api/auth/auth_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "app_harness.h"
#include "config/settings.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/splash/splash_controller.h"
#include "shared/launch_url.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestHelpScreens : public QObject {
    Q_OBJECT

    AppHarness app;
    QList<QUrl> opened;

    QQuickItem *find(const QString &name) const { return app.find(name); }
    // Depth-first search below `item` for the first visible item with the given objectName. An
    // invisible item hides its whole subtree, so a folded answer or a hidden dot counts as absent.
    // A null `item` gives null.
    static QQuickItem *findIn(QQuickItem *item, const QString &name) {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (auto *child : item->childItems())
            if (auto *hit = findIn(child, name))
                return hit;
        return nullptr;
    }
    // Gives a "<missing name>" marker instead of an empty string, so a failed QCOMPARE shows which
    // item was absent.
    QString text(const QString &name) const {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : u"<missing %1>"_s.arg(name);
    }
    // The match counts only when the active focus item itself carries the name; focus on a child
    // of the named item does not end the loop. Returns false after `limit` presses.
    bool tabTo(const QString &name, int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            app.pressKey(Qt::Key_Tab);
            QQuickItem *focused = app.window()->activeFocusItem();
            if (focused && focused->objectName() == name)
                return true;
        }
        return false;
    }
    // Blocks on the asynchronous preference read; gives an empty string when no library code is
    // stored.
    static QString storedKode() {
        return QCoro::waitFor(
                   SharedPreferencesManager::readPref<QString>(PrefKey::kodePerpustakaan))
            .value_or(QString());
    }

private slots:
    void initTestCase() {
        // Starts the window at 400 by 800; on failure the harness's error text is the message.
        QVERIFY2(app.start(true, 400, 800), qPrintable(app.error()));
        auto *nav = Navigator::instance();
        // With nothing stored yet, the start lands on library sign-in alone.
        QTRY_COMPARE(nav->names(), QStringList{Routes::authLibrary});

        // A member signed in earlier: the stored sign-in of the preference store.
        const auto library = QCoro::waitFor(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        QVERIFY(library.data);
        // Signs in through the API, not the screens: the looked-up library id and the hashed
        // password give the tokens written below, as if a member had signed in earlier.
        const auto login =
            QCoro::waitFor(api::auth::login(library.data->id.value_or(QString()),
                                            api::auth::hashString(u"Baca#2024"_s), u"siswa"_s));
        QVERIFY(login.data && login.data->token);
        const auto write = QCoro::waitFor(SharedPreferencesManager::writePrefs(
            {{PrefKey::isLogin, true},
             {PrefKey::access, login.data->token->accessToken.value_or(QString())},
             {PrefKey::refresh, login.data->token->refreshToken.value_or(QString())},
             {PrefKey::username, u"siswa"_s},
             {PrefKey::kodePerpustakaan, u"TORAVI01"_s},
             {PrefKey::idPerpustakaan, library.data->id.value_or(QString())},
             {PrefKey::color, u"Zodedo"_s}}));
        // All seven keys go in one writePrefs call, whose result must report ok.
        QVERIFY(write.ok);
        // The start-up check once more, now with a valid sign-in.
        nav->clearAndOpen(Routes::splash);
        // Reopening the splash route does not re-run the check, so the registered
        // SplashController's onInit is called by hand. With a valid stored sign-in, the stack
        // becomes home alone.
        Registry::instance()->find<SplashController>()->onInit();
        QTRY_COMPARE(nav->names(), QStringList{Routes::home});

        // For the whole run, every link is recorded in `opened` and reported as opened. No outside
        // application is asked to open it.
        Links::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void cleanupTestCase() {
        // Clears the opener with an empty function before the window stops.
        Links::setOpener({});
        app.stop();
    }
    void init() {
        opened.clear();
        // Each test function starts from a stack holding only home, whatever screen the previous
        // one left open.
        Navigator::instance()->clearAndOpen(Routes::home);
    }

    void faqListsTheServiceQuestionsAsAnAccordion() {
        Navigator::instance()->push(Routes::faq);
        // Exactly ten cards, faqCard0 to faqCard9, and no placeholder once the questions are in.
        QTRY_VERIFY(find(u"faqCard9"_s));
        QVERIFY(!find(u"faqCard10"_s));
        QVERIFY(!find(u"faqPlaceholder"_s));
        QCOMPARE(text(u"appBarTitle"_s), u"Pusat Bantuan"_s);
        QCOMPARE(findIn(find(u"faqCard0"_s), u"faqQuestion"_s)->property("text").toString(),
                 u"Bagaimana cara meminjam buku?"_s);

        // Accordion: a click opens card 0. Space on the focused card 1 opens that card and folds
        // card 0, so one answer shows at a time.
        QVERIFY(app.click(u"faqCard0"_s));
        QTRY_VERIFY(findIn(find(u"faqCard0"_s), u"faqAnswer"_s));
        QVERIFY(tabTo(u"faqCard1"_s));
        app.pressKey(Qt::Key_Space);
        QTRY_VERIFY(findIn(find(u"faqCard1"_s), u"faqAnswer"_s));
        QVERIFY(!findIn(find(u"faqCard0"_s), u"faqAnswer"_s));

        // Both links: the support number first, then the prefilled message exactly as written.
        QVERIFY(app.click(u"hubungiKamiLink"_s));
        QVERIFY(app.click(u"hubungiPerpustakaanLink"_s));
        QCOMPARE(opened.size(), 2);
        // The expected address is built from the configured chat host and support phone, so only
        // the message text is fixed. toEncoded writes its spaces as %20.
        const Settings *settings = Settings::instance();
        const QString chat =
            u"https://"_s + settings->chatHost() + u"/send?phone="_s + settings->supportPhone();
        QCOMPARE(QString::fromUtf8(opened.at(0).toEncoded()),
                 chat + u"&text=Halo!%20Saya%20NAMA%20ANDA%20dari%20ASAL%20SEKOLAH.%20Saya%20ingin"
                        u"%20melaporkan%20terkait%20masalah%20Aplikasi%20Velanto%20Toravi.%20"
                        u"(Ceritakan%20masalahmu%20di%20sini)"_s);
        QCOMPARE(QString::fromUtf8(opened.at(1).toEncoded()),
                 chat +
                     u"&text=Halo!%20Saya%20NAMA%20ANDA%20dari%20ASAL%20SEKOLAH.%20Saya%20ingin"
                     u"%20melaporkan%20terkait%20masalah%20(Ceritakan%20masalahmu%20di%20sini)"_s);
    }

    // The account tab's settings lead to the three screens, and back.
    void profileSettingsOpenTheInformationScreens_data() {
        // Each row gives the settings entry to click, the route expected above home, and the page
        // item that must appear.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("Pusat Bantuan") << u"settingBantuan"_s << Routes::faq << u"faqPage"_s;
        QTest::newRow("Tentang Perpustakaan")
            << u"settingPerpustakaan"_s << Routes::aboutLibrary << u"aboutLibraryPage"_s;
        QTest::newRow("Tentang Aplikasi")
            << u"settingAplikasi"_s << Routes::aboutApp << u"aboutAppPage"_s;
    }
    void profileSettingsOpenTheInformationScreens() {
        QFETCH(QString, entry);
        QFETCH(QString, route);
        QFETCH(QString, page);
        QTRY_VERIFY(app.isShown(u"tabItem3"_s));
        // tabItem3 is the account tab, where the settings entries are.
        QVERIFY(app.click(u"tabItem3"_s));
        QTRY_VERIFY(app.isShown(entry));
        QVERIFY(app.click(entry));
        // The entry pushes its route above home rather than replacing it.
        QTRY_COMPARE(Navigator::instance()->names(), (QStringList{Routes::home, route}));
        QTRY_VERIFY(app.isShown(page));
        // Back pops to home alone, and the account tab with its entry is still shown.
        QVERIFY(app.click(u"appBarBackButton"_s));
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{Routes::home});
        QTRY_VERIFY(app.isShown(entry));
    }

    void aboutAppShowsTheDatesAndTheVersion() {
        Navigator::instance()->push(Routes::aboutApp);
        QTRY_VERIFY(find(u"aboutAppPage"_s));
        QCOMPARE(text(u"appBarTitle"_s), u"Tentang Aplikasi"_s);
        QCOMPARE(text(u"releaseDate"_s), u"18 Maret 2024"_s);
        // As the start-up check received it from the service.
        QCOMPARE(text(u"updateDate"_s), u"2026-01-15T00:00:00.000Z"_s);
        QCOMPARE(text(u"footerVersion"_s), u"v1.2.7"_s);
        // The release-note item must not be visible on this screen.
        QVERIFY(!find(u"aboutAppReleaseNote"_s));

        // Both links are reached by keyboard, Tab then Return. Only the path endings are checked,
        // privacy first and terms second, so the host may vary.
        QVERIFY(tabTo(u"kebijakanPrivasiLink"_s));
        app.pressKey(Qt::Key_Return);
        QVERIFY(tabTo(u"syaratKetentuanLink"_s));
        app.pressKey(Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened.at(0).path().endsWith(u"/kebijakanprivasi"_s));
        QVERIFY(opened.at(1).path().endsWith(u"/syaratdanketentuan"_s));
    }

    void aboutLibraryAppearsWhenTheLibraryArrives() {
        // Fetched directly with the stored code, so the expected name, phone and address come from
        // the same service data the screen shows.
        const auto library = QCoro::waitFor(api::perpustakaan::getOnePerpustakaan(storedKode()));
        QVERIFY(library.data);
        Navigator::instance()->push(Routes::aboutLibrary);
        // Laid out at once, transparent until the library is there.
        QQuickItem *content = find(u"aboutLibraryContent"_s);
        QVERIFY(content);
        QCOMPARE(content->opacity(), 0.0);
        QTRY_COMPARE(content->opacity(), 1.0);
        QCOMPARE(text(u"appBarTitle"_s), u"Tentang Perpustakaan"_s);
        QCOMPARE(text(u"libraryName"_s), library.data->nama.value_or(QString()));
        QCOMPARE(text(u"libraryIdLine"_s), u"ID PERPUSTAKAAN : 2323XXXXXX"_s);
        const QString phone = library.data->noTelepon.value_or(QString());
        // More than three characters are required, so the mask has at least one 'x'.
        QVERIFY(phone.size() > 3);
        // Keeps the first three characters and masks the rest. For example, "0812345" is expected
        // as "081xxxx".
        QCOMPARE(text(u"libraryPhone"_s), phone.left(3) + QString(phone.size() - 3, u'x'));
        // A library without a detail address shows "-".
        QCOMPARE(text(u"libraryAddress"_s), library.data->alamat->detailAlamat.value_or(u"-"_s));
        QCOMPARE(text(u"footerVersion"_s), u"v1.2.7"_s);
    }

    void aboutLibraryOfAnUnknownCodeStaysBlank() {
        // An unknown code is stored, so the screen's library lookup fails.
        QVERIFY(QCoro::waitFor(
            SharedPreferencesManager::writePref(PrefKey::kodePerpustakaan, u"HILANG99"_s)));
        const int shownBefore = Snackbar::instance()->shownCount();
        Navigator::instance()->push(Routes::aboutLibrary);
        // Exactly one snackbar appears, counted from before the push, and its title starts with
        // "Error ".
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
        QVERIFY(Snackbar::instance()->title().startsWith(u"Error "_s));
        QCOMPARE(find(u"aboutLibraryContent"_s)->opacity(), 0.0);
        // Puts TORAVI01 back so the later test functions and storedKode see the signed-in library
        // again.
        QVERIFY(QCoro::waitFor(
            SharedPreferencesManager::writePref(PrefKey::kodePerpustakaan, u"TORAVI01"_s)));
    }

    void notificationsAskBeforeMarkingAllRead() {
        Navigator::instance()->push(Routes::notifications);
        QTRY_VERIFY(find(u"notificationCard0"_s));
        // The title carries the count of notifications, 50.
        QCOMPARE(text(u"appBarTitle"_s), u"Notifikasi (50)"_s);
        // Card 0 starts unread and card 1 read, so the dots tell the two states apart.
        QVERIFY(findIn(find(u"notificationCard0"_s), u"unreadDot"_s));
        QVERIFY(!findIn(find(u"notificationCard1"_s), u"unreadDot"_s));

        // A click opens the message and it counts as read; a second one folds it, still read.
        QQuickItem *body = findIn(find(u"notificationCard2"_s), u"notificationBody"_s);
        QVERIFY(body && body->property("truncated").toBool());
        QVERIFY(app.click(u"notificationCard2"_s));
        QTRY_VERIFY(!findIn(find(u"notificationCard2"_s), u"unreadDot"_s));
        QTRY_VERIFY(!body->property("truncated").toBool());
        QVERIFY(app.click(u"notificationCard2"_s));
        QTRY_VERIFY(body->property("truncated").toBool());
        QVERIFY(!findIn(find(u"notificationCard2"_s), u"unreadDot"_s));

        QVERIFY(app.click(u"markAllReadRow"_s));
        QTRY_VERIFY(find(u"markAllReadTitle"_s));
        QCOMPARE(Navigator::instance()->currentName(), Routes::markAllReadDialog);
        QCOMPARE(text(u"markAllReadTitle"_s), u"Apa Anda yakin?"_s);
        QCOMPARE(text(u"markAllReadText"_s),
                 u"Seluruh notifikasi akan ditandai telah dibaca setelah ini"_s);
        // Escape dismisses the confirmation route without marking anything, so card 0 keeps its
        // dot.
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!find(u"markAllReadTitle"_s));
        QCOMPARE(Navigator::instance()->currentName(), Routes::notifications);
        QVERIFY(findIn(find(u"notificationCard0"_s), u"unreadDot"_s));

        QVERIFY(app.click(u"markAllReadRow"_s));
        QTRY_VERIFY(find(u"yaButton"_s));
        // Confirming closes the dialog route and clears the dot on card 0; the screen stays on
        // notifications.
        QVERIFY(app.click(u"yaButton"_s));
        QTRY_VERIFY(!find(u"markAllReadTitle"_s));
        QTRY_VERIFY(!findIn(find(u"notificationCard0"_s), u"unreadDot"_s));
        QCOMPARE(Navigator::instance()->currentName(), Routes::notifications);
    }
};

// QTEST_MAIN creates the application and runs the slots in declaration order: initTestCase first,
// each test with init before it, then cleanupTestCase.
QTEST_MAIN(TestHelpScreens)
#include "tst_help_screens.moc"
