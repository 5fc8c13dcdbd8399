// A computer in a school's lab, started in the shared-computer mode, against the reference
// service: a student signs in, borrows a book, reads and stars a page in it and leaves with
// "Keluar". Then nothing of the student is left on the disk (book file, its text, sample, cover,
// rows, starred pages, user name), and the next start with the service down offers no offline
// library.
#include "api/transaksi/transaksi_data.h"
#include "app_harness.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/reader/read_collection_controller.h"
#include "reader/book_files.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using svctest::json;
using svctest::qs;

class TestSharedComputerE2E : public QObject {
    Q_OBJECT

    // Its own cache folder: a student's sign-out empties it, and other test programs may be
    // reading books from theirs at the same time.
    QTemporaryDir cacheHome;
    AppHarness app;
    svctest::Service::Session session;

    QString member() const { return qs(session.userId); }
    QList<ModelBukuSql> rows() const {
        auto r = getBukuSQLite(member());
        return r ? r.value() : QList<ModelBukuSql>();
    }
    std::optional<ModelBukuSql> openedRow() const {
        for (const auto &r : rows())
            if (r.assetBukuPath)
                return r;
        return std::nullopt;
    }
    static QStringList filesInCache() {
        return QDir(BookFiles::cacheFolder()).entryList(QDir::Files | QDir::Hidden);
    }
    static QString textPref(const QString &key) {
        return QCoro::waitFor(SharedPreferencesManager::readPref<QString>(key)).value_or(QString());
    }

private slots:
    void initTestCase() {
        QVERIFY(cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
        app.setSharedComputer(true);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authLibrary, 15000);
        auto s = app.storeSignIn("siswa");
        QVERIFY2(s, qPrintable(app.error()));
        session = *s;
        const json entries = app.service().allEntries(session.libraryId, session.access);
        bool borrowed = false;
        for (const auto &e : entries) {
            const json book = e.value("buku", json());
            const qint64 pages = book.value("jumlahHalaman", json(0)).is_number_integer()
                                     ? book.value("jumlahHalaman", json(0)).get<qint64>()
                                     : 0;
            if (e.value("isVisible", json()) != true || pages < 12 || pages > 120 ||
                !e.value("id", json()).is_string() ||
                e.value("jumlahSiapPinjam", json(0)).get<qint64>() <= 0)
                continue;
            if (QCoro::waitFor(api::transaksi::pinjamCreateOne(qs(e["id"].get<std::string>())))
                    .data) {
                borrowed = true;
                break;
            }
        }
        QVERIFY(borrowed);
    }

    void aStudentLeavesNothingBehind() {
        auto *nav = Navigator::instance();
        nav->clearAndOpen(Routes::home);
        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(2), 15000);
        QVERIFY(app.click(u"tabItem2"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"collectionCard0"_s), 15000);
        QVERIFY(app.click(u"collectionCard0"_s));
        QTRY_VERIFY(app.isShown(u"readSheetBaca"_s));
        QVERIFY(app.click(u"readSheetBaca"_s));
        QTRY_COMPARE(nav->currentName(), Routes::readCollection);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        QTest::keyClick(app.window(), Qt::Key_Right);
        QTest::keyClick(app.window(), Qt::Key_Right);
        auto *reader = Registry::instance()->find<ReadCollectionController>();
        QVERIFY(reader);
        QTRY_COMPARE(reader->currentPage(), 3);
        reader->stars()->onStarChanged();
        QTRY_VERIFY_WITH_TIMEOUT(openedRow().has_value(), 10000);
        const QString copy = openedRow()->idBuku;
        QTRY_COMPARE_WITH_TIMEOUT(getStaredPagesSQLite(copy, member()).value().size(), 1, 5000);
        const QString pdf = *openedRow()->assetBukuPath;
        QVERIFY(QFile::exists(pdf));
        QVERIFY(!filesInCache().isEmpty());
        QCOMPARE(textPref(PrefKey::username), u"siswa"_s);

        // "Keluar" from the account tab.
        nav->back();
        QTRY_COMPARE(nav->currentName(), Routes::home);
        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(3), 15000);
        QVERIFY(app.click(u"tabItem3"_s));
        QTRY_VERIFY(app.isShown(u"keluarButton"_s));
        QVERIFY(app.click(u"keluarButton"_s));
        QTRY_VERIFY(app.isShown(u"keluarAplikasiButton"_s));
        QVERIFY(app.click(u"keluarAplikasiButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(nav->names(), QStringList{Routes::authLibrary}, 10000);

        // Nothing of the student stays on the disk.
        QTRY_VERIFY_WITH_TIMEOUT(filesInCache().isEmpty(), 10000);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(BookFiles::textCachePath(pdf)));
        QVERIFY(rows().isEmpty());
        QVERIFY(getStaredPagesSQLite(copy, member()).value().isEmpty());
        QTRY_VERIFY(textPref(PrefKey::username).isEmpty());
        QVERIFY(textPref(PrefKey::idUser).isEmpty());
        QVERIFY(!QCoro::waitFor(SharedPreferencesManager::readPref<bool>(PrefKey::isLogin))
                     .value_or(true));
        // The catalogue's pictures are the library's, not the student's: they may stay.
    }

    // The next start without the service: signed out on this computer, so straight to the
    // library sign-in without asking the service, and no offline library of nobody.
    void theNextStartOffersNoOfflineLibrary() {
        QVERIFY2(app.restart(false), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->names(), QStringList{Routes::authLibrary},
                                  20000);
        QVERIFY(!app.isShown(u"modeOfflineButton"_s));
        QVERIFY(!app.isShown(u"muatUlangButton"_s));
    }
};

QTEST_MAIN(TestSharedComputerE2E)
#include "tst_shared_computer_e2e.moc"
