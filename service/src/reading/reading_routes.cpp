/*
 * Records how long a member spent on each page of a book, turns those reports into a reading
 * status, and keeps one review per member and book. pageCount both fetches the page total and
 * stops requests for unknown books with a 404. requireHeldOnce limits reports and reviews to books
 * that have ever been in the member's collection. readingStatus recomputes everything from the
 * laporan rows on each call, so nothing about progress is stored apart from those rows.
 */
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

#include <cmath>
#include <limits>
#include <map>

namespace svc {

namespace {

// A page counts as read once the times reported for it add up to this many seconds.
constexpr std::int64_t kSecondsToRead = 5;
// No one reads one page for longer in one stay; a report past it is a clock gone wrong or made
// up, and would buy reading points.
constexpr std::int64_t kMaxSecondsPerPage = 4 * 3600;

// Refusal text passed to requireHeldOnce by report.
constexpr const char *kReportNotHeld =
    "Laporan membaca hanya untuk buku yang ada atau pernah ada di koleksi Anda";
// Refusal text passed to requireHeldOnce by postReview.
constexpr const char *kReviewNotHeld =
    "Resensi hanya dapat ditulis untuk buku yang ada atau pernah ada di koleksi Anda";

// getReview and postReview discard the result and use the call only to check that the book exists.
std::int64_t pageCount(Ctx &ctx, const std::string &bukuId) {
    const auto pages = ctx.db.scalarInt("SELECT jumlah_halaman FROM buku WHERE id = ?", bukuId);
    if (!pages)
        throw ApiError(404, "Buku tidak ditemukan");
    return *pages;
}

// Reports and reviews are for books the member holds or once held: a collection entry of theirs,
// running or ended, in any of their libraries.
void requireHeldOnce(Ctx &ctx, const std::string &userId, const std::string &bukuId,
                     const char *refusal) {
    // No library or expiry filter: any koleksi row, running or ended, satisfies the check.
    if (!ctx.db.scalarInt("SELECT 1 FROM koleksi WHERE user_id = ? AND buku_id = ? LIMIT 1", userId,
                          bukuId))
        throw ApiError(400, refusal);
}

json report(Ctx &ctx) {
    const Member m = ctx.member();
    const json body = ctx.body();
    const std::string bukuId = requireText(body, "bukuId", 100);
    const auto it = body.find("durasiHalaman");
    // A missing field, a non-array, an empty array and one of over 100 items all get this same
    // 400.
    if (it == body.end() || !it->is_array() || it->empty() || it->size() > 100)
        throw ApiError(400, "Kolom durasiHalaman harus berupa daftar berisi 1 sampai 100 halaman");
    // The book's existence (404) is checked before whether it was ever held (400).
    const std::int64_t pages = pageCount(ctx, bukuId);
    requireHeldOnce(ctx, m.userId, bukuId, kReportNotHeld);

    struct Item {
        std::int64_t halaman;
        std::int64_t durasi;
        std::optional<std::string> waktu;
    };
    // Every item is checked before anything is inserted, so one bad item rejects the whole report
    // and nothing is stored.
    std::vector<Item> items;
    for (const auto &d : *it) {
        if (!d.is_object())
            throw ApiError(400, "Setiap isi durasiHalaman harus berupa objek");
        // The bounds span the whole int64 range so that the range check below can name the book's
        // page count. Example: page 121 of a 120-page book gives "Halaman 121 tidak ada, buku ini
        // 120 halaman".
        const std::int64_t halaman =
            requireInt(d, "halaman", std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
        if (halaman < 1 || halaman > pages)
            throw ApiError(400, "Halaman " + std::to_string(halaman) + " tidak ada, buku ini " +
                                    std::to_string(pages) + " halaman");
        // Zero is accepted; negative values are refused by requireInt.
        const std::int64_t durasi =
            requireInt(d, "durasi", 0, std::numeric_limits<std::int64_t>::max());
        if (durasi > kMaxSecondsPerPage)
            throw ApiError(400, "Durasi membaca satu halaman paling lama 4 jam (14400 detik)");
        items.push_back({halaman, durasi, optionalText(d, "waktuMembaca", 64)});
    }

    // All rows of one report share a single created_at.
    const auto now = nowMs();
    json stored = json::array();
    // All inserts share one transaction, committed only after the last one.
    Transaction tx(ctx.db);
    for (const auto &item : items) {
        const std::string id = newId();
        ctx.db.run("INSERT INTO laporan(id, user_id, buku_id, halaman, durasi, waktu_membaca, "
                   "created_at) VALUES(?,?,?,?,?,?,?)",
                   id, m.userId, bukuId, item.halaman, item.durasi, item.waktu, now);
        stored.push_back({{"id", id},
                          {"halaman", item.halaman},
                          {"durasi", item.durasi},
                          {"waktuMembaca", item.waktu ? json(*item.waktu) : json(nullptr)}});
    }
    tx.commit();
    return {{"bukuId", bukuId}, {"durasiHalaman", stored}, {"createdAt", isoUtc(now)}};
}

json readingStatus(Ctx &ctx, const std::string &bukuId) {
    const Member &m = ctx.member();
    const std::int64_t pages = pageCount(ctx, bukuId);
    // Groups durations by page number; a page reported several times keeps every duration.
    std::map<std::int64_t, std::vector<std::int64_t>> durations;
    auto s = ctx.db.query("SELECT halaman, durasi FROM laporan WHERE user_id = ? AND buku_id = ? "
                          "ORDER BY halaman, created_at",
                          m.userId, bukuId);
    while (s.step())
        durations[s.integer(0)].push_back(s.integer(1));

    json read = json::array();
    json unread = json::array();
    json detail = json::array();
    // Only pages 1 to pages are visited, so stored reports for higher page numbers are ignored.
    for (std::int64_t p = 1; p <= pages; ++p) {
        std::int64_t total = 0;
        json list = json::array();
        auto found = durations.find(p);
        if (found != durations.end()) {
            for (auto d : found->second) {
                total += d;
                list.push_back(d);
            }
        }
        // Page 3 reported as 2 s and 4 s totals 6, which is at least 5, so it is read; a page with
        // a single 3 s report stays unread.
        const bool isRead = total >= kSecondsToRead;
        (isRead ? read : unread).push_back(p);
        // Only pages with at least one report appear in detail, read or not.
        if (found != durations.end()) {
            detail.push_back({{"halaman", p},
                              {"durasi", list},
                              {"totalDurasi", total},
                              {"statusHalaman", isRead}});
        }
    }
    // The zero-pages case gives 0 instead of a division by zero. Example: 37 of 120 pages read
    // gives 30.8333, rounded to two decimals as 30.83.
    const double raw =
        pages > 0 ? static_cast<double>(read.size()) * 100.0 / static_cast<double>(pages) : 0.0;
    const double percent = std::round(raw * 100.0) / 100.0;

    json j;
    j["buku"] = rec::book(ctx.db, bukuId);
    j["persentaseBacaBuku"] = percent;
    j["totalHalaman"] = pages;
    j["halamanDibaca"] = read;
    j["jmlHalamanDibaca"] = static_cast<std::int64_t>(read.size());
    j["halamanBelumDibaca"] = unread;
    j["jmlHalamanBelumDibaca"] = static_cast<std::int64_t>(unread.size());
    j["detail"] = detail;
    return j;
}

json status(Ctx &ctx) {
    // The body repeats the book id; the path is what counts, but the body must still be JSON.
    if (!ctx.req.body.empty())
        (void)ctx.body();
    return readingStatus(ctx, ctx.param(1));
}

json reviewRecord(Ctx &ctx, const std::string &bukuId) {
    const Member &m = ctx.member();
    const auto text = ctx.db.scalarText(
        "SELECT resensi FROM resensi WHERE user_id = ? AND buku_id = ?", m.userId, bukuId);
    // rec::user is called without the options argument used by the access routes.
    return {{"user", rec::user(ctx.db, m.userId, m.perpustakaanId)},
            {"buku", rec::book(ctx.db, bukuId)},
            {"resensi", text ? json(*text) : json(nullptr)}};
}

json getReview(Ctx &ctx) {
    const std::string bukuId = ctx.param(1);
    // A review is read after membership and book checks only; no held check applies.
    ctx.member();
    pageCount(ctx, bukuId);
    return reviewRecord(ctx, bukuId);
}

json postReview(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string bukuId = ctx.param(1);
    const json body = ctx.body();
    const std::string text = requireText(body, "resensi", 5000);
    // Whitespace-only text is refused, but accepted text is stored as sent, untrimmed.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw ApiError(400, "Resensi tidak boleh kosong");
    pageCount(ctx, bukuId);
    requireHeldOnce(ctx, m.userId, bukuId, kReviewNotHeld);
    // Whether enough of the book has been read is the reader's call (it offers the review
    // from the reading status); the service keeps whatever review the member sends.
    const auto now = nowMs();
    // One row per member and book: a later post replaces the text and updated_at, and created_at
    // keeps its first value.
    ctx.db.run("INSERT INTO resensi(user_id, buku_id, resensi, created_at, updated_at) "
               "VALUES(?,?,?,?,?) ON CONFLICT(user_id, buku_id) DO UPDATE SET "
               "resensi = excluded.resensi, updated_at = excluded.updated_at",
               m.userId, bukuId, text, now, now);
    return reviewRecord(ctx, bukuId);
}

} // namespace

void registerReadingRoutes(httplib::Server &svr, App &app) {
    // A successful report answers 201.
    route(svr, app, Method::Post, "/laporan-literasi/durasi-membaca", report, 201);
    // The status route is a POST; the book id is taken from the path.
    route(svr, app, Method::Post, "/poin-membaca/cek-status/([^/]*)", status);
    route(svr, app, Method::Get, "/poin-membaca/resensi/([^/]*)", getReview);
    route(svr, app, Method::Post, "/poin-membaca/resensi/([^/]*)", postReview);
}

} // namespace svc
