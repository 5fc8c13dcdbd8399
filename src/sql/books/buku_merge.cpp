#include "sql/books/buku_merge.h"

#include "sql/books/model_buku_sql.h"
#include "sql/sql_log.h"

#include <QFile>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BukuMerge {

namespace {

// The table names are written here rather than taken from SQLConstants: this also runs while
// the file is being upgraded, before the helper hands out its connection.
const QString kRowsOfBook = u"SELECT * FROM buku WHERE id_buku = ? AND id_user = ? ORDER BY id"_s;

bool isEmptyValue(const QVariant &v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

bool fileThere(const QVariant &path) {
    return !isEmptyValue(path) && QFile::exists(path.toString());
}

// The largest integer of `column` among `rows`; NULL when none holds one.
QVariant largest(const QList<QVariantMap> &rows, QLatin1String column) {
    QVariant best;
    for (const QVariantMap &row : rows) {
        const QVariant v = row.value(column);
        if (isEmptyValue(v))
            continue;
        if (best.isNull() || v.toLongLong() > best.toLongLong())
            best = v.toLongLong();
    }
    return best;
}

// The first value of `column` that `good` accepts, the kept row's first; else the kept row's.
template <class Good>
QVariant firstGood(const QList<QVariantMap> &rows, QLatin1String column, Good good) {
    for (const QVariantMap &row : rows) {
        if (good(row.value(column)))
            return row.value(column);
    }
    return rows.first().value(column);
}

// `rows` (the kept one first) become the first; the others are deleted.
DbResult<void> fold(sqlite::Database &db, const QList<QVariantMap> &rows, const QString &idBuku) {
    const QVariantMap &kept = rows.first();
    QString status = kept.value(BukuColumn::status).toString();
    for (const QVariantMap &row : rows) {
        const QString s = row.value(BukuColumn::status).toString();
        if (statusRank(s) > statusRank(status))
            status = s;
    }
    // The collection writes a type; a row a reader made has none, and its end of access is a
    // guess: the collection's pair is kept together.
    const auto fromCollection = std::find_if(rows.cbegin(), rows.cend(), [](const QVariantMap &r) {
        return !isEmptyValue(r.value(BukuColumn::tipe));
    });
    const QVariantMap &access = fromCollection != rows.cend() ? *fromCollection : kept;
    const auto named = [](const QVariant &v) { return !isEmptyValue(v) && v.toString() != "-"_L1; };

    const QVariantList values = {
        idBuku,
        largest(rows, BukuColumn::lastPageSeen),
        largest(rows, BukuColumn::totalPages),
        access.value(BukuColumn::expired),
        status,
        firstGood(rows, BukuColumn::assetSampulPath, fileThere),
        firstGood(rows, BukuColumn::assetBukuPath, fileThere),
        firstGood(rows, BukuColumn::judul, named),
        firstGood(rows, BukuColumn::penulis, named),
        access.value(BukuColumn::tipe),
        largest(rows, BukuColumn::pageShown),
        kept.value(u"id"_s),
    };
    auto updated =
        db.exec(u"UPDATE buku SET id_buku = ?, last_page_seen = ?, total_pages = ?, expired = ?,"
                u" status = ?, asset_sampul_path = ?, asset_buku_path = ?, judul = ?, penulis = ?,"
                u" tipe = ?, page_shown = ? WHERE id = ?"_s,
                values);
    if (!updated)
        return updated;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (auto removed = db.exec(u"DELETE FROM buku WHERE id = ?"_s, {rows.at(i).value(u"id"_s)});
            !removed)
            return removed;
    }
    return {};
}

// The stars of `fromId` go to `intoId`; a page starred under both is kept once.
DbResult<void> moveStars(sqlite::Database &db, const QString &fromId, const QString &intoId,
                         const QString &idUser) {
    auto moved = db.exec(u"UPDATE buku_halaman_bintang SET id_buku = ?"
                         u" WHERE id_buku = ? AND id_user = ? AND halaman NOT IN"
                         u" (SELECT halaman FROM buku_halaman_bintang"
                         u" WHERE id_buku = ? AND id_user = ?)"_s,
                         {intoId, fromId, idUser, intoId, idUser});
    if (!moved)
        return moved;
    return db.exec(u"DELETE FROM buku_halaman_bintang WHERE id_buku = ? AND id_user = ?"_s,
                   {fromId, idUser});
}

} // namespace

int statusRank(const QString &status) {
    if (status == ReadingStatus::selesaiDibaca)
        return 2;
    if (status == ReadingStatus::belumSelesai)
        return 1;
    return 0;
}

DbResult<void> moveInto(sqlite::Database &db, const QString &fromId, const QString &intoId,
                        const QString &idUser) {
    if (fromId == intoId)
        return {};
    auto from = db.query(kRowsOfBook, {fromId, idUser});
    if (!from)
        return from.failure();
    if (from->isEmpty())
        return {};
    auto into = db.query(kRowsOfBook, {intoId, idUser});
    if (!into)
        return into.failure();
    qCInfo(lcDb) << "Filing" << from->size() << "row(s) of a member's copy under its book";
    if (auto folded = fold(db, into.value() + from.value(), intoId); !folded)
        return folded;
    return moveStars(db, fromId, intoId, idUser);
}

DbResult<void> mergeDuplicates(sqlite::Database &db) {
    auto groups = db.query(u"SELECT id_buku, id_user FROM buku GROUP BY id_buku, id_user"
                           u" HAVING COUNT(*) > 1"_s);
    if (!groups)
        return groups.failure();
    for (const QVariantMap &group : groups.value()) {
        const QString idBuku = group.value(BukuColumn::idBuku).toString();
        auto rows = db.query(kRowsOfBook, {idBuku, group.value(BukuColumn::idUser)});
        if (!rows)
            return rows.failure();
        if (auto folded = fold(db, rows.value(), idBuku); !folded)
            return folded;
    }
    if (!groups->isEmpty())
        qCInfo(lcDb) << "Merged" << groups->size() << "book(s) stored twice";
    return {};
}

} // namespace BukuMerge
