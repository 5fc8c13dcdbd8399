/*
 * Builds the JSON answers a loopback ScriptServer gives for a signed-in start-up, plus helpers
 * that read back stored preferences. Small builders (entry, page, library, access, category) make
 * the records, and result wraps each one in a 200 reply under a "result" key. scriptWorld
 * registers those replies against the path constants. The catalogue path answers through a handler
 * that reads each request's query with listOf, so one path serves three lists. storeSignedIn
 * writes a member whose library id, code and colour match the scripted library, and textPref and
 * hasPref block on the preferences manager to check what a test left stored.
 */
#pragma once

// A small library world on the loopback server for the home and profile tests: one library
// with banners, a catalogue in three lists, categories and two libraries to switch between.

#include "sign_in_fixture.h"

#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace home_test {

using namespace signin_test;
using Json = nlohmann::ordered_json;

// The id and code tie the paths below together: kCatalogue, kCheck and kCategories end in
// kLibraryId, and kLibrary ends in kKode.
inline const char *const kLibraryId = "lib-1";
inline const char *const kKode = "KODE1";
inline const QByteArray kCatalogue = "/buku-perpustakaan/by-id/lib-1";
inline const QByteArray kLibrary = "/perpustakaan/KODE1";
inline const QByteArray kDefaultBanner = "/perpustakaan/default/banner";
inline const QByteArray kLastAccess = "/hak-akses/last-access";
inline const QByteArray kCheck = "/hak-akses/check-access-right/lib-1";
inline const QByteArray kSetDefault = "/hak-akses/set-default-access-right";
inline const QByteArray kAllAccess = "/hak-akses/all-access";
inline const QByteArray kCategories = "/katalog-buku-perpustakaan/lib-1";

// Wraps any record as a 200 JSON reply under "result", the envelope every scripted answer in
// scriptWorld uses.
inline Reply result(const Json &record) {
    return Reply::json(200, {{"result", record}});
}

// A catalogue entry; `hargaSewa` < 0 leaves the price out.
inline Json entry(const std::string &id, const std::string &judul, bool visible = true,
                  bool promo = false, int hargaSewa = 500) {
    // Ids are derived from id: entry("a1", ...) gives book id "b-a1", author "Penulis a1", cover
    // "cover-a1" and, with promo, promo id "p-a1".
    Json buku = {{"id", "b-" + id}, {"judul", judul}, {"penulis", "Penulis " + id}};
    if (hargaSewa >= 0)
        buku["hargaSewa"] = hargaSewa;
    buku["assetSampulId"] = "cover-" + id;
    if (promo)
        buku["promo"] = {{"id", "p-" + id}, {"tipe", "persen"}, {"jumlah", 10}};
    // Every entry reports 3 copies ready and is not pinned; visible only sets isVisible, so a
    // hidden entry still travels in the payload.
    return {{"id", id},       {"buku", buku},        {"jumlahSiapPinjam", 3}, {"bukuId", "b-" + id},
            {"isPin", false}, {"isVisible", visible}};
}

inline Json page(const Json &payload) {
    // totalAllData counts the payload itself and the page is always 1, so each list arrives whole
    // in one page.
    return {{"totalAllData", payload.size()}, {"currentPage", 1}, {"payload", payload}};
}

inline Json library(const std::string &nama = "Perpustakaan Satu",
                    const std::string &warna = "Vovad") {
    // The default colour is the one storeSignedIn writes, and the library's banner list shares
    // "d2" with the default banner answer.
    return {{"id", kLibraryId},
            {"nama", nama},
            {"kode", kKode},
            {"warnaDasar", warna},
            {"assetLogo", {{"id", "logo-1"}}},
            {"banner", Json::array({{{"id", "d2"}}, {{"id", "l1"}}})}};
}

// A null hakAkses or warna leaves that key out, so an access can carry no flag at all (as lib-4 in
// scriptWorld) or a library without a colour.
inline Json access(const std::string &id, const std::string &nama, const std::string &kode,
                   const Json &hakAkses, const Json &warna = "Zodedo") {
    Json library = {{"id", id}, {"nama", nama}, {"kode", kode}};
    if (!warna.is_null())
        library["warnaDasar"] = warna;
    Json e = {{"id", "h-" + id}, {"perpustakaan", library}};
    if (!hakAkses.is_null())
        e["hakAkses"] = hakAkses;
    return e;
}

// A null urutan leaves urutanDitampilkan out; deleted adds a fixed deletedAt timestamp.
inline Json category(const std::string &id, const Json &urutan, bool deleted = false) {
    Json c = {{"id", id}, {"nama", "Kategori " + id}, {"icon", {{"id", "icon-" + id}}}};
    if (!urutan.is_null())
        c["urutanDitampilkan"] = urutan;
    if (deleted)
        c["deletedAt"] = "2024-01-01T00:00:00.000Z";
    return c;
}

// A request's query with its keys readable: the client may percent-encode their brackets.
inline QUrlQuery queryOf(const ScriptServer::Request &r) {
    return QUrlQuery(QUrl::fromPercentEncoding(r.query));
}

// Which of the three home lists a catalogue request is.
enum class List { Recommended, Promo, All };
// isPin is checked first, so a query carrying both isPin and the promo filter counts as
// Recommended; any other query, an empty one included, is All.
inline List listOf(const ScriptServer::Request &r) {
    const QUrlQuery q = queryOf(r);
    if (q.hasQueryItem(QStringLiteral("isPin")))
        return List::Recommended;
    if (q.hasQueryItem(QStringLiteral("buku[promo][noteql]")))
        return List::Promo;
    return List::All;
}

// Every answer of a start-up that goes well.
inline void scriptWorld(ScriptServer &server) {
    server.on(kLastAccess, result({{"id", "h-lib-1"}, {"perpustakaanId", kLibraryId}}));
    server.on(kCheck, result({{"id", "h-lib-1"}, {"hakAkses", true}}));
    server.on(kSetDefault, result({{"id", "h-lib-1"}, {"hakAkses", true}}));
    server.on(
        kDefaultBanner,
        result({{"totalData", 2}, {"listBanner", Json::array({{{"id", "d1"}}, {{"id", "d2"}}})}}));
    // Four accesses cover each hakAkses case: true for lib-1 and lib-2, false for lib-3, and
    // absent for lib-4, where nullptr drops the key.
    server.on(
        kAllAccess,
        result({{"listAccess", Json::array({access(kLibraryId, "Perpustakaan Satu", kKode, true),
                                            access("lib-2", "Perpustakaan Dua", "KODE2", true),
                                            access("lib-3", "Tanpa Hak", "KODE3", false),
                                            access("lib-4", "Tanpa Tanda", "KODE4", nullptr)})}}));
    server.on(kLibrary, result(library()));
    // One handler serves all three lists, told apart by listOf; Recommended and All each include
    // one entry with isVisible false (r2 and a3), while Promo has none.
    server.onHandler(kCatalogue, [](const ScriptServer::Request &r) {
        switch (listOf(r)) {
        case List::Recommended:
            return result(page(
                Json::array({entry("r1", "Pilihan Satu"), entry("r2", "Tersembunyi", false)})));
        case List::Promo:
            return result(page(Json::array(
                {entry("p1", "Promo Satu", true, true), entry("p2", "Promo Dua", true, true)})));
        case List::All:
            break;
        }
        return result(page(Json::array(
            {entry("a1", "Buku Satu"), entry("a2", "Buku Dua"), entry("a3", "Buku Tiga", false)})));
    });
    // Categories arrive out of order (k2 before k1) and include a deleted kx, and totalAllData
    // counts all three.
    server.on(
        kCategories,
        result({{"totalAllData", 3},
                {"listKatalogBukuPerpustakaan",
                 Json::array({category("k2", 2), category("k1", 1), category("kx", 0, true)})}}));
    // The profile's token is a string, "150.00", not a number.
    server.on("/auth/profile", result({{"id", "u-1"}, {"nama", "Siswa"}, {"token", "150.00"}}));
    server.on("/auth/logout", result(Json::object()));
}

// Returns storePrefs' result so a test can check the write; the stored code, id and colour are the
// scripted library's.
inline bool storeSignedIn() {
    return storePrefs({{u"isLogin"_s, true},
                       {u"access"_s, u"access-1"_s},
                       {u"refresh"_s, u"refresh-1"_s},
                       {u"kodePerpustakaan"_s, QString::fromLatin1(kKode)},
                       {u"idPerpustakaan"_s, QString::fromLatin1(kLibraryId)},
                       {u"color"_s, u"Vovad"_s}});
}

inline QString textPref(const QString &key) {
    // Blocks on the asynchronous read; an absent key or any stored value that is not a QString
    // gives an empty QString.
    const PrefValue v = QCoro::waitFor(SharedPreferencesManager::readValue(key));
    const QString *text = std::get_if<QString>(&v);
    return text ? *text : QString();
}

inline bool hasPref(const QString &key) {
    // An absent key reads back as std::monostate, so this is true for any stored value, an empty
    // string included.
    return !std::holds_alternative<std::monostate>(
        QCoro::waitFor(SharedPreferencesManager::readValue(key)));
}

} // namespace home_test
