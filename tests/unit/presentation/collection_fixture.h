/*
 * Helpers for the collection and offline tests that build collection entries as the service writes
 * them, wrap them in a one-page listing reply, and read the results back from the local book
 * database and cache folders. An entry from entryJson nests a copy from copyJson, and page wraps a
 * list of entries. storeMember records the member id in the preferences, and rowsOf and rowOf read
 * back rows for that same member, "u-1" by default.
 */
#pragma once

// What the collection and offline tests share: a loopback server as the library service, a
// fresh local database, a cache folder, the member "u-1" stored at sign-in, and collection
// entries as the service writes them.

#include "prefs/pref_key.h"
#include "scoped_database_home.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"
#include "sql/books/buku_sqlite.h"

#include <QDir>

namespace collection_test {

using namespace signin_test;

// A null pages or cover leaves that member out. A cover is suffixed with the id, so "cov" for "c1"
// gives "cov-c1".
inline nlohmann::ordered_json copyJson(const char *id, const char *judul = "Kisah Kancil",
                                       std::optional<int> pages = 120, const char *cover = "cov") {
    nlohmann::ordered_json c = {{"id", id}, {"judul", judul}, {"penulis", "Ani"}};
    if (pages)
        c["jumlahHalaman"] = *pages;
    if (cover)
        c["assetSampulId"] = std::string(cover) + "-" + id;
    c["assetBukuId"] = std::string("pdf-") + id;
    return c;
}

// Each id comes from copyId: "c1" gives entry "k-c1", book "b-c1" and asset "pdf-c1". A null
// waktuHabis leaves the expiry out.
inline nlohmann::ordered_json entryJson(const char *copyId, const char *tipe = "Pinjam",
                                        const char *waktuHabis = "2030-01-01T10:00:00.000Z") {
    nlohmann::ordered_json e = {{"id", std::string("k-") + copyId}, {"tipe", tipe}};
    if (waktuHabis)
        e["waktuHabis"] = waktuHabis;
    e["bukuAnggota"] = copyJson(copyId);
    e["bukuId"] = std::string("b-") + copyId;
    return e;
}

inline Reply page(const QList<nlohmann::ordered_json> &entries) {
    nlohmann::ordered_json payload = nlohmann::ordered_json::array();
    for (const auto &e : entries)
        payload.push_back(e);
    // Both totals equal the entry count, so the listing is complete in this one page.
    return Reply::json(200, {{"result",
                              {{"totalAllData", entries.size()},
                               {"totalData", entries.size()},
                               {"limit", 10},
                               {"payload", payload}}}});
}

inline QList<ModelBukuSql> rowsOf(const QString &member = QStringLiteral("u-1")) {
    auto rows = getBukuSQLite(member);
    // A failed read gives an empty list, the same as having no rows.
    return rows ? rows.value() : QList<ModelBukuSql>();
}

inline std::optional<ModelBukuSql> rowOf(const QString &id,
                                         const QString &member = QStringLiteral("u-1")) {
    auto r = getOneBukuSQLite(id, member);
    // A failed read and a missing row both give nullopt.
    return r ? r.value() : std::nullopt;
}

inline QStringList filesIn(const QString &folder, const QString &pattern) {
    // Only files are listed, sorted by name.
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

inline bool storeMember(const QString &id = QStringLiteral("u-1")) {
    return storePrefs({{PrefKey::idUser, id}});
}

} // namespace collection_test
