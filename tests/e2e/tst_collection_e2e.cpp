// The collection and the offline library through the real window, against the reference
// service: borrow two books, open the collection tab (its rows and covers reach the local
// database and the cache folder), read one book from its sheet, then stop the service, start
// the application again, choose "Mode Offline" and read on from where the member stopped.
#include "api/transaksi/transaksi_data.h"
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/offline/offline_page_controller.h"
#include "presentation/reader/offline_read_controller.h"
#include "presentation/reader/read_collection_controller.h"
#include "reader/book_files.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using svctest::json;
using svctest::qs;

class TestCollectionE2E : public QObject {
    Q_OBJECT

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
    void key(Qt::Key k) { QTest::keyClick(app.window(), k); }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authLibrary, 15000);
        auto s = app.storeSignIn("siswa");
        QVERIFY2(s, qPrintable(app.error()));
        session = *s;
        // Two books to borrow, of a few pages each.
        const json entries = app.service().allEntries(session.libraryId, session.access);
        int borrowed = 0;
        for (const auto &e : entries) {
            if (borrowed == 2)
                break;
            const json book = e.value("buku", json());
            const qint64 pages = book.value("jumlahHalaman", json(0)).is_number_integer()
                                     ? book.value("jumlahHalaman", json(0)).get<qint64>()
                                     : 0;
            if (e.value("isVisible", json()) != true || pages < 12 || pages > 120 ||
                !e.value("id", json()).is_string() ||
                e.value("jumlahSiapPinjam", json(0)).get<qint64>() <= 0)
                continue;
            const QString id = qs(e["id"].get<std::string>());
            if (QCoro::waitFor(api::transaksi::pinjamCreateOne(id)).data)
                ++borrowed;
        }
        QCOMPARE(borrowed, 2);
    }

    void readOnlineThenOffline() {
        auto *nav = Navigator::instance();
        nav->clearAndOpen(Routes::home);
        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(2), 15000);
        QVERIFY(app.click(u"tabItem2"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"collectionCard1"_s), 15000);

        // Each book of the collection has its row, not yet read, and its cover in the cache.
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 2, 10000);
        for (const auto &r : rows()) {
            QCOMPARE(r.status, u"Belum Dibaca"_s);
            QCOMPARE(r.lastPageSeen, 1);
            QVERIFY(!r.assetBukuPath);
            QCOMPARE(r.tipe, u"Pinjam"_s);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(r.assetSampulPath.value_or(QString())), 10000);
            QVERIFY(r.assetSampulPath->startsWith(BookFiles::cacheFolder()));
        }
        app.shoot(u"collection-tab"_s, u"collectionPage"_s);

        // The two cards side by side on a desktop-wide window, one under the other on a narrow
        // one, however the window is resized and drawn between.
        const auto sideBySide = [this] {
            QQuickItem *a = app.find(u"collectionCard0"_s);
            QQuickItem *b = app.find(u"collectionCard1"_s);
            if (!a || !b)
                return -1;
            const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
            if (qFuzzyCompare(pa.y(), pb.y()) && pb.x() > pa.x())
                return 1;
            return qFuzzyCompare(pa.x(), pb.x()) && pb.y() > pa.y() ? 0 : -1;
        };
        QTRY_COMPARE(sideBySide(), 1);
        const QSize before = app.window()->size();
        for (const int width : {800, 1280, 900, 1280}) {
            app.window()->resize(width, before.height());
            QVERIFY(!app.window()->grabWindow().isNull());
            QTRY_COMPARE(sideBySide(), width >= 1280 ? 1 : 0);
        }
        app.window()->resize(before);

        // The sheet, then the collection reader: four pages on.
        QVERIFY(app.click(u"collectionCard0"_s));
        QTRY_VERIFY(app.isShown(u"readSheetBaca"_s));
        app.shoot(u"collection-sheet"_s, u"collectionReadDialog"_s);
        QVERIFY(app.click(u"readSheetBaca"_s));
        QTRY_COMPARE(nav->currentName(), Routes::readCollection);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(openedRow() ? int(openedRow()->lastPageSeen) : 0, 5, 10000);
        const ModelBukuSql opened = *openedRow();
        QVERIFY(QFile::exists(*opened.assetBukuPath));

        // The service goes away; the application starts again and offers the offline library.
        QVERIFY2(app.restart(false), qPrintable(app.error()));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"modeOfflineButton"_s), 20000);
        QVERIFY(app.click(u"modeOfflineButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{Routes::offline});
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"collectionCard0"_s), 10000);
        // Only the book that was opened is on the device.
        auto *list = Registry::instance()->find<OfflinePageController>();
        QVERIFY(list);
        QCOMPARE(list->offlineBooks()->count(), 1);
        QCOMPARE(list->offlineBooks()->value(0, OfflineListModel::PagesTextRole).toString(),
                 u"Hal - 5 / "_s + QString::number(opened.totalPages));
        app.shoot(u"collection-offline"_s, u"offlinePage"_s);

        QVERIFY(app.click(u"collectionCard0"_s));
        QTRY_VERIFY(app.isShown(u"readSheetBaca"_s));
        QVERIFY(app.click(u"readSheetBaca"_s));
        QTRY_COMPARE(nav->currentName(), Routes::offlineRead);
        // It opens where the member left it online.
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage5"_s), 30000);
        auto *reader = Registry::instance()->find<OfflineReadController>();
        QVERIFY(reader);
        QCOMPARE(reader->lastPageSeen(), std::optional(5));
        reader->goToLastPageSeen();
        QTRY_COMPARE(reader->currentPage(), 5);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(
            int(getOneBukuSQLite(opened.idBuku, member()).value()->lastPageSeen), 8, 10000);
        app.shoot(u"collection-offline-read"_s, u"readerScreen"_s);

        // Back in the offline library the furthest page is the new one.
        Navigator::instance()->back();
        QTRY_COMPARE(list->offlineBooks()->value(0, OfflineListModel::PagesTextRole).toString(),
                     u"Hal - 8 / "_s + QString::number(opened.totalPages));
    }
};

QTEST_MAIN(TestCollectionE2E)
#include "tst_collection_e2e.moc"
