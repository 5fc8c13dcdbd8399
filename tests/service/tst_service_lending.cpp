// Borrowing, renting, the collection, vouchers, the wishlist, reading points and protected
// assets of the reference service.
#include "service_fixture.h"

#include <QDateTime>
#include <QtTest>

#include <cmath>
#include <functional>
#include <set>
#include <thread>

using namespace svctest;

// Qt Test suite against one running service. QtTest runs the private slots in the order they are
// declared, so tests later in the list see the loans, rentals and vouchers made by earlier ones.
// Test functions pick their entries through takeEntry, so each one works on a book-library entry
// no other test has touched.
class TestServiceLending : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs once after every test function, so the service stays up for the whole run.
    void cleanupTestCase() { m_svc.stop(); }

    // Declaration order matters. This test expects andi to have exactly one loan and no rentals,
    // so it must run before rent and before any other test that borrows as andi.
    void borrowTakesACopyForSevenDays();
    void concurrentBorrowsNeverOverdrawCopies();
    void borrowRefusals_data();
    void borrowRefusals();
    // rent must run before voucherRedeemsOnce, because its "no tokens" row needs andi's balance
    // still empty.
    void rent_data();
    void rent();
    void collectionCheckAnswers404ForOtherBooks();
    void voucherRedeemsOnce();
    void wishlistAddListDelete();
    void readingPointsFromReports();
    void readingReportLimits_data();
    void readingReportLimits();
    void reviewsAreReadAndWritten();
    void reviewsNeedABookHeldOnce_data();
    void reviewsNeedABookHeldOnce();
    void protectedAssets_data();
    void protectedAssets();

private:
    using Pred = std::function<bool(const json &)>;
    // The first visible entry of TORAVI01 that no test has used yet and that satisfies pred.
    json takeEntry(const Pred &pred);
    // The profile reports the token balance as a string, so callers parse it before doing
    // arithmetic with it.
    [[nodiscard]] json profile(const Service::Session &s) const {
        return m_svc.get("/auth/profile", s.access).result();
    }
    // An entry siswa borrows now (null when the service refuses).
    json borrowForSiswa();
    // A book of siswa's by how siswa stands to it: "held" (borrowed now), "ended" (borrowed,
    // and the loan is over), "never" (never in siswa's collection), "unknown" (no such book).
    [[nodiscard]] std::string bookOf(const QString &standing) const;

    // The service under test, shared by every test function and by the threads in
    // concurrentBorrowsNeverOverdrawCopies.
    Service m_svc;
    Service::Session m_siswa;
    Service::Session m_andi;
    // A snapshot of every entry of siswa's library, taken once in initTestCase. Counts such as
    // jumlahSiapPinjam are the values at load time, not live ones.
    json m_entries;
    // Ids already handed out by takeEntry. Fixtures and tests rely on this set so that two of them
    // never change the same entry.
    std::set<std::string> m_used;
    // Borrowed by siswa in initTestCase and still on loan.
    json m_held;
    // Borrowed by siswa, then its loan was forced to end through SQL.
    json m_ended;
    // Reserved through takeEntry, so no test borrows it, which keeps siswa from ever holding it.
    json m_never;
};

void TestServiceLending::initTestCase() {
    // If the service fails to start, QVERIFY2 aborts initTestCase, and QtTest then skips every
    // test function, with the service's error shown.
    QVERIFY2(m_svc.start(), qPrintable(m_svc.error()));
    // Both members log in with the same library code, so m_entries, fetched for siswa, describes
    // andi's library too.
    auto s = m_svc.login("siswa", "TORAVI01");
    auto a = m_svc.login("andi", "TORAVI01");
    QVERIFY(s && a);
    m_siswa = *s;
    m_andi = *a;
    m_entries = m_svc.allEntries(m_siswa.libraryId, m_siswa.access);
    // Many test functions consume fresh entries through takeEntry, so a small catalogue would
    // leave later predicates with nothing to match.
    QVERIFY(m_entries.size() >= 150);

    // The order is fixed: the held book, then the ended book, then the never-held one, each marked
    // used as it is taken. The never-held entry only needs to be visible and unused.
    m_held = borrowForSiswa();
    m_ended = borrowForSiswa();
    m_never = takeEntry([](const json &) { return true; });
    QVERIFY(!m_held.is_null() && !m_ended.is_null() && !m_never.is_null());
    // Writes waktu_habis of the ended book's koleksi rows straight into the database, so its loan
    // is over without waiting. The "ended" rows in readingReportLimits and
    // reviewsNeedABookHeldOnce depend on this.
    QVERIFY(m_svc.sql("UPDATE koleksi SET waktu_habis = 1 WHERE buku_id = '" +
                      m_ended["bukuId"].get<std::string>() + "'"));
}

json TestServiceLending::borrowForSiswa() {
    // Takes the first visible unused entry with a copy ready. The entry is marked used even if the
    // service then refuses the loan.
    const json e = takeEntry([](const json &x) { return x["jumlahSiapPinjam"].get<int>() > 0; });
    if (e.is_null())
        return nullptr;
    const Reply r = m_svc.post("/pinjam", json{{"bukuPerpustakaanId", e["id"]}}, m_siswa.access);
    // A refused loan gives null, so callers can detect it with is_null.
    return r.status == 201 ? e : json(nullptr);
}

// Any standing other than the three known words maps to an id that matches no book, which is how
// the "unknown" rows get their 404.
std::string TestServiceLending::bookOf(const QString &standing) const {
    if (standing == QStringLiteral("held"))
        return m_held["bukuId"].get<std::string>();
    if (standing == QStringLiteral("ended"))
        return m_ended["bukuId"].get<std::string>();
    if (standing == QStringLiteral("never"))
        return m_never["bukuId"].get<std::string>();
    return "tidak-ada";
}

// A linear scan over m_entries in catalogue order. The id is recorded before the entry is
// returned, so the next call skips it. When nothing qualifies, it returns null rather than
// failing.
json TestServiceLending::takeEntry(const Pred &pred) {
    for (const auto &e : m_entries) {
        const std::string id = e["id"].get<std::string>();
        // The predicate runs only on visible entries no one has used yet. Hidden entries are
        // therefore never returned here.
        if (e["isVisible"].get<bool>() && !m_used.count(id) && pred(e)) {
            m_used.insert(id);
            return e;
        }
    }
    return nullptr;
}

void TestServiceLending::borrowTakesACopyForSevenDays() {
    const json e = takeEntry([](const json &x) { return x["jumlahSiapPinjam"].get<int>() > 0; });
    QVERIFY(!e.is_null());
    const std::string bukuId = e["bukuId"].get<std::string>();
    const int ready = e["jumlahSiapPinjam"].get<int>();
    // Before the loan, andi's collection has no row for this book, which the check reports as 404.
    QCOMPARE(m_svc.get("/koleksi/check/" + bukuId, m_andi.access).status, 404);

    const Reply r = m_svc.post("/pinjam", json{{"bukuPerpustakaanId", e["id"]}}, m_andi.access);
    QCOMPARE(r.status, 201);
    QCOMPARE(r.result()["bukuPerpust"]["id"], e["id"]);
    // The reply carries the live count, so the snapshot value minus one must match; for example, 3
    // ready gives 2. This holds because no other test has touched the entry.
    QCOMPARE(r.result()["bukuPerpust"]["jumlahSiapPinjam"].get<int>(), ready - 1);
    QVERIFY(r.result()["user"]["token"].is_string());
    // Both dates are ISO strings with milliseconds. Converting them to epoch milliseconds lets the
    // loan length be checked exactly.
    const qint64 from = QDateTime::fromString(
                            QString::fromStdString(r.result()["tanggalPinjam"].get<std::string>()),
                            Qt::ISODateWithMs)
                            .toMSecsSinceEpoch();
    const qint64 until = QDateTime::fromString(QString::fromStdString(
                                                   r.result()["tanggalKembali"].get<std::string>()),
                                               Qt::ISODateWithMs)
                             .toMSecsSinceEpoch();
    // Seven days is 7 × 24 × 3600 × 1000 = 604,800,000 ms, so this allows no rounding either way.
    QCOMPARE(until - from, qint64(7) * 24 * 3600 * 1000);

    const Reply check = m_svc.get("/koleksi/check/" + bukuId, m_andi.access);
    QCOMPARE(check.status, 200);
    QCOMPARE(check.result()["tipe"], json("Pinjam"));
    // The expiry is expected to end in 'Z', meaning it is written in UTC.
    QVERIFY(check.result()["waktuHabis"].get<std::string>().back() == 'Z');

    const Reply list =
        m_svc.get("/koleksi/" + m_andi.libraryId, m_andi.access, {{"tipe", "Pinjam"}});
    QCOMPARE(list.status, 200);
    // Exactly one Pinjam item, which assumes andi has borrowed nothing before this test in the
    // run.
    QCOMPARE(list.result()["payload"].size(), size_t(1));
    const json &copy = list.result()["payload"][0]["bukuAnggota"];
    QCOMPARE(copy["judul"], e["buku"]["judul"]);
    QCOMPARE(m_svc.get("/buku-anggota/" + copy["id"].get<std::string>(), m_andi.access).status,
             200);
    // Another member asking for andi's copy gets 404, not 403.
    QCOMPARE(m_svc.get("/buku-anggota/" + copy["id"].get<std::string>(), m_siswa.access).status,
             404);
    // andi has not rented anything yet; the rent test runs later.
    QVERIFY(m_svc.get("/koleksi/" + m_andi.libraryId, m_andi.access, {{"tipe", "Sewa"}})
                .result()["payload"]
                .empty());

    // Borrowing the same entry a second time while the loan is active is refused with a message.
    const Reply again = m_svc.post("/pinjam", json{{"bukuPerpustakaanId", e["id"]}}, m_andi.access);
    QCOMPARE(again.status, 400);
    QVERIFY(!again.message().empty());
}

void TestServiceLending::concurrentBorrowsNeverOverdrawCopies() {
    // Used inside the lambdas without a capture, which works because it is constexpr.
    constexpr int kMembers = 6;
    // Restricting ready copies to 1..5 makes six simultaneous borrowers exceed the stock, so at
    // least one request must be refused.
    const json e = takeEntry([](const json &x) {
        const int ready = x["jumlahSiapPinjam"].get<int>();
        return ready > 0 && ready < kMembers;
    });
    QVERIFY(!e.is_null());
    std::vector<std::string> tokens;
    for (int i = 0; i < kMembers; ++i) {
        // Fresh members antre0..antre5 each get one request, so a member's earlier loans cannot
        // explain a refusal.
        const std::string name = "antre" + std::to_string(i);
        QCOMPARE(m_svc
                     .post("/auth/register", json{{"username", name},
                                                  {"email", name + "@mail.example"},
                                                  {"password", digest(kPassword)},
                                                  {"nama", name},
                                                  {"jenisKelamin", "Laki-laki"},
                                                  {"kodePerpustakaan", "TORAVI01"}})
                     .status,
                 201);
        const auto s = m_svc.login(name, "TORAVI01");
        QVERIFY(s);
        tokens.push_back(s->access);
    }
    std::vector<int> statuses(kMembers, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kMembers; ++i) {
        // Each thread writes only its own slot of statuses, and the loop index is captured by
        // value so each thread keeps its own i.
        threads.emplace_back([&, i] {
            statuses[static_cast<size_t>(i)] =
                m_svc
                    .post("/pinjam", json{{"bukuPerpustakaanId", e["id"]}},
                          tokens[static_cast<size_t>(i)])
                    .status;
        });
    }
    // Every thread must be joined before statuses is read, otherwise the counts could see unset
    // zeros.
    for (auto &t : threads)
        t.join();
    const auto granted = std::count(statuses.begin(), statuses.end(), 201);
    const auto refused = std::count(statuses.begin(), statuses.end(), 400);
    // Grants must equal the ready copies exactly; for example, 4 ready means 4 × 201 and 2 × 400.
    QCOMPARE(granted, static_cast<long>(e["jumlahSiapPinjam"].get<int>()));
    // Any status other than 201 or 400, such as a 500 from a conflict, makes this sum fall short.
    QCOMPARE(granted + refused, static_cast<long>(kMembers));
    const Reply after =
        m_svc.get("/buku-perpustakaan/" + e["id"].get<std::string>(), m_andi.access);
    // Once the stock is used up, the entry reports zero copies ready.
    QCOMPARE(after.result()["jumlahSiapPinjam"].get<int>(), 0);
}

void TestServiceLending::borrowRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    // kind picks how borrowRefusals builds the request body; status is the reply code expected.
    QTest::newRow("no copy ready") << "empty" << 400;
    QTest::newRow("hidden entry") << "hidden" << 404;
    QTest::newRow("unknown entry") << "unknown" << 404;
    QTest::newRow("number as id") << "number" << 400;
}

void TestServiceLending::borrowRefusals() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    json body;
    if (kind == QStringLiteral("empty")) {
        // An entry with no copies ready. It is marked used, so no later test tries to borrow it.
        const json e =
            takeEntry([](const json &x) { return x["jumlahSiapPinjam"].get<int>() == 0; });
        QVERIFY(!e.is_null());
        body = {{"bukuPerpustakaanId", e["id"]}};
    } else if (kind == QStringLiteral("hidden")) {
        // Hidden entries are never returned by takeEntry. This loop keeps the last hidden one, and
        // leaves body null only if the catalogue has none.
        for (const auto &e : m_entries)
            if (!e["isVisible"].get<bool>())
                body = {{"bukuPerpustakaanId", e["id"]}};
        QVERIFY(!body.is_null());
    } else if (kind == QStringLiteral("unknown")) {
        body = {{"bukuPerpustakaanId", "tidak-ada"}};
    } else {
        // A number where an id string is expected is a malformed request, 400, rather than a
        // missing entry, 404.
        body = {{"bukuPerpustakaanId", 42}};
    }
    const Reply r = m_svc.post("/pinjam", body, m_andi.access);
    QCOMPARE(r.status, status);
    QVERIFY(!r.message().empty());
}

void TestServiceLending::rent_data() {
    QTest::addColumn<QString>("user");
    // The token cost is price / 100 in integer division: 2500 costs 25, 199 costs 1 (the "rounds
    // toward zero" row), and 0 costs nothing, so andi can take it with an empty balance.
    QTest::addColumn<int>("price"); // hargaSewa of the book to rent
    QTest::addColumn<int>("status");
    QTest::newRow("enough tokens") << "siswa" << 2500 << 201;
    QTest::newRow("price rounds toward zero") << "siswa" << 199 << 201;
    QTest::newRow("no tokens") << "andi" << 1000 << 400;
    QTest::newRow("free rental with no tokens") << "andi" << 0 << 201;
}

void TestServiceLending::rent() {
    QFETCH(QString, user);
    QFETCH(int, price);
    QFETCH(int, status);
    const Service::Session &s = user == QStringLiteral("siswa") ? m_siswa : m_andi;
    // The book is picked by its exact hargaSewa. price is captured by reference and is still in
    // scope when the lambda runs.
    const json e =
        takeEntry([&](const json &x) { return x["buku"]["hargaSewa"].get<int>() == price; });
    QVERIFY(!e.is_null());
    // The balance string looks like "25.00". std::stol reads only the integer part before the dot.
    const long before = std::stol(profile(s)["token"].get<std::string>());

    const Reply r = m_svc.post("/sewa", json{{"bukuId", e["bukuId"]}}, s.access);
    QCOMPARE(r.status, status);
    const long after = std::stol(profile(s)["token"].get<std::string>());
    // A refused rental must name Token in its message, leave the balance unchanged and add nothing
    // to the collection.
    if (status != 201) {
        QVERIFY(qs(r.message()).contains(QStringLiteral("Token")));
        QCOMPARE(after, before);
        QCOMPARE(m_svc.get("/koleksi/check/" + e["bukuId"].get<std::string>(), s.access).status,
                 404);
        return;
    }
    // For example, a balance of 100 and a price of 2500 leaves 75, and a price of 199 leaves 99.
    QCOMPARE(after, before - price / 100);
    QCOMPARE(r.result()["hargaSewa"].get<int>(), price);
    QCOMPARE(r.result()["bukuAnggota"]["judul"], e["buku"]["judul"]);
    const Reply check = m_svc.get("/koleksi/check/" + e["bukuId"].get<std::string>(), s.access);
    QCOMPARE(check.status, 200);
    QCOMPARE(check.result()["tipe"], json("Sewa"));
}

void TestServiceLending::collectionCheckAnswers404ForOtherBooks() {
    // A fresh entry that siswa has never borrowed or rented, so the check must answer 404.
    const json e = takeEntry([](const json &) { return true; });
    const Reply r = m_svc.get("/koleksi/check/" + e["bukuId"].get<std::string>(), m_siswa.access);
    QCOMPARE(r.status, 404);
    QVERIFY(!r.message().empty());
}

void TestServiceLending::voucherRedeemsOnce() {
    // The first redemption returns the new balance as an integer. The profile shows the same value
    // as a string with two decimals.
    const Reply first = m_svc.post("/voucher/redeem/TORAVI-25", std::nullopt, m_andi.access);
    QCOMPARE(first.status, 200);
    QVERIFY(first.result()["token"].is_number_integer());
    const int balance = first.result()["token"].get<int>();
    QCOMPARE(qs(profile(m_andi)["token"].get<std::string>()),
             QString::number(balance) + QStringLiteral(".00"));

    // A repeat redemption is refused even for siswa, who never redeemed this code. Once it is
    // redeemed, the code is spent for every member.
    for (const auto *s : {&m_andi, &m_siswa}) {
        const Reply again = m_svc.post("/voucher/redeem/TORAVI-25", std::nullopt, s->access);
        QCOMPARE(again.status, 400);
        QVERIFY(!again.message().empty());
    }
    QCOMPARE(m_svc.post("/voucher/redeem/TIDAK-ADA", std::nullopt, m_andi.access).status, 404);
    // The lower-case code is accepted and adds 10 to the balance returned by the first redemption.
    QCOMPARE(m_svc.post("/voucher/redeem/toravi-10", std::nullopt, m_andi.access)
                 .result()["token"]
                 .get<int>(),
             balance + 10);
    // Without a token, the redemption is refused with 401.
    QCOMPARE(m_svc.post("/voucher/redeem/TORAVI-100", std::nullopt).status, 401);

    const Reply places = m_svc.get("/list-get-voucher", m_andi.access);
    QCOMPARE(places.status, 200);
    QVERIFY(!places.result()["listGetVoucher"].empty());
    QVERIFY(places.result()["listGetVoucher"][0]["icon"]["id"].is_string());
    const Reply faq = m_svc.get("/faq", m_andi.access);
    // The FAQ is expected to hold exactly ten entries.
    QCOMPARE(faq.result()["listFAQ"].size(), size_t(10));
}

void TestServiceLending::wishlistAddListDelete() {
    // A fresh entry, so the count of one below assumes siswa's wishlist held nothing before.
    const json e = takeEntry([](const json &) { return true; });
    const json body = {{"bukuPerpustakaanId", e["id"]}};
    const std::string listPath = "/wishlist/" + m_siswa.libraryId;

    const Reply added = m_svc.post("/wishlist", body, m_siswa.access);
    QCOMPARE(added.status, 201);
    QCOMPARE(added.result()["bukuPerpustakaan"]["id"], e["id"]);
    // Adding the same entry twice is refused.
    QCOMPARE(m_svc.post("/wishlist", body, m_siswa.access).status, 400);

    const Reply list = m_svc.get(listPath, m_siswa.access);
    QCOMPARE(list.result()["listWishlist"].size(), size_t(1));
    // Wishlists are per member: andi's list for the same library stays empty.
    QVERIFY(m_svc.get(listPath, m_andi.access).result()["listWishlist"].empty());

    // A delete without a body is a bad request. Deleting an entry no longer on the list gives 404.
    QCOMPARE(m_svc.del("/wishlist", std::nullopt, m_siswa.access).status, 400);
    const Reply removed = m_svc.del("/wishlist", body, m_siswa.access);
    QCOMPARE(removed.status, 200);
    QVERIFY(m_svc.get(listPath, m_siswa.access).result()["listWishlist"].empty());
    QCOMPARE(m_svc.del("/wishlist", body, m_siswa.access).status, 404);
}

void TestServiceLending::readingPointsFromReports() {
    // At least 20 pages, so the pages reported stay well inside the book, and at least one copy
    // ready so siswa can borrow it.
    const json e = takeEntry([](const json &x) {
        return x["buku"]["jumlahHalaman"].get<int>() >= 20 && x["jumlahSiapPinjam"].get<int>() > 0;
    });
    QVERIFY(!e.is_null());
    QCOMPARE(m_svc.post("/pinjam", json{{"bukuPerpustakaanId", e["id"]}}, m_siswa.access).status,
             201);
    const std::string bukuId = e["bukuId"].get<std::string>();
    const int pages = e["buku"]["jumlahHalaman"].get<int>();
    struct R {
        int halaman;
        int durasi;
    };
    // Page 1 reaches five seconds over two reports, page 2 stays below, page 3 in one go.
    for (const R &r : {R{1, 3}, R{1, 2}, R{2, 4}, R{3, 10}}) {
        // Each report carries one page. Repeated reports for page 1 add up, which gives page 1 its
        // two durations, 3 and 2.
        const Reply rep = m_svc.post(
            "/laporan-literasi/durasi-membaca",
            json{{"bukuId", bukuId},
                 {"durasiHalaman", json::array({{{"halaman", r.halaman},
                                                 {"durasi", r.durasi},
                                                 {"waktuMembaca", "2026-12-16T10:00:00.000"}}})}},
            m_siswa.access);
        QCOMPARE(rep.status, 201);
    }
    const Reply st =
        m_svc.post("/poin-membaca/cek-status/" + bukuId, json{{"bukuId", bukuId}}, m_siswa.access);
    QCOMPARE(st.status, 200);
    const json &res = st.result();
    // Pages 1 and 3 reach five seconds; page 2 has only 4. Two pages are read and pages − 2 are
    // unread.
    QCOMPARE(res["halamanDibaca"], json::array({1, 3}));
    QCOMPARE(res["jmlHalamanDibaca"].get<int>(), 2);
    QCOMPARE(res["jmlHalamanBelumDibaca"].get<int>(), pages - 2);
    QCOMPARE(res["totalHalaman"].get<int>(), pages);
    QVERIFY(res["persentaseBacaBuku"].is_number());
    // The percentage is rounded to two decimals. For example, with 30 pages: 2 × 10000 / 30 =
    // 666.67, which rounds to 667, and 667 / 100 = 6.67.
    QCOMPARE(res["persentaseBacaBuku"].get<double>(), std::round(2.0 * 10000 / pages) / 100);
    // One detail row for each page reported (1, 2 and 3), with its durations in the order they
    // were reported.
    QCOMPARE(res["detail"].size(), size_t(3));
    QCOMPARE(res["detail"][0]["durasi"], json::array({3, 2}));
    QCOMPARE(res["detail"][0]["statusHalaman"].get<bool>(), true);
    QCOMPARE(res["detail"][1]["statusHalaman"].get<bool>(), false);

    // Another member's reports are their own.
    const Reply other =
        m_svc.post("/poin-membaca/cek-status/" + bukuId, json{{"bukuId", bukuId}}, m_andi.access);
    QCOMPARE(other.result()["jmlHalamanDibaca"].get<int>(), 0);

    // The last three bodies break a single field each: page 0, a string for durasi, or a string
    // instead of an array. The first pairs an unknown book with an empty list and also expects
    // 400, unlike the 404 that readingReportLimits gets with a valid list.
    const std::vector<std::string> bad = {
        R"({"bukuId": "x", "durasiHalaman": []})",
        R"({"bukuId": ")" + bukuId + R"(", "durasiHalaman": [{"halaman": 0, "durasi": 5}]})",
        R"({"bukuId": ")" + bukuId + R"(", "durasiHalaman": [{"halaman": 1, "durasi": "5"}]})",
        R"({"bukuId": ")" + bukuId + R"(", "durasiHalaman": "1"})"};
    // postRaw sends the text as written, so wrong JSON types reach the service unchanged.
    for (const auto &b : bad)
        QCOMPARE(m_svc.postRaw("/laporan-literasi/durasi-membaca", b, m_siswa.access).status, 400);
}

// Reports go only to books the member holds or held, for pages the book has, for at most four
// hours a page.
void TestServiceLending::readingReportLimits_data() {
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("page"); // a number, "last" or "past" (the page after the last)
    QTest::addColumn<qint64>("durasi");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("messagePart");

    // Limits at the edges: the last page and exactly 14400 s are accepted, while the page after
    // the last and 14401 s are refused.
    QTest::newRow("the last page") << "held"
                                   << "last" << qint64(6) << 201 << "";
    QTest::newRow("four hours on a page") << "held"
                                          << "1" << qint64(14400) << 201 << "";
    QTest::newRow("a book whose loan ended") << "ended"
                                             << "2" << qint64(30) << 201 << "";
    QTest::newRow("past the last page") << "held"
                                        << "past" << qint64(6) << 400 << "tidak ada";
    QTest::newRow("page zero") << "held"
                               << "0" << qint64(6) << 400 << "tidak ada";
    QTest::newRow("negative page") << "held"
                                   << "-3" << qint64(6) << 400 << "tidak ada";
    QTest::newRow("over four hours") << "held"
                                     << "1" << qint64(14401) << 400 << "4 jam";
    QTest::newRow("a day") << "held"
                           << "1" << qint64(86400) << 400 << "4 jam";
    QTest::newRow("negative time") << "held"
                                   << "1" << qint64(-1) << 400 << "durasi";
    // messagePart is matched case-insensitively against the refusal message.
    QTest::newRow("a book never held") << "never"
                                       << "1" << qint64(6) << 400 << "koleksi Anda";
    QTest::newRow("no such book") << "unknown"
                                  << "1" << qint64(6) << 404 << "tidak ditemukan";
}

void TestServiceLending::readingReportLimits() {
    QFETCH(QString, book);
    QFETCH(QString, page);
    QFETCH(qint64, durasi);
    QFETCH(int, status);
    QFETCH(QString, messagePart);
    // The three fixtures are searched for the book's page count. For "unknown", pages stays 0, but
    // those rows only use page "1".
    const std::string bukuId = bookOf(book);
    qint64 pages = 0;
    for (const json &e : {m_held, m_ended, m_never})
        if (e["bukuId"] == json(bukuId))
            pages = e["buku"]["jumlahHalaman"].get<qint64>();
    // For example, with 40 pages, "last" gives 40 and "past" gives 41. Other strings are parsed as
    // numbers, so "-3" gives -3.
    const qint64 halaman = page == QStringLiteral("last")   ? pages
                           : page == QStringLiteral("past") ? pages + 1
                                                            : page.toLongLong();
    // The book's reading details (null for a book the service does not know).
    const auto statusOf = [&]() -> json {
        const Reply st = m_svc.post("/poin-membaca/cek-status/" + bukuId, json{{"bukuId", bukuId}},
                                    m_siswa.access);
        // value() gives null when there is no detail field, and a non-object reply also gives
        // null. That lets the unknown book's before and after compare equal.
        return st.result().is_object() ? st.result().value("detail", json()) : json();
    };
    // Taken before the report, so a refused report can be shown to leave the details unchanged.
    const json before = statusOf();

    const Reply r = m_svc.post(
        "/laporan-literasi/durasi-membaca",
        json{{"bukuId", bukuId},
             {"durasiHalaman", json::array({{{"halaman", halaman},
                                             {"durasi", durasi},
                                             {"waktuMembaca", "2026-12-16T10:00:00.000"}}})}},
        m_siswa.access);
    QCOMPARE(r.status, status);
    if (status == 201) {
        // The service echoes the page it stored.
        QCOMPARE(r.result()["durasiHalaman"][0]["halaman"].get<qint64>(), halaman);
        json durations;
        // Page 1 of the held book collects durations from several rows, so only the last one
        // belongs to this report.
        for (const json &d : statusOf())
            if (d["halaman"] == json(halaman))
                durations = d["durasi"];
        QVERIFY2(durations.is_array() && !durations.empty(), durations.dump().c_str());
        QCOMPARE(durations.back().get<qint64>(), durasi);
        return;
    }
    QVERIFY2(qs(r.message()).contains(messagePart, Qt::CaseInsensitive), r.raw.c_str());
    // Nothing of a refused report is kept.
    QCOMPARE(statusOf(), before);
}

void TestServiceLending::reviewsNeedABookHeldOnce_data() {
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("status");
    // The ended book still accepts reviews, because having held a book once is enough.
    QTest::newRow("held") << "held" << 200;
    QTest::newRow("loan ended") << "ended" << 200;
    QTest::newRow("never held") << "never" << 400;
}

void TestServiceLending::reviewsNeedABookHeldOnce() {
    QFETCH(QString, book);
    QFETCH(int, status);
    const std::string path = "/poin-membaca/resensi/" + bookOf(book);
    const Reply r = m_svc.post(path, json{{"resensi", "Bukunya bagus"}}, m_siswa.access);
    QCOMPARE(r.status, status);
    // The review is read back in every case. For the never-held book, nothing may have been
    // stored.
    const json kept = m_svc.get(path, m_siswa.access).result()["resensi"];
    if (status == 200) {
        QCOMPARE(kept, json("Bukunya bagus"));
    } else {
        QVERIFY2(qs(r.message()).contains(QStringLiteral("koleksi Anda")), r.raw.c_str());
        QVERIFY(kept.is_null());
    }
}

void TestServiceLending::reviewsAreReadAndWritten() {
    // A freshly borrowed book, so it starts with no review.
    const json e = borrowForSiswa();
    QVERIFY(!e.is_null());
    const std::string path = "/poin-membaca/resensi/" + e["bukuId"].get<std::string>();

    const Reply none = m_svc.get(path, m_siswa.access);
    QCOMPARE(none.status, 200);
    QVERIFY(none.result()["resensi"].is_null());
    // Even with no review yet, the reply names the book.
    QCOMPARE(none.result()["buku"]["judul"], e["buku"]["judul"]);

    // The second post replaces the first, and both the post reply and a fresh read show the newest
    // text.
    for (const char *text : {"Bagus sekali", "Ceritanya seru, gambarnya indah"}) {
        const Reply posted = m_svc.post(path, json{{"resensi", text}}, m_siswa.access);
        QCOMPARE(posted.status, 200);
        QCOMPARE(posted.result()["resensi"], json(text));
        QCOMPARE(m_svc.get(path, m_siswa.access).result()["resensi"], json(text));
    }
    QVERIFY(m_svc.get(path, m_andi.access).result()["resensi"].is_null());
    // Whitespace-only and non-string reviews are refused, and an unknown book id answers 404.
    QCOMPARE(m_svc.post(path, json{{"resensi", "   "}}, m_siswa.access).status, 400);
    QCOMPARE(m_svc.post(path, json{{"resensi", 5}}, m_siswa.access).status, 400);
    QCOMPARE(m_svc.get("/poin-membaca/resensi/tidak-ada", m_siswa.access).status, 404);
}

void TestServiceLending::protectedAssets_data() {
    // who picks the token; "none" sends an empty one.
    QTest::addColumn<QString>("who");   // "none", "andi", "siswa"
    QTest::addColumn<QString>("which"); // what to fetch
    QTest::addColumn<int>("status");
    QTest::newRow("pdf without token") << "none"
                                       << "pdf" << 401;
    QTest::newRow("pdf as sample for a member of the library") << "andi"
                                                               << "pdf" << 200;
    QTest::newRow("pdf of a book the member's libraries lack") << "andi"
                                                               << "foreign-pdf" << 403;
    QTest::newRow("same pdf for a member who has that library") << "siswa"
                                                                << "foreign-pdf" << 200;
    QTest::newRow("pdf through the public address") << "none"
                                                    << "pdf-public" << 404;
    QTest::newRow("cover without token") << "none"
                                         << "cover" << 200;
    QTest::newRow("id that climbs out of the folder") << "andi"
                                                      << "escape" << 404;
    QTest::newRow("public id that climbs out of the folder") << "none"
                                                             << "escape-public" << 404;
}

void TestServiceLending::protectedAssets() {
    QFETCH(QString, who);
    QFETCH(QString, which);
    QFETCH(int, status);
    const std::string token = who == QStringLiteral("andi")    ? m_andi.access
                              : who == QStringLiteral("siswa") ? m_siswa.access
                                                               : std::string();
    // The first catalogue entry, whether visible or used. Fetching its assets borrows nothing.
    const json &book = m_entries[0]["buku"];
    std::string path;
    if (which == QStringLiteral("pdf")) {
        path = "/asset/" + book["assetBukuId"].get<std::string>();
    } else if (which == QStringLiteral("pdf-public")) {
        path = "/asset/public/" + book["assetBukuId"].get<std::string>();
    } else if (which == QStringLiteral("cover")) {
        path = "/asset/public/" + book["assetSampulId"].get<std::string>();
    } else if (which == QStringLiteral("escape")) {
        // Percent-encoded "../" steps aimed outside the asset folder must answer 404 on both the
        // protected and the public path.
        path = "/asset/..%2F..%2Ftoravi.db";
    } else if (which == QStringLiteral("escape-public")) {
        path = "/asset/public/..%2Ftoravi.db";
    } else {
        // A book of HARAPAN02 that TORAVI01 does not offer.
        std::set<std::string> here;
        for (const auto &e : m_entries)
            here.insert(e["bukuId"].get<std::string>());
        const auto harapan = m_svc.login("siswa", "HARAPAN02");
        QVERIFY(harapan);
        for (const auto &e : m_svc.allEntries(harapan->libraryId, harapan->access)) {
            if (!here.count(e["bukuId"].get<std::string>())) {
                path = "/asset/" + e["buku"]["assetBukuId"].get<std::string>();
                break;
            }
        }
        QVERIFY(!path.empty());
    }
    const Reply r = m_svc.get(path, token);
    QCOMPARE(r.status, status);
    if (status != 200) {
        QVERIFY(!r.message().empty());
        return;
    }
    // Both "pdf" and "foreign-pdf" land here. The body must begin with a PDF 1.4 header and
    // contain the text "Halaman 2 dari".
    if (which.contains(QStringLiteral("pdf"))) {
        QCOMPARE(qs(r.contentType), QStringLiteral("application/pdf"));
        QCOMPARE(r.raw.substr(0, 8), std::string("%PDF-1.4"));
        QVERIFY(r.raw.find("Halaman 2 dari") != std::string::npos);
    } else {
        // Only the cover row reaches this branch.
        QCOMPARE(qs(r.contentType), QStringLiteral("image/png"));
    }
}

// Runs the suite without a GUI application. The moc include is needed because the class with
// Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestServiceLending)
#include "tst_service_lending.moc"
