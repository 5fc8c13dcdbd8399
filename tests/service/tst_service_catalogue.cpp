// Catalogue of the reference service: the demo world, paging, every filter key, categories,
// libraries and access rights.
#include "service_fixture.h"

#include <QImage>
#include <QtTest>

#include <set>

using namespace svctest;

// Shares one service, m_svc, one siswa session in TORAVI01 (m_siswa), and that library's full
// catalogue (m_entries), all fetched once in initTestCase. accessRights signs in again, so its
// change of library leaves m_siswa in TORAVI01.
class TestServiceCatalogue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_svc.stop(); }

    void demoWorld_data();
    void demoWorld();
    void libraryByCode_data();
    void libraryByCode();
    void defaultBannersArePublic();
    void firstPageHoldsTwelve();
    void filters_data();
    void filters();
    void badQueries_data();
    void badQueries();
    void otherLibraryIsRefused();
    void oneEntryAndOneBook();
    void accessRights();

private:
    // Fetches one catalogue page of TORAVI01 as m_siswa. query holds the page number and the
    // filter keys.
    Reply page(const std::map<std::string, std::string> &query) const {
        return m_svc.get("/buku-perpustakaan/by-id/" + m_lib, m_siswa.access, query);
    }

    Service m_svc;
    Service::Session m_siswa;
    std::string m_lib;
    // Counted by filters_data, so it must include the invisible entries that the catalogue also
    // returns.
    json m_entries; // every entry of TORAVI01
};

void TestServiceCatalogue::initTestCase() {
    QVERIFY2(m_svc.start(), qPrintable(m_svc.error()));
    auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    m_siswa = *s;
    m_lib = m_siswa.libraryId;
    m_entries = m_svc.allEntries(m_lib, m_siswa.access);
}

void TestServiceCatalogue::demoWorld_data() {
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("user");
    QTest::newRow("TORAVI01") << "TORAVI01"
                              << "siswa";
    QTest::newRow("HARAPAN02") << "HARAPAN02"
                               << "siswa";
}

// Each demo library must hold at least 150 entries and at least one of each special kind: pinned,
// promoted, hidden, without ready copies, and without a cover. Its longest book must have exactly
// 500 pages.
void TestServiceCatalogue::demoWorld() {
    QFETCH(QString, kode);
    QFETCH(QString, user);
    const auto s = m_svc.login(user.toStdString(), kode.toStdString());
    QVERIFY(s);
    const json all = m_svc.allEntries(s->libraryId, s->access);
    QVERIFY(all.size() >= 150);

    int pinned = 0, promo = 0, hidden = 0, noCopies = 0, noCover = 0, longest = 0;
    for (const auto &e : all) {
        // Each get<bool>() adds 1 when true and 0 when false, so these counters hold the number of
        // matching entries.
        pinned += e["isPin"].get<bool>();
        hidden += !e["isVisible"].get<bool>();
        noCopies += e["jumlahSiapPinjam"].get<int>() == 0;
        promo += !e["buku"]["promo"].is_null();
        noCover += e["buku"]["assetSampulId"].is_null();
        longest = std::max(longest, e["buku"]["jumlahHalaman"].get<int>());
    }
    QVERIFY(pinned > 0 && promo > 0 && hidden > 0 && noCopies > 0 && noCover > 0);
    QCOMPARE(longest, 500);

    // At least 8 categories. Each one's icon must be fetched from /asset/public/ without a token
    // and must decode as PNG.
    const Reply cats = m_svc.get("/katalog-buku-perpustakaan/" + s->libraryId, s->access);
    QCOMPARE(cats.status, 200);
    const json &list = cats.result()["listKatalogBukuPerpustakaan"];
    QVERIFY(list.size() >= 8);
    for (const auto &c : list) {
        QVERIFY(c["icon"]["id"].is_string());
        const Reply icon = m_svc.get("/asset/public/" + c["icon"]["id"].get<std::string>());
        QCOMPARE(icon.status, 200);
        // A round badge: its corners let the card behind it show through.
        const QImage image = QImage::fromData(QByteArray::fromStdString(icon.raw), "PNG");
        // The bytes are decoded as PNG, so a body that is not a PNG image gives a null image and
        // fails here.
        QVERIFY(!image.isNull());
        QVERIFY(image.hasAlphaChannel());
        // The top-left pixel must be fully transparent and the centre pixel, at width/2 and
        // height/2, fully opaque.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    }
}

// The inactive library is still found, with isAktif false. The lowercase code finds TORAVI01. The
// unknown code and the encoded slash both give 404.
void TestServiceCatalogue::libraryByCode_data() {
    QTest::addColumn<QString>("kode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("warna");
    QTest::addColumn<bool>("aktif");
    QTest::newRow("TORAVI01") << "TORAVI01" << 200 << "Zodedo" << true;
    QTest::newRow("HARAPAN02") << "HARAPAN02" << 200 << "Vovad" << true;
    QTest::newRow("CENDEKIA03") << "CENDEKIA03" << 200 << "Blue" << true;
    QTest::newRow("inactive, still found") << "NONAKTIF04" << 200 << "Red" << false;
    QTest::newRow("typed in small letters") << "toravi01" << 200 << "Zodedo" << true;
    QTest::newRow("unknown") << "TIDAKADA" << 404 << "" << false;
    // %2F is a slash encoded in the path segment. It must not be read as a second path segment,
    // and "TORAVI01/x" matches no code.
    QTest::newRow("slash inside the code") << "TORAVI01%2Fx" << 404 << "" << false;
}

void TestServiceCatalogue::libraryByCode() {
    QFETCH(QString, kode);
    QFETCH(int, status);
    QFETCH(QString, warna);
    QFETCH(bool, aktif);
    const Reply r = m_svc.get("/perpustakaan/" + kode.toStdString());
    QCOMPARE(r.status, status);
    // An error only needs a non-empty message. The warna and aktif columns of these rows are never
    // read.
    if (status != 200) {
        QVERIFY(!r.message().empty());
        return;
    }
    QCOMPARE(qs(r.result()["warnaDasar"].get<std::string>()), warna);
    QCOMPARE(r.result()["isAktif"].get<bool>(), aktif);
    // Every library must have at least one banner and a logo that can be fetched without a token.
    QVERIFY(r.result()["banner"].is_array() && !r.result()["banner"].empty());
    QCOMPARE(m_svc.get("/asset/public/" + r.result()["assetLogo"]["id"].get<std::string>()).status,
             200);
}

void TestServiceCatalogue::defaultBannersArePublic() {
    const Reply r = m_svc.get("/perpustakaan/default/banner");
    QCOMPARE(r.status, 200);
    const json &list = r.result()["listBanner"];
    // totalData must equal the number of banners actually listed.
    QCOMPARE(r.result()["totalData"].get<size_t>(), list.size());
    QVERIFY(!list.empty());
    const Reply img = m_svc.get("/asset/public/" + list[0]["id"].get<std::string>());
    QCOMPARE(img.status, 200);
    QCOMPARE(qs(img.contentType), QStringLiteral("image/png"));
    // A PNG file opens with one non-ASCII byte followed by the letters PNG, so bytes 1 to 3 of the
    // body must read "PNG".
    QCOMPARE(img.raw.substr(1, 3), std::string("PNG"));
}

// With no query, the page holds 12 entries and page 1 reports no previous page and 2 as the next
// page. The catalogue holds at least 150 entries (demoWorld), so a second page exists.
void TestServiceCatalogue::firstPageHoldsTwelve() {
    const Reply r = page({});
    QCOMPARE(r.status, 200);
    const json &res = r.result();
    QCOMPARE(res["payload"].size(), size_t(12));
    QCOMPARE(res["limit"].get<int>(), 12);
    QCOMPARE(res["currentPage"].get<int>(), 1);
    QCOMPARE(res["totalAllData"].get<size_t>(), m_entries.size());
    // totalPage rounds up. For example, 150 entries gives (150 + 11) / 12 = 13 pages.
    QCOMPARE(res["totalPage"].get<size_t>(), (m_entries.size() + 11) / 12);
    QVERIFY(res["previousPage"].is_null());
    QCOMPARE(res["nextPage"].get<int>(), 2);

    // A page past the end is not an error: it answers 200 with an empty payload.
    const Reply beyond = page({{"page", "999"}});
    QCOMPARE(beyond.status, 200);
    QVERIFY(beyond.result()["payload"].empty());
}

// The expected counts are computed from m_entries by the same rule the filter should apply. They
// do not change when the demo data changes.
void TestServiceCatalogue::filters_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected"); // number of entries over all pages

    // The expectations are counted from the raw catalogue, which holds invisible entries too.
    auto count = [&](auto pred) {
        // count walks every entry and adds 1 for each one the predicate accepts.
        int n = 0;
        for (const auto &e : m_entries)
            n += pred(e) ? 1 : 0;
        return n;
    };
    // Entry 5 supplies the title word and the category for the rows below, so m_entries must hold
    // at least 6 entries.
    const json &some = m_entries[5];
    const std::string title = some["buku"]["judul"].get<std::string>();
    // The title's first word, up to the first space. With no space, find() returns npos and the
    // whole title is taken.
    const std::string word = title.substr(0, title.find(' '));
    std::string lower = word;
    // Lowercasing the word and, in the predicate, each title makes the expectation match
    // regardless of case, just as "title, any case" requires of the service.
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    const std::string katalog = some["katalogBukuPerpustakaan"]["id"].get<std::string>();

    QTest::newRow("isPin") << "isPin"
                           << "true" << count([](const json &e) { return e["isPin"].get<bool>(); });
    // The key asks for entries whose promo is not null, matching the predicate that counts
    // non-null promo values.
    QTest::newRow("promotion") << "buku[promo][noteql]"
                               << "null" << count([](const json &e) {
                                      return !e["buku"]["promo"].is_null();
                                  });
    QTest::newRow("title, any case")
        << "buku[judul][lke]" << QString::fromStdString(lower) << count([&](const json &e) {
               std::string t = e["buku"]["judul"].get<std::string>();
               std::transform(t.begin(), t.end(), t.begin(), ::tolower);
               return t.find(lower) != std::string::npos;
           });
    // "%" must match nothing. The expectation of 0 holds only if no title contains a literal
    // percent sign.
    QTest::newRow("title, wildcard taken literally") << "buku[judul][lke]"
                                                     << "%" << 0;
    QTest::newRow("category") << "katalogBukuPerpustakaanId" << QString::fromStdString(katalog)
                              << count([&](const json &e) {
                                     return e["katalogBukuPerpustakaan"]["id"] == katalog;
                                 });
}

// Walks pages 1 to 29 with the same filter until a payload comes back empty. Every page reports
// the expected total, and the entries seen must add up to it.
void TestServiceCatalogue::filters() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, expected);

    int seen = 0;
    // At 12 entries a page, 29 pages cover up to 348 matching entries. A filter that matched more
    // would stop short and fail the final count.
    for (int p = 1; p < 30; ++p) {
        std::map<std::string, std::string> q{{key.toStdString(), value.toStdString()}};
        // Page 1 is requested without a page key, so the default page is used and tested too.
        if (p > 1)
            q["page"] = std::to_string(p);
        const Reply r = page(q);
        QCOMPARE(r.status, 200);
        const json &payload = r.result()["payload"];
        if (payload.empty())
            break;
        QVERIFY(payload.size() <= 12);
        QCOMPARE(r.result()["totalAllData"].get<int>(), expected);
        seen += static_cast<int>(payload.size());
    }
    QCOMPARE(seen, expected);
}

void TestServiceCatalogue::badQueries_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("page zero") << "page"
                               << "0";
    QTest::newRow("page text") << "page"
                               << "dua";
    QTest::newRow("isPin not a boolean") << "isPin"
                                         << "mungkin";
}

void TestServiceCatalogue::badQueries() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // A page of 0, a non-numeric page, and an isPin that is neither true nor false must each
    // answer 400 with a message.
    const Reply r = page({{key.toStdString(), value.toStdString()}});
    QCOMPARE(r.status, 400);
    QVERIFY(!r.message().empty());
}

// siswa's rights cover only TORAVI01 and HARAPAN02 (see accessRights), so every library-scoped
// list of CENDEKIA03 answers 403.
void TestServiceCatalogue::otherLibraryIsRefused() {
    const std::string cendekia = m_svc.libraryId("CENDEKIA03");
    // Each literal becomes a std::string so that + can append the library id.
    for (const std::string path :
         {"/buku-perpustakaan/by-id/", "/katalog-buku-perpustakaan/", "/koleksi/", "/wishlist/"}) {
        const Reply r = m_svc.get(path + cendekia, m_siswa.access);
        QCOMPARE(r.status, 403);
        QVERIFY(!r.message().empty());
    }
}

// One entry must name its library and carry the category name and the book's language. The book it
// refers to must have the same title.
void TestServiceCatalogue::oneEntryAndOneBook() {
    const json &e = m_entries[0];
    const Reply one = m_svc.get("/buku-perpustakaan/" + e["id"].get<std::string>(), m_siswa.access);
    QCOMPARE(one.status, 200);
    QCOMPARE(one.result()["perpustakaan"]["id"].get<std::string>(), m_lib);
    QVERIFY(one.result()["katalogBukuPerpustakaan"]["nama"].is_string());
    QVERIFY(one.result()["buku"]["bahasa"]["bahasaResmi"].is_string());

    const Reply book = m_svc.get("/buku/" + e["bukuId"].get<std::string>(), m_siswa.access);
    QCOMPARE(book.status, 200);
    QCOMPARE(book.result()["judul"], e["buku"]["judul"]);
    QVERIFY(book.result()["namaPenerbitReal"].is_string());
    QVERIFY(book.result()["kategori"]["nama"].is_string());
    QCOMPARE(m_svc.get("/buku/tidak-ada", m_siswa.access).status, 404);
    // The book lookup needs a token: without one it answers 401, and an unknown id with a token
    // answers 404.
    QCOMPARE(m_svc.get("/buku/" + e["bukuId"].get<std::string>()).status, 401);
}

// Signs in again because change-access below moves that session to HARAPAN02, and m_siswa has to
// stay in TORAVI01. all-access must list exactly TORAVI01 and HARAPAN02, each with hakAkses true.
void TestServiceCatalogue::accessRights() {
    const auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    const std::string harapan = m_svc.libraryId("HARAPAN02");

    const Reply all = m_svc.get("/hak-akses/all-access", s->access);
    QCOMPARE(all.status, 200);
    std::set<std::string> codes;
    for (const auto &a : all.result()["listAccess"]) {
        QVERIFY(a["hakAkses"].get<bool>());
        codes.insert(a["perpustakaan"]["kode"].get<std::string>());
    }
    QCOMPARE(codes, (std::set<std::string>{"HARAPAN02", "TORAVI01"}));

    QCOMPARE(m_svc.get("/hak-akses/last-access", s->access).result()["perpustakaanId"],
             json(s->libraryId));
    QCOMPARE(m_svc.post("/hak-akses/check-access-right/" + harapan, std::nullopt, s->access).status,
             200);
    // With the library id left empty, check-access-right answers 403, not 404.
    QCOMPARE(m_svc.post("/hak-akses/check-access-right/", std::nullopt, s->access).status, 403);
    // Changing to CENDEKIA03, where siswa has no right, is refused with 403.
    QCOMPARE(m_svc
                 .post("/hak-akses/change-access/" + m_svc.libraryId("CENDEKIA03"), std::nullopt,
                       s->access)
                 .status,
             403);

    // After the change, last-access and the profile both report HARAPAN02 for the same access
    // token. The token is not replaced.
    const Reply changed =
        m_svc.post("/hak-akses/change-access/" + harapan, std::nullopt, s->access);
    QCOMPARE(changed.status, 200);
    QCOMPARE(changed.result()["perpustakaanId"], json(harapan));
    QVERIFY(changed.result()["user"]["token"].is_number_integer());
    QCOMPARE(m_svc.get("/hak-akses/last-access", s->access).result()["perpustakaanId"],
             json(harapan));
    QCOMPARE(m_svc.get("/auth/profile", s->access).result()["perpustakaan"]["kode"],
             json("HARAPAN02"));

    // set-default-access-right answers 200 with hakAkses true.
    const Reply def = m_svc.post("/hak-akses/set-default-access-right", std::nullopt, s->access);
    QCOMPARE(def.status, 200);
    QVERIFY(def.result()["hakAkses"].get<bool>());
}

QTEST_GUILESS_MAIN(TestServiceCatalogue)
#include "tst_service_catalogue.moc"
