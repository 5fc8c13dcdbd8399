// Library rights in the reference service: every signed-in request that concerns a library is
// refused once the member's right to it is withdrawn or the library is switched off, and a
// session opened in such a library ends.
#include "service_fixture.h"

#include <QtTest>

#include <set>

using namespace svctest;

// Each test starts with every hak_akses row set to 1 and every library except NONAKTIF04 switched
// on. QtTest calls cleanup() after every test function and after every data row, so a test that
// changes HARAPAN02 does not have to undo the change itself.
class TestServiceAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_svc.stop(); }
    void cleanup();

    void otherLibraryIsRefused_data();
    void otherLibraryIsRefused();
    void sessionEndsWithItsLibrary_data();
    void sessionEndsWithItsLibrary();
    void rentIsRefusedWithoutTheRight();
    void holdingCountsOnlyWhileTheLibraryMayBeUsed();

private:
    // Sends one of the requests of the tables below for the given session.
    Reply send(const QString &kind, const Service::Session &s) const;
    // Sets the right to 0 only for the row that pairs this library with m_userId. The member's
    // rights to other libraries stay as they are. The sql() result is returned so that callers can
    // wrap the call in QVERIFY.
    bool withdraw(const std::string &libId) const {
        return m_svc.sql("UPDATE hak_akses SET hak_akses = 0 WHERE perpustakaan_id = '" + libId +
                         "' AND user_id = '" + m_userId + "'");
    }
    bool switchOff(const std::string &libId) const {
        return m_svc.sql("UPDATE perpustakaan SET is_aktif = 0 WHERE id = '" + libId + "'");
    }
    // Any state other than "withdrawn" switches the library off, so the data tables use only the
    // words "withdrawn" and "switched off".
    bool change(const QString &state, const std::string &libId) const {
        return state == QStringLiteral("withdrawn") ? withdraw(libId) : switchOff(libId);
    }

    Service m_svc;
    // Taken from the TORAVI01 sign-in alone. withdraw() therefore assumes that the HARAPAN02
    // sign-in in initTestCase belongs to the same user, and both sign-ins there use "siswa".
    std::string m_userId;
    std::string m_toravi;
    std::string m_harapan;
    // Visible entries of HARAPAN02 with copies ready whose books TORAVI01 does not offer.
    json m_harapanOnly = json::array();
};

// Collects the HARAPAN02 entries that are visible, have at least one copy ready to lend, and whose
// bukuId TORAVI01 does not list. At least three are required: entry 0 is used by send(), entry 1
// by the rent requests, and entry 2 by the holding test.
void TestServiceAccess::initTestCase() {
    QVERIFY2(m_svc.start(), qPrintable(m_svc.error()));
    const auto toravi = m_svc.login("siswa", "TORAVI01");
    const auto harapan = m_svc.login("siswa", "HARAPAN02");
    QVERIFY(toravi && harapan);
    m_userId = toravi->userId;
    m_toravi = toravi->libraryId;
    m_harapan = harapan->libraryId;
    // Holds every bukuId that TORAVI01 lists, including invisible ones, so a book that TORAVI01
    // offers even invisibly is left out of m_harapanOnly.
    std::set<std::string> here;
    for (const auto &e : m_svc.allEntries(m_toravi, toravi->access))
        here.insert(e["bukuId"].get<std::string>());
    for (const auto &e : m_svc.allEntries(m_harapan, harapan->access)) {
        if (!here.count(e["bukuId"].get<std::string>()) && e["isVisible"].get<bool>() &&
            e["jumlahSiapPinjam"].get<int>() > 0)
            m_harapanOnly.push_back(e);
    }
    QVERIFY(m_harapanOnly.size() >= 3);
}

// Restores all rights, and switches back on every library except NONAKTIF04, which stays off as
// the inactive library of the fixture. It is also called in the middle of tests, to end one change
// before the next check.
void TestServiceAccess::cleanup() {
    QVERIFY(m_svc.sql("UPDATE hak_akses SET hak_akses = 1"));
    QVERIFY(m_svc.sql("UPDATE perpustakaan SET is_aktif = 1 WHERE kode <> 'NONAKTIF04'"));
}

Reply TestServiceAccess::send(const QString &kind, const Service::Session &s) const {
    // A session in TORAVI01 always asks about HARAPAN02, and any other session asks about its own
    // library. Example: otherLibraryIsRefused targets HARAPAN02 from TORAVI01, while
    // sessionEndsWithItsLibrary, signed in to HARAPAN02, targets HARAPAN02 too.
    const std::string lib = s.libraryId == m_toravi ? m_harapan : s.libraryId;
    // TORAVI01 does not offer this book, so the one-entry, wishlist, borrow and book-file requests
    // can only concern HARAPAN02's copy.
    const json &entry = m_harapanOnly[0];
    const json body = {{"bukuPerpustakaanId", entry["id"]}};
    if (kind == QStringLiteral("catalogue"))
        return m_svc.get("/buku-perpustakaan/by-id/" + lib, s.access);
    if (kind == QStringLiteral("one entry"))
        return m_svc.get("/buku-perpustakaan/" + entry["id"].get<std::string>(), s.access);
    if (kind == QStringLiteral("categories"))
        return m_svc.get("/katalog-buku-perpustakaan/" + lib, s.access);
    if (kind == QStringLiteral("collection"))
        return m_svc.get("/koleksi/" + lib, s.access);
    if (kind == QStringLiteral("wishlist"))
        return m_svc.get("/wishlist/" + lib, s.access);
    if (kind == QStringLiteral("wishlist add"))
        return m_svc.post("/wishlist", body, s.access);
    if (kind == QStringLiteral("wishlist remove"))
        return m_svc.del("/wishlist", body, s.access);
    if (kind == QStringLiteral("check access"))
        return m_svc.post("/hak-akses/check-access-right/" + lib, std::nullopt, s.access);
    if (kind == QStringLiteral("change access"))
        return m_svc.post("/hak-akses/change-access/" + lib, std::nullopt, s.access);
    if (kind == QStringLiteral("borrow"))
        return m_svc.post("/pinjam", body, s.access);
    if (kind == QStringLiteral("book file"))
        return m_svc.get("/asset/" + entry["buku"]["assetBukuId"].get<std::string>(), s.access);
    if (kind == QStringLiteral("profile"))
        return m_svc.get("/auth/profile", s.access);
    if (kind == QStringLiteral("validate"))
        return m_svc.post("/auth/validate", std::nullopt, s.access);
    if (kind == QStringLiteral("refresh"))
        return m_svc.post("/auth/refresh", json{{"refreshToken", s.refresh}}, s.access);
    // Rent names a book, not a library entry. It uses entry 1 so that rentIsRefusedWithoutTheRight
    // can check that same bukuId in the collection afterwards.
    if (kind == QStringLiteral("rent"))
        return m_svc.post("/sewa", json{{"bukuId", m_harapanOnly[1]["bukuId"]}}, s.access);
    // An unknown kind sends nothing and returns a default Reply. Every kind in the data tables is
    // handled above.
    return {};
}

// Each of the ten kinds gets one row per state, twenty rows in all, plus two book-file rows. A
// withdrawn right expects "tidak memiliki hak akses" and a switched-off library expects
// "Perpustakaan tidak aktif".
void TestServiceAccess::otherLibraryIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state"); // what happens to HARAPAN02: "withdrawn" or "switched off"
    QTest::addColumn<QString>("messagePart");
    for (const char *kind :
         {"catalogue", "one entry", "categories", "collection", "wishlist", "wishlist add",
          "wishlist remove", "check access", "change access", "borrow"}) {
        QTest::addRow("%s, right withdrawn", kind) << QString::fromLatin1(kind) << "withdrawn"
                                                   << "tidak memiliki hak akses";
        QTest::addRow("%s, library switched off", kind)
            << QString::fromLatin1(kind) << "switched off"
            << "Perpustakaan tidak aktif";
    }
    // The book file gives the same text in both states, so these two rows are added separately
    // rather than in the loop.
    QTest::newRow("book file, right withdrawn") << "book file"
                                                << "withdrawn"
                                                << "tidak memiliki akses";
    QTest::newRow("book file, library switched off") << "book file"
                                                     << "switched off"
                                                     << "tidak memiliki akses";
}

void TestServiceAccess::otherLibraryIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(QString, messagePart);
    // Signed in to TORAVI01; the requests concern HARAPAN02, where siswa is a member too.
    const auto before = m_svc.login("siswa", "TORAVI01");
    const auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(before && s);
    const Reply allowed = send(kind, *before);
    // Only 401 and 403 count as a refusal. Any other answer, such as 201 for borrow or 200 for a
    // list, shows that the request is allowed while the right holds.
    QVERIFY2(allowed.status != 401 && allowed.status != 403, allowed.raw.c_str());

    QVERIFY(change(state, m_harapan));
    const Reply r = send(kind, *s);
    // The answer is 403, not 401: the refusal concerns the other library, and the two checks below
    // show that the TORAVI01 sign-in keeps working.
    QCOMPARE(r.status, 403);
    QVERIFY2(qs(r.message()).contains(messagePart), r.raw.c_str());
    // The sign-in itself, in TORAVI01, goes on.
    QCOMPARE(m_svc.get("/auth/profile", s->access).status, 200);
    QCOMPARE(m_svc.get("/buku-perpustakaan/by-id/" + m_toravi, s->access).status, 200);
}

// Every row expects a 401. A withdrawn right gives "Waktu login sudah habis" and a switched-off
// library gives "Perpustakaan tidak aktif". Profile, validate and refresh name no library, so they
// are refused only because the session lives in HARAPAN02.
void TestServiceAccess::sessionEndsWithItsLibrary_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("messagePart");
    for (const char *kind : {"profile", "validate", "refresh", "catalogue", "book file", "rent"}) {
        QTest::addRow("%s, right withdrawn", kind) << QString::fromLatin1(kind) << "withdrawn"
                                                   << "Waktu login sudah habis";
        QTest::addRow("%s, library switched off", kind)
            << QString::fromLatin1(kind) << "switched off"
            << "Perpustakaan tidak aktif";
    }
}

// Here the session's own library is HARAPAN02, so send() targets that library, and the change ends
// the whole sign-in rather than refusing a single request.
void TestServiceAccess::sessionEndsWithItsLibrary() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(QString, messagePart);
    const auto s = m_svc.login("siswa", "HARAPAN02");
    QVERIFY(s);
    QCOMPARE(m_svc.get("/auth/profile", s->access).status, 200);

    QVERIFY(change(state, m_harapan));
    const Reply r = send(kind, *s);
    // 401 with one of the texts that end the sign-in in the client.
    QCOMPARE(r.status, 401);
    QVERIFY2(qs(r.message()).contains(messagePart), r.raw.c_str());

    // Signing in to the other library still works.
    QVERIFY(m_svc.login("siswa", "TORAVI01"));
}

// The balance is read from the profile field "token" as a string before the right is withdrawn, so
// that a charge would show up as a different string afterwards.
void TestServiceAccess::rentIsRefusedWithoutTheRight() {
    const auto s = m_svc.login("siswa", "HARAPAN02");
    QVERIFY(s);
    const std::string balance =
        m_svc.get("/auth/profile", s->access).result()["token"].get<std::string>();
    const std::string bukuId = m_harapanOnly[1]["bukuId"].get<std::string>();

    // Only HARAPAN02's right is withdrawn. The library stays on, so this is the 401 case of
    // sessionEndsWithItsLibrary and not the switched-off case.
    QVERIFY(withdraw(m_harapan));
    const Reply r = send(QStringLiteral("rent"), *s);
    QCOMPARE(r.status, 401);

    // The right is restored before the checks, because the checks need a new HARAPAN02 sign-in.
    // The old session s is not used again.
    cleanup();
    // Nothing was charged and nothing was rented.
    const auto again = m_svc.login("siswa", "HARAPAN02");
    QVERIFY(again);
    QCOMPARE(qs(m_svc.get("/auth/profile", again->access).result()["token"].get<std::string>()),
             qs(balance));
    // A 404 from /koleksi/check for the rented bukuId means the book did not reach the member's
    // collection.
    QCOMPARE(m_svc.get("/koleksi/check/" + bukuId, again->access).status, 404);
}

// A TORAVI01 session borrows HARAPAN02's entry 2, which is kept apart from entries 0 and 1 used by
// the other tests. The loan must then be visible through the check (200) and the book file (header
// X-Toravi-Pages "full").
void TestServiceAccess::holdingCountsOnlyWhileTheLibraryMayBeUsed() {
    const auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    const json &entry = m_harapanOnly[2];
    const std::string check = "/koleksi/check/" + entry["bukuId"].get<std::string>();
    const std::string file = "/asset/" + entry["buku"]["assetBukuId"].get<std::string>();
    const Reply borrowed =
        m_svc.post("/pinjam", json{{"bukuPerpustakaanId", entry["id"]}}, s->access);
    QCOMPARE(borrowed.status, 201);
    QCOMPARE(m_svc.get(check, s->access).status, 200);
    QCOMPARE(qs(m_svc.get(file, s->access).header("X-Toravi-Pages")), QStringLiteral("full"));

    // In each state the holding disappears (check 404, file 403) and comes back after cleanup().
    // This shows that the loan itself is kept and only its use depends on the library.
    for (const QString &state : {QStringLiteral("withdrawn"), QStringLiteral("switched off")}) {
        QVERIFY(change(state, m_harapan));
        QCOMPARE(m_svc.get(check, s->access).status, 404);
        QCOMPARE(m_svc.get(file, s->access).status, 403);
        // The reset happens inside the loop, so the second state, switched off, is tested with the
        // right restored, and each state is tested on its own.
        cleanup();
        QCOMPARE(m_svc.get(check, s->access).status, 200);
        QCOMPARE(qs(m_svc.get(file, s->access).header("X-Toravi-Pages")), QStringLiteral("full"));
    }
}

QTEST_GUILESS_MAIN(TestServiceAccess)
#include "tst_service_access.moc"
