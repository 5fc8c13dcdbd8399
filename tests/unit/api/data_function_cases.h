/*
 * Tabulates, for each client data function, the exact request it must produce: method,
 * percent-encoded path, raw query and body text. Each Case pairs a name with a Call that runs the
 * function to completion through run(). The expected fields can then be set against what a server
 * recorded. Query objects and a timestamp are built once in cases() and captured by the lambdas
 * that send them.
 */
#pragma once

// The request every data function must send, kept apart from the test so that moc does not read
// the raw JSON texts.

#include "api/auth/auth_data.h"
#include "api/buku/buku_data.h"
#include "api/buku_perpustakaan/buku_perpustakaan_data.h"
#include "api/faq/faq_data.h"
#include "api/hak_akses/hak_akses_data.h"
#include "api/katalog_perpus/katalog_perpus_data.h"
#include "api/koleksi/koleksi_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "api/poin_membaca/poin_membaca_data.h"
#include "api/transaksi/transaksi_data.h"
#include "api/voucher/voucher_data.h"
#include "api/wishlist/wishlist_data.h"

#include <QtTest>

#include <qcoro/qcorotask.h>

#include <functional>

using namespace Qt::StringLiterals;
using api::Json;

namespace data_cases {

// Sends one request through a data function and waits for it; the answer does not matter here.
using Call = std::function<void()>;

// Blocks in QCoro::waitFor and drops the APIResponse, so a Call returns only once the data
// function's task has completed.
template <typename T> void run(QCoro::Task<APIResponse<T>> task) {
    (void)QCoro::waitFor(std::move(task));
}

// The expected path is the one sent on the wire, percent-encoded; the query is raw without '?';
// the body is exact text, so key order and spacing count. Cases with no query or body give empty
// byte arrays.
struct Case {
    const char *name;
    Call call;
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QByteArray body;
};

QList<Case> cases() {
    using namespace api;
    // A fixed local time with milliseconds. The expected waktuMembaca shows it to the millisecond
    // with no zone suffix. The case also expects the 7 passed before it as durasi and the 3 as
    // halaman.
    const QDateTime leftAt(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::LocalTime);
    buku_perpustakaan::CatalogueQuery promoPage2;
    promoPage2.promoOnly = true;
    promoPage2.page = 2;
    buku_perpustakaan::CatalogueQuery search;
    search.search = u"  laskar ilmu "_s;
    search.katalogId = u"kat-1"_s;
    buku_perpustakaan::CatalogueQuery blanks;
    blanks.search = u"   "_s;
    blanks.pinnedOnly = true;
    buku_perpustakaan::CatalogueQuery filtersFirst = search;
    filtersFirst.filtersFirst = true;
    filtersFirst.pinnedOnly = true;
    filtersFirst.page = 3;
    // Login's expected body lists username, password and idPerpustakaan, the reverse of the
    // argument order, and keeps the username's trailing space. In later cases, identifiers inside
    // a path are percent-encoded so a slash, space or question mark stays in its segment. An empty
    // id leaves a trailing slash, and the wishlist DELETE still carries a body.
    return {
        {"login", [] { run(auth::login(u"perp-01"_s, u"d1g"_s, u"siswa "_s)); }, "POST",
         "/auth/login", "", R"({"username":"siswa ","password":"d1g","idPerpustakaan":"perp-01"})"},
        {"register with phone",
         [] {
             // The argument order (email, gender, code, name, phone, password, username) differs
             // from the body's key order; a non-empty phone adds noTelepon last.
             run(auth::registerUser(u"a@b.id"_s, u"Perempuan"_s, u"TORAVI01"_s, u"Ani"_s, u"0812"_s,
                                    u"d"_s, u"ani"_s));
         },
         "POST", "/auth/register", "",
         R"({"username":"ani","email":"a@b.id","password":"d","nama":"Ani","jenisKelamin":"Perempuan","kodePerpustakaan":"TORAVI01","noTelepon":"0812"})"},
        {"register without phone",
         [] {
             // An empty phone leaves noTelepon out of the body altogether instead of sending it
             // empty.
             run(auth::registerUser(u"a@b.id"_s, u"Laki-Laki"_s, u"K"_s, u"Budi"_s, {}, u"d"_s,
                                    u"budi"_s));
         },
         "POST", "/auth/register", "",
         R"({"username":"budi","email":"a@b.id","password":"d","nama":"Budi","jenisKelamin":"Laki-Laki","kodePerpustakaan":"K"})"},
        {"forgot", [] { run(auth::forgotPassword(u"a@b.id"_s)); }, "POST", "/auth/forgot-password",
         "", R"({"email":"a@b.id"})"},
        {"change password", [] { run(auth::changePassword(u"old"_s, u"new"_s)); }, "PATCH",
         "/auth/change-password", "", R"({"currentPassword":"old","newPassword":"new"})"},
        {"validate", [] { run(auth::authValidate()); }, "POST", "/auth/validate", "", ""},
        {"profile", [] { run(auth::authProfile()); }, "GET", "/auth/profile", "", ""},
        {"logout", [] { run(auth::logout()); }, "POST", "/auth/logout", "", ""},
        {"library by typed code", [] { run(perpustakaan::getOnePerpustakaan(u"A/B ?"_s)); }, "GET",
         "/perpustakaan/A%2FB%20%3F", "", ""},
        {"default banners", [] { run(perpustakaan::getBannerDefault()); }, "GET",
         "/perpustakaan/default/banner", "", ""},
        {"all access", [] { run(hak_akses::getAllAccess()); }, "GET", "/hak-akses/all-access", "",
         ""},
        {"last access", [] { run(hak_akses::getLastAccess()); }, "GET", "/hak-akses/last-access",
         "", ""},
        {"change access", [] { run(hak_akses::changeAccess(u"perp-02"_s)); }, "POST",
         "/hak-akses/change-access/perp-02", "", ""},
        {"check access without id", [] { run(hak_akses::checkAccess({})); }, "POST",
         "/hak-akses/check-access-right/", "", ""},
        {"set default access", [] { run(hak_akses::setDefaultAccessRight()); }, "POST",
         "/hak-akses/set-default-access-right", "", ""},
        {"catalogue first page",
         [] { run(buku_perpustakaan::getAllBukuPerpustakaan(u"perp-01"_s)); }, "GET",
         "/buku-perpustakaan/by-id/perp-01", "", ""},
        {"catalogue promotions page 2",
         [promoPage2] {
             // Promotions only plus page 2: the expected query carries the bracketed filter key
             // percent-encoded, buku[promo][noteql]=null, followed by page.
             run(buku_perpustakaan::getAllBukuPerpustakaan(u"perp-01"_s, promoPage2.toJson()));
         },
         "GET", "/buku-perpustakaan/by-id/perp-01", "buku%5Bpromo%5D%5Bnoteql%5D=null&page=2", ""},
        {"catalogue search in a category",
         [search] {
             // The search text is sent untrimmed, its leading and trailing spaces encoded as %20,
             // ahead of the category id.
             run(buku_perpustakaan::getAllBukuPerpustakaan(u"perp-01"_s, search.toJson()));
         },
         "GET", "/buku-perpustakaan/by-id/perp-01",
         "buku%5Bjudul%5D%5Blke%5D=%20%20laskar%20ilmu%20&katalogBukuPerpustakaanId=kat-1", ""},
        {"catalogue search after its filters",
         [filtersFirst] {
             // filtersFirst moves the category and pin filters ahead of the title search, while
             // page still comes last.
             run(buku_perpustakaan::getAllBukuPerpustakaan(u"perp-01"_s, filtersFirst.toJson()));
         },
         "GET", "/buku-perpustakaan/by-id/perp-01",
         "katalogBukuPerpustakaanId=kat-1&isPin=true&buku%5Bjudul%5D%5Blke%5D=%20%20laskar%20ilmu%"
         "20&"
         "page=3",
         ""},
        {"catalogue blank search, pinned",
         [blanks] {
             // A whitespace-only search adds no title filter, leaving only isPin=true.
             run(buku_perpustakaan::getAllBukuPerpustakaan(u"perp-01"_s, blanks.toJson()));
         },
         "GET", "/buku-perpustakaan/by-id/perp-01", "isPin=true", ""},
        {"one library book", [] { run(buku_perpustakaan::getOneBukuPerpustakaan(u"bp-1"_s)); },
         "GET", "/buku-perpustakaan/bp-1", "", ""},
        {"categories", [] { run(katalog_perpus::getAllKatalogPerpus(u"perp-01"_s)); }, "GET",
         "/katalog-buku-perpustakaan/perp-01", "", ""},
        {"one book", [] { run(buku::getOneBuku(u"bk-1"_s)); }, "GET", "/buku/bk-1", "", ""},
        {"borrow", [] { run(transaksi::pinjamCreateOne(u"bp-1"_s)); }, "POST", "/pinjam", "",
         R"({"bukuPerpustakaanId":"bp-1"})"},
        {"rent", [] { run(transaksi::sewaCreateOne(u"bk-1"_s)); }, "POST", "/sewa", "",
         R"({"bukuId":"bk-1"})"},
        {"collection check", [] { run(koleksi::checkCollection(u"bk-1"_s)); }, "GET",
         "/koleksi/check/bk-1", "", ""},
        {"collection page",
         [] {
             // A plain Json object becomes the query in its key order, tipe then page.
             run(koleksi::getCollections(u"perp-01"_s, Json{{"tipe", "Sewa"}, {"page", 2}}));
         },
         "GET", "/koleksi/perp-01", "tipe=Sewa&page=2", ""},
        {"member copy", [] { run(koleksi::getOneBukuAnggota(u"ba-1"_s)); }, "GET",
         "/buku-anggota/ba-1", "", ""},
        {"reading report",
         [leftAt] { run(poin_membaca::postLaporanLiterasi(u"bk-1"_s, 7, 3, leftAt)); }, "POST",
         "/laporan-literasi/durasi-membaca", "",
         R"({"bukuId":"bk-1","durasiHalaman":[{"halaman":3,"durasi":7,"waktuMembaca":"2024-05-06T07:08:09.123"}]})"},
        {"reading points", [] { run(poin_membaca::checkStatusPoinMembaca(u"bk-1"_s)); }, "POST",
         "/poin-membaca/cek-status/bk-1", "", R"({"bukuId":"bk-1"})"},
        {"review read", [] { run(poin_membaca::getResensi(u"bk-1"_s)); }, "GET",
         "/poin-membaca/resensi/bk-1", "", ""},
        {"review sent", [] { run(poin_membaca::postResensi(u"bk-1"_s, u"Bagus \"sekali\""_s)); },
         "POST", "/poin-membaca/resensi/bk-1", "", R"({"resensi":"Bagus \"sekali\""})"},
        {"wishlist", [] { run(wishlist::getAllWishlist(u"perp-01"_s)); }, "GET",
         "/wishlist/perp-01", "", ""},
        {"wishlist add", [] { run(wishlist::createOneWishlist(u"bp-1"_s)); }, "POST", "/wishlist",
         "", R"({"bukuPerpustakaanId":"bp-1"})"},
        {"wishlist remove", [] { run(wishlist::deleteOneWishlist(u"bp-1"_s)); }, "DELETE",
         "/wishlist", "", R"({"bukuPerpustakaanId":"bp-1"})"},
        {"redeem", [] { run(voucher::redeemVoucher(u"AB/C?D"_s)); }, "POST",
         "/voucher/redeem/AB%2FC%3FD", "", ""},
        {"voucher places", [] { run(voucher::getVoucherInfoAll()); }, "GET", "/list-get-voucher",
         "", ""},
        {"faq", [] { run(faq::getFaq()); }, "GET", "/faq", "", ""},
    };
}

} // namespace data_cases
