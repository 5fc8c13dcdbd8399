/*
 * Checks that the APIPath builders produce the expected request paths and asset URLs. Most
 * builders return a relative path. publicAsset and asset return absolute URLs built on the root
 * set by setBaseUrl. initTestCase sets that root before any data function runs, because
 * builders_data builds every URL when it adds a row. assetsFollowTheConfiguredRoot runs last and
 * changes the root again.
 */
#include "api/api_path.h"
#include "config/settings.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestApiPath : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before builders_data, so the asset rows below already see this root when
    // their strings are built.
    void initTestCase() {
        Settings::Values values;
        values.apiUrl = u"https://api.example.test/v1"_s;
        APIPath::setBaseUrl(values.apiUrl);
    }

    // Each row stores the built string itself, so the builder runs while the rows are added. The
    // builder's output is then compared with the expected string.
    void builders_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("library by code")
            << APIPath::perpustakaanGetOne(u"SMAN1"_s) << u"/perpustakaan/SMAN1"_s;
        // Library codes are percent-encoded as one segment. Slash becomes %2F, question mark %3F
        // and space %20, so "a/b?c d" cannot add a segment or start a query.
        QTest::newRow("code with slash, question mark, space")
            << APIPath::perpustakaanGetOne(u"a/b?c d"_s) << u"/perpustakaan/a%2Fb%3Fc%20d"_s;
        // Dots are encoded too, so ".." becomes "%2E%2E" rather than staying a bare dot segment.
        QTest::newRow("code of dots")
            << APIPath::perpustakaanGetOne(u".."_s) << u"/perpustakaan/%2E%2E"_s;
        QTest::newRow("code with hash and percent")
            << APIPath::perpustakaanGetOne(u"#1%"_s) << u"/perpustakaan/%231%25"_s;
        // A non-ASCII code is encoded byte by byte: "é" becomes "%C3%A9".
        QTest::newRow("code not in ascii")
            << APIPath::perpustakaanGetOne(u"é"_s) << u"/perpustakaan/%C3%A9"_s;
        QTest::newRow("voucher") << APIPath::redeemVoucher(u"V/1 ?x"_s)
                                 << u"/voucher/redeem/V%2F1%20%3Fx"_s;
        QTest::newRow("change access")
            << APIPath::changeAccess(u"id-1"_s) << u"/hak-akses/change-access/id-1"_s;
        QTest::newRow("check access")
            << APIPath::checkAccess(u"id-1"_s) << u"/hak-akses/check-access-right/id-1"_s;
        QTest::newRow("catalogue")
            << APIPath::allBukuPerpus(u"p1"_s) << u"/buku-perpustakaan/by-id/p1"_s;
        QTest::newRow("catalogue item")
            << APIPath::oneBukuPerpus(u"bp1"_s) << u"/buku-perpustakaan/bp1"_s;
        QTest::newRow("categories")
            << APIPath::katalogBukuPerpustakaan(u"p1"_s) << u"/katalog-buku-perpustakaan/p1"_s;
        QTest::newRow("book") << APIPath::oneBuku(u"b1"_s) << u"/buku/b1"_s;
        QTest::newRow("collection check")
            << APIPath::koleksiCheck(u"b1"_s) << u"/koleksi/check/b1"_s;
        QTest::newRow("collection") << APIPath::koleksi(u"p1"_s) << u"/koleksi/p1"_s;
        QTest::newRow("member's book")
            << APIPath::oneBukuAnggota(u"ba1"_s) << u"/buku-anggota/ba1"_s;
        QTest::newRow("reading points")
            << APIPath::statusPoinMembaca(u"b1"_s) << u"/poin-membaca/cek-status/b1"_s;
        QTest::newRow("review") << APIPath::resensiPoinMembaca(u"b1"_s)
                                << u"/poin-membaca/resensi/b1"_s;
        // Builders other than the library and voucher ones insert the id as it is, so "a/b" yields
        // two segments.
        QTest::newRow("service id unchanged") << APIPath::oneBuku(u"a/b"_s) << u"/buku/a/b"_s;
        QTest::newRow("wishlist") << APIPath::wishlist() << u"/wishlist"_s;
        QTest::newRow("wishlist of a library") << APIPath::wishlist(u"p1"_s) << u"/wishlist/p1"_s;
        QTest::newRow("public asset")
            << APIPath::publicAsset(u"c1"_s) << u"https://api.example.test/v1/asset/public/c1"_s;
        // An empty id still leaves the trailing slash after "public".
        QTest::newRow("public asset, empty id")
            << APIPath::publicAsset(QString()) << u"https://api.example.test/v1/asset/public/"_s;
        QTest::newRow("protected asset")
            << APIPath::asset(u"pdf1"_s) << u"https://api.example.test/v1/asset/pdf1"_s;
        // These three are constants, not functions, and carry no id.
        QTest::newRow("refresh") << APIPath::refresh << u"/auth/refresh"_s;
        QTest::newRow("default access")
            << APIPath::setDefaultAccessRight << u"/hak-akses/set-default-access-right"_s;
        QTest::newRow("reading report")
            << APIPath::durasiMembaca << u"/laporan-literasi/durasi-membaca"_s;
    }
    void builders() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
    }

    void assetsFollowTheConfiguredRoot() {
        Settings::Values values;
        values.apiUrl = u"http://127.0.0.1:9000/"_s;
        APIPath::setBaseUrl(values.apiUrl);
        QCOMPARE(APIPath::baseUrl(), u"http://127.0.0.1:9000"_s);
        QCOMPARE(APIPath::publicAsset(u"-"_s), u"http://127.0.0.1:9000/asset/public/-"_s);
    }
};

QTEST_GUILESS_MAIN(TestApiPath)
#include "tst_api_path.moc"
