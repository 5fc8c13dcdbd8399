// A member's home against the reference service, through the real window: sign in, the home
// screen in the library's colours, a switch to the other library with its colours and books,
// and sign-out.
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/home/home_controller.h"
#include "presentation/profile/profile_controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "theme/app_theme.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
constexpr QRgb kZodedo = 0xFF158694; // TORAVI01
constexpr QRgb kVovad = 0xFF00AB14;  // HARAPAN02
constexpr QRgb kDefault = 0xFF3DA3DC;

QString textPref(const char *key) {
    return QCoro::waitFor(SharedPreferencesManager::readPref<QString>(QString::fromLatin1(key)))
        .value_or(QString());
}

QStringList entryIds(const BookListModel *books) {
    QStringList ids;
    for (int row = 0; row < books->count(); ++row)
        ids << books->value(row, BookListModel::EntryIdRole).toString();
    return ids;
}
} // namespace

class TestHomeE2E : public QObject {
    Q_OBJECT

    AppHarness app;

    QString textOf(const QString &name) const {
        QQuickItem *item = app.find(name);
        return item ? item->property("text").toString() : QString();
    }
    // An entry a member can click: its menu is open and the menu's list has laid it out, so
    // the entry lies inside the list's visible area. A menu without an open transition counts
    // as open before its list has placed the entries it was given while closed.
    static bool isClickableMenuEntry(const QQuickItem *entry) {
        const auto *menu = entry ? entry->property("menu").value<QObject *>() : nullptr;
        if (!menu || !menu->property("opened").toBool())
            return false;
        const auto *list = menu->property("contentItem").value<QQuickItem *>();
        if (!list || entry->height() <= 0 || list->height() <= 0)
            return false;
        const QRectF listArea = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF entryArea =
            entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
        return listArea.contains(entryArea);
    }
    static HomeController *home() {
        return Registry::instance()->hasInstance<HomeController>()
                   ? Registry::instance()->find<HomeController>()
                   : nullptr;
    }

private slots:
    void signInSwitchAndSignOut() {
        QVERIFY2(app.start(true, 1280, 800), qPrintable(app.error()));
        auto *nav = Navigator::instance();
        QTRY_COMPARE(nav->currentName(), u"/auth-library"_s);

        QTRY_VERIFY(app.isShown(u"kodeField"_s));
        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(nav->currentName(), u"/auth-user"_s);
        QTRY_VERIFY(app.isShown(u"usernameField"_s));
        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.click(u"masukButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});

        // Home, in the library's colours, once the library is in.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"homeTitle"_s), u"Perpustakaan SMA Toravi Nusantara"_s,
                                  15000);
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), kZodedo);
        QTRY_VERIFY(app.isTabReady(0));
        QTRY_VERIFY(app.isShown(u"bookCard0"_s));
        QVERIFY(home());
        const QStringList firstBooks = entryIds(home()->allBooks());
        QVERIFY(!firstBooks.isEmpty());
        QTRY_VERIFY(app.isShown(u"categoryCellAll"_s) || app.isShown(u"categoryCell0"_s));
        // The library's banner and logo come from the service and are shown from local copies.
        constexpr int kImageReady = 1; // Image.Ready
        for (const QString &picture : {u"bannerImage0"_s, u"balanceLogo"_s}) {
            QTRY_COMPARE(app.find(picture)->property("status").toInt(), kImageReady);
            QVERIFY2(app.find(picture)->property("source").toUrl().isLocalFile(),
                     qPrintable(picture));
        }

        // The balance: hidden, then shown with the eye.
        QCOMPARE(textOf(u"balanceText"_s), u"• • • •"_s);
        QVERIFY(app.click(u"balanceEye"_s));
        QTRY_COMPARE(textOf(u"balanceText"_s), u"150"_s);

        // Switch to the other library of the account. A click outside the open menu, on the
        // banners, only closes the menu.
        QVERIFY(app.click(u"librarySwitchButton"_s));
        QTRY_VERIFY(isClickableMenuEntry(app.find(u"libraryChoice0"_s)));
        QObject *menu = app.find(u"libraryChoice0"_s)->property("menu").value<QObject *>();
        QVERIFY(app.click(u"bannerPage0"_s));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(nav->names(), QStringList{u"/"_s});

        QVERIFY(app.click(u"librarySwitchButton"_s));
        QTRY_VERIFY(app.isShown(u"libraryChoice1"_s));
        QString other;
        for (int i = 0; app.isShown(u"libraryChoice%1"_s.arg(i)); ++i) {
            if (textOf(u"libraryChoice%1"_s.arg(i)) == u"Perpustakaan SMP Harapan Bangsa"_s)
                other = u"libraryChoice%1"_s.arg(i);
        }
        QVERIFY(!other.isEmpty());
        // The menu's entries exist before it opens; click once it shows them.
        QTRY_VERIFY(isClickableMenuEntry(app.find(other)));
        QVERIFY(app.click(other));
        QTRY_VERIFY(app.isShown(u"switchQuestion"_s));
        QCOMPARE(textOf(u"switchQuestion"_s),
                 u"Yakin ingin berpindah ke Perpustakaan SMP Harapan Bangsa?"_s);
        QVERIFY(app.click(u"switchPindahButton"_s));

        // The sign-in check runs again and the new frame shows the new library.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"homeTitle"_s), u"Perpustakaan SMP Harapan Bangsa"_s,
                                  15000);
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), kVovad);
        QCOMPARE(nav->names(), QStringList{u"/"_s});
        QCOMPARE(textPref("kodePerpustakaan"), u"HARAPAN02"_s);
        QCOMPARE(textPref("color"), u"Vovad"_s);
        QTRY_VERIFY(home() && !home()->allBooks()->isLoading());
        const QStringList secondBooks = entryIds(home()->allBooks());
        QVERIFY(!secondBooks.isEmpty());
        for (const QString &id : secondBooks)
            QVERIFY2(!firstBooks.contains(id), qPrintable(id));
        // A new frame: the balance is hidden again.
        QCOMPARE(textOf(u"balanceText"_s), u"• • • •"_s);

        // Sign out from the account tab, reached by its shortcut.
        QTest::keyClick(app.window(), Qt::Key_4, Qt::ControlModifier);
        QTRY_VERIFY(app.isShown(u"keluarButton"_s));
        QVERIFY(app.click(u"keluarButton"_s));
        QTRY_VERIFY(app.isShown(u"keluarAplikasiButton"_s));
        QVERIFY(app.click(u"keluarAplikasiButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/auth-library"_s});
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), kDefault);
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<bool>(u"isLogin"_s)),
                 std::optional(false));
        QCOMPARE(textPref("access"), QString());
        QCOMPARE(textPref("kodePerpustakaan"), u"HARAPAN02"_s);
        QTRY_VERIFY(!Registry::instance()->hasInstance<HomeController>());
        QTRY_VERIFY(!Registry::instance()->hasInstance<ProfileController>());
    }
};

QTEST_MAIN(TestHomeE2E)
#include "tst_home_e2e.moc"
