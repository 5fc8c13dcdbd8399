// Reading time through the real window against the reference service: pages read in the
// offline reader while the service is away are kept on the device, and reach the service once,
// each, when it is back and the application starts again.
#include "api/transaksi/transaksi_data.h"
#include "app_harness.h"
#include "presentation/offline/offline_page_controller.h"
#include "presentation/reader/offline_read_controller.h"
#include "presentation/reader/read_controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"
#include "sql/reports/laporan_antrian_sqlite.h"

#include <QtTest>

#include <map>

using namespace Qt::StringLiterals;
using svctest::intAt;
using svctest::json;
using svctest::qs;
using svctest::textAt;

class TestReadingTimeE2E : public QObject {
    Q_OBJECT

    AppHarness app;
    svctest::Service::Session session;

    QString member() const { return qs(session.userId); }
    int queued() const {
        auto n = countLaporanSQLite(member());
        return n ? n.value() : -1;
    }
    // How many stays the service holds for each page of the book.
    std::map<int, int> staysPerPage(const QString &bukuId) {
        const std::string id = bukuId.toStdString();
        const json status =
            app.service()
                .post("/poin-membaca/cek-status/" + id, json{{"bukuId", id}}, session.access)
                .result();
        std::map<int, int> out;
        for (const auto &d : status.value("detail", json::array()))
            out[int(intAt(d, "halaman"))] = int(d.value("durasi", json::array()).size());
        return out;
    }
    void key(Qt::Key k) { QTest::keyClick(app.window(), k); }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authLibrary, 15000);
        auto s = app.storeSignIn("siswa");
        QVERIFY2(s, qPrintable(app.error()));
        session = *s;
    }

    void pagesReadOfflineArriveOnceTheServiceIsBack() {
        // A book of the catalogue, borrowed and opened once online, so that it is on the device.
        const json entries = app.service().allEntries(session.libraryId, session.access);
        QString bukuId;
        for (const auto &e : entries) {
            const json book = e.value("buku", json());
            const qint64 pages = intAt(book, "jumlahHalaman");
            if (e.value("isVisible", json()) != true || intAt(e, "jumlahSiapPinjam") <= 0 ||
                pages < 12 || pages > 120 || textAt(book, "id").isEmpty())
                continue;
            if (QCoro::waitFor(api::transaksi::pinjamCreateOne(textAt(e, "id"))).data) {
                bukuId = textAt(book, "id");
                break;
            }
        }
        QVERIFY(!bukuId.isEmpty());
        auto *nav = Navigator::instance();
        nav->clearAndOpen(Routes::read, QVariantMap{{u"asset"_s, bukuId}, {u"type"_s, u"read"_s}});
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        nav->clearAndOpen(Routes::home);
        QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 15000);
        const std::map<int, int> before = staysPerPage(bukuId);

        // The service goes away: three pages read in the offline reader, the last one until the
        // reader closes.
        QVERIFY2(app.restart(false), qPrintable(app.error()));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"modeOfflineButton"_s), 20000);
        QVERIFY(app.click(u"modeOfflineButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"collectionCard0"_s), 10000);
        QVERIFY(app.click(u"collectionCard0"_s));
        QTRY_VERIFY(app.isShown(u"readSheetBaca"_s));
        QVERIFY(app.click(u"readSheetBaca"_s));
        QTRY_COMPARE(nav->currentName(), Routes::offlineRead);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        auto *reader = Registry::instance()->find<OfflineReadController>();
        QVERIFY(reader);
        QCOMPARE(reader->book()->id(), bukuId);
        for (int page = 1; page <= 3; ++page) {
            QTRY_VERIFY_WITH_TIMEOUT(reader->clock()->pageElapsedMs() >= 5000, 15000);
            if (page < 3) {
                key(Qt::Key_Right);
                QTRY_COMPARE(reader->currentPage(), page + 1);
            }
        }
        nav->back();
        QTRY_COMPARE(nav->currentName(), Routes::offline);
        QTRY_COMPARE_WITH_TIMEOUT(queued(), 3, 10000);

        // The service is back: the next start sends them, each once.
        QVERIFY2(app.service().start(), qPrintable(app.service().error()));
        QVERIFY2(app.restart(true), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 30000);
        const std::map<int, int> after = staysPerPage(bukuId);
        for (int page = 1; page <= 3; ++page) {
            const int was = before.count(page) ? before.at(page) : 0;
            QCOMPARE(after.count(page) ? after.at(page) : 0, was + 1);
        }
    }
};

QTEST_MAIN(TestReadingTimeE2E)
#include "tst_reading_time_e2e.moc"
