#include "core/asset_render.h"
#include "core/demo_text.h"
#include "core/http.h"
#include "routes.h"
#include "transaksi/loans.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace svc {

namespace {

// Asset ids are only ever letters, digits and hyphens, so a file name built from one stays in
// the asset folder whatever a request carries.
bool validAssetId(const std::string &id) {
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

struct AssetRow {
    std::string id;
    std::string kind;
    bool isPublic = false;
    std::string originalName;
    json params;
};

std::optional<AssetRow> findAsset(Db &db, const std::string &id) {
    if (!validAssetId(id))
        return std::nullopt;
    auto s =
        db.query("SELECT id, kind, is_public, original_name, seed FROM asset WHERE id = ?", id);
    if (!s.step())
        return std::nullopt;
    json params = json::parse(s.text(4), nullptr, false);
    return AssetRow{s.text(0), s.text(1), s.boolean(2), s.text(3),
                    params.is_discarded() ? json::object() : params};
}

std::optional<std::string> readFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// How much of a book's PDF a member gets: the whole book while it is in their collection, else
// its first pages as a sample.
constexpr int kSamplePages = 10;

// Files are generated on first use and kept; writing through a temporary name means a reader
// never sees half a file. A sample is a file of its own, beside the whole book.
std::string assetBytes(App &app, const AssetRow &a, const demo::BookText *book, bool sample) {
    const auto path = app.assetDir / (a.id + (a.kind != "pdf" ? ".png"
                                              : sample        ? ".sample.pdf"
                                                              : ".pdf"));
    std::lock_guard<std::mutex> guard(app.assetMutex);
    if (auto cached = readFile(path))
        return *cached;
    const std::string bytes =
        book ? demo::bookPdf(*book, sample ? kSamplePages : 0) : renderImage(a.kind, a.params);
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return bytes;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return bytes;
}

void notFound(httplib::Response &res) {
    sendError(res, 404, "Aset tidak ditemukan");
}

void publicAsset(App &app, const httplib::Request &req, httplib::Response &res) {
    try {
        std::optional<AssetRow> a;
        {
            std::lock_guard<std::mutex> lock(app.dbMutex);
            a = findAsset(*app.db, req.matches[1].str());
        }
        if (!a || !a->isPublic)
            return notFound(res);
        res.set_header("Cache-Control", "public, max-age=86400");
        res.set_content(assetBytes(app, *a, nullptr, false), "image/png");
    } catch (const std::exception &e) {
        std::cerr << "error: asset: " << e.what() << std::endl;
        sendError(res, 500, "Terjadi kesalahan pada server");
    }
}

void protectedAsset(App &app, const httplib::Request &req, httplib::Response &res) {
    try {
        std::optional<AssetRow> a;
        demo::BookText book;
        bool isBook = false;
        bool sample = false;
        {
            Ctx ctx(app, req, res);
            const Member &m = ctx.member();
            a = findAsset(ctx.db, req.matches[1].str());
            if (!a)
                return notFound(res);
            if (a->kind == "pdf") {
                auto b = ctx.db.query(
                    "SELECT b.id, b.judul, b.penulis, p.nama, b.jumlah_halaman FROM buku b "
                    "LEFT JOIN penerbit p ON p.id = b.penerbit_id WHERE b.asset_buku_id = ?",
                    a->id);
                if (!b.step())
                    return notFound(res);
                const std::string bukuId = b.text(0);
                book = {b.text(1), b.text(2), b.text(3), static_cast<int>(b.integer(4)),
                        static_cast<std::uint64_t>(a->params.value("seed", 1))};
                isBook = true;
                // The holder of the book reads it whole; any member of a library that offers the
                // book gets its first pages only: the reader's sample limit is no lock.
                sample = !activeKoleksi(ctx.db, m.userId, bukuId).has_value();
                const bool offered =
                    ctx.db
                        .scalarInt("SELECT 1 FROM buku_perpustakaan bp "
                                   "JOIN hak_akses h ON h.perpustakaan_id = bp.perpustakaan_id "
                                   "JOIN perpustakaan p ON p.id = bp.perpustakaan_id "
                                   "WHERE bp.buku_id = ? AND h.user_id = ? AND h.hak_akses = 1 "
                                   "AND p.is_aktif = 1 LIMIT 1",
                                   bukuId, m.userId)
                        .has_value();
                if (sample && !offered)
                    throw ApiError(403, "Anda tidak memiliki akses ke buku ini");
            }
        }
        const std::string bytes = assetBytes(app, *a, isBook ? &book : nullptr, sample);
        res.set_header("Cache-Control", "private, no-store");
        // Only a hint: the page count of the file itself is what counts.
        if (isBook)
            res.set_header("X-Toravi-Pages", sample ? "sample" : "full");
        res.set_content(bytes, isBook ? "application/pdf" : "image/png");
    } catch (const ApiError &e) {
        sendError(res, e);
    } catch (const std::exception &e) {
        std::cerr << "error: asset: " << e.what() << std::endl;
        sendError(res, 500, "Terjadi kesalahan pada server");
    }
}

} // namespace

void registerAssetRoutes(httplib::Server &svr, App &app) {
    svr.Get("/asset/public/(.*)", [&app](const httplib::Request &req, httplib::Response &res) {
        publicAsset(app, req, res);
    });
    svr.Get("/asset/(.*)", [&app](const httplib::Request &req, httplib::Response &res) {
        protectedAsset(app, req, res);
    });
}

} // namespace svc
