/*
 * Turns each collection page into card rows and works out the rest of each card when it is read.
 * The request lambda builds the page query from the state setQuery stored, hands every received
 * page to the page handler, and rowsOf keeps only the entries of the current type. rowOf stores
 * the server's fields once. data() fills the reading-state roles from the local rows that
 * setLocalRows indexes, and the time roles from the clock. setLocalRows and refreshTimes
 * re-announce their roles over the whole list, so the cards follow a new local read or a clock
 * tick without reloading pages.
 */
#include "presentation/collection/collection_list_model.h"

#include "api/koleksi/koleksi_data.h"
#include "shared/card_text.h"
#include "shared/time_left.h"

#include <QPointer>

#include <iterator>

using namespace Qt::StringLiterals;
using api::koleksi::ModelKoleksi;
using api::koleksi::Payload;

namespace {

// In the order of CollectionListModel::Role.
constexpr const char *kRoleNames[] = {
    "entryId",    "bukuId",    "copyId",     "judul",         "penulis",    "sampulId",
    "tipe",       "tipeText",  "waktuHabis", "status",        "statusTone", "lastPage",
    "totalPages", "pagesText", "expiryText", "accessEndText", "accessEnded"};
// The role names are counted against the roles: 17 names must match AccessEndedRole minus
// Qt::UserRole, which is also 17, or the build fails.
static_assert(std::size(kRoleNames) ==
              int(CollectionListModel::AccessEndedRole) - int(Qt::UserRole));

QByteArrayList collectionRoleNames() {
    QByteArrayList names;
    for (const char *n : kRoleNames)
        names.append(n);
    return names;
}

// Maps a role to its slot in a Row: EntryIdRole is slot 0 and WaktuHabisRole is slot 8.
constexpr int column(CollectionListModel::Role role) {
    return role - (Qt::UserRole + 1);
}

} // namespace

CollectionListModel::CollectionListModel(QObject *parent)
    : PagedListModel(collectionRoleNames(), parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    setRequest(pageRequest<ModelKoleksi>(
        [this](int page, CancelToken cancel) -> QCoro::Task<APIResponse<ModelKoleksi>> {
            // The first page carries no page number. With no page, type or search, the query stays
            // empty and is sent as no query at all.
            api::Json query = api::Json::object();
            if (page > kFirstPage)
                query["page"] = page;
            if (!m_tipe.isEmpty())
                query["tipe"] = m_tipe.toStdString();
            if (!m_search.trimmed().isEmpty())
                query["buku[judul][lke]"] = m_search.toStdString();
            // The model may be destroyed while the request is awaited, so it is only reached
            // through this guard afterwards.
            QPointer<CollectionListModel> self(this);
            std::optional<api::Json> sent;
            if (!query.empty())
                sent = std::move(query);
            // The request is a named task: g++ 12 may destroy a temporary of a co_await
            // expression twice.
            QCoro::Task<APIResponse<ModelKoleksi>> request =
                api::koleksi::getCollections(m_perpustakaanId, std::move(sent), std::move(cancel));
            auto response = co_await std::move(request);
            // Every page the service sends is written down, also one a newer request replaced:
            // it is the collection as it was a moment ago.
            if (self && response.data && self->m_pageHandler)
                self->m_pageHandler(response.data->payload);
            co_return response;
        },
        // An answer whose filter was replaced meanwhile is dropped before it is read.
        [this](const ModelKoleksi &page) { return rowsOf(page, m_tipe); }));
}

void CollectionListModel::setQuery(const QString &perpustakaanId, const QString &tipe,
                                   const QString &search) {
    m_perpustakaanId = perpustakaanId;
    m_tipe = tipe;
    m_search = search;
}

PagedListModel::PageRows CollectionListModel::rowsOf(const ModelKoleksi &page,
                                                     const QString &tipe) {
    // received counts every entry sent, and rows counts only those of the type. For example, 10
    // entries with 3 of "Sewa" under the type "Sewa" give received 10 and 3 rows.
    PageRows out;
    out.received = page.payload.size();
    for (const Payload &e : page.payload)
        if (tipe.isEmpty() || e.tipe.value_or(QString()) == tipe)
            out.rows.append(rowOf(e));
    return out;
}

CollectionListModel::Row CollectionListModel::rowOf(const Payload &entry) {
    // Every role gets a slot, but only the nine server fields are filled here. The reading-state
    // and time slots stay empty because data() computes them on each read.
    Row row(qsizetype(std::size(kRoleNames)));
    const auto set = [&row](Role role, QVariant value) { row[column(role)] = std::move(value); };
    // An entry without a member copy reads as an empty copy, so its copy id and cover are "" and
    // its title and author are "-".
    const api::koleksi::BukuAnggota copy = entry.bukuAnggota.value_or(api::koleksi::BukuAnggota{});
    set(EntryIdRole, entry.id.value_or(QString()));
    set(BukuIdRole, entry.bukuId ? QVariant(*entry.bukuId) : QVariant());
    set(CopyIdRole, copy.id.value_or(QString()));
    set(JudulRole, CardText::orDash(copy.judul.value_or(QString())));
    set(PenulisRole, CardText::orDash(copy.penulis.value_or(QString())));
    set(SampulIdRole, copy.assetSampulId.value_or(QString()));
    set(TipeRole, entry.tipe.value_or(QString()));
    set(TipeTextRole, CardText::orDash(entry.tipe.value_or(QString())));
    set(WaktuHabisRole, entry.waktuHabis.value_or(QDateTime()));
    return row;
}

QVariant CollectionListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    // The reading-state roles come from the local rows at read time, never from the stored row.
    if (role >= StatusRole && role <= PagesTextRole) {
        // The local row is the book's; an entry that names no book has it under its copy.
        const QString bookId = value(index.row(), BukuIdRole).toString();
        return localValue(bookId.isEmpty() ? value(index.row(), CopyIdRole).toString() : bookId,
                          role);
    }
    if (role >= ExpiryTextRole && role <= AccessEndedRole) {
        const QDateTime end = value(index.row(), WaktuHabisRole).toDateTime();
        // The three time roles are told apart by their offset past ExpiryTextRole: 0 is the expiry
        // text and 2 is the ended flag. An invalid end of access is passed as no end.
        return TimeLeft::cardValue(TimeLeft::CardTime(role - ExpiryTextRole),
                                   end.isValid() ? std::optional(end) : std::nullopt, m_clock());
    }
    return PagedListModel::data(index, role);
}

QVariant CollectionListModel::localValue(const QString &idBuku, int role) const {
    // An empty id never matches a row. With no matching row the card shows "-" and pages 0 / 0,
    // and "-" falls to the green tone in toneOf.
    const auto it = idBuku.isEmpty() ? m_local.cend() : m_local.constFind(idBuku);
    const bool found = it != m_local.cend();
    const QString status = found ? it->status : u"-"_s;
    const qint64 last = found ? it->lastPageSeen : 0;
    const qint64 total = found ? it->totalPages : 0;
    switch (role) {
    case StatusRole:
        return status;
    case StatusToneRole:
        return int(toneOf(status));
    case LastPageRole:
        return last;
    case TotalPagesRole:
        return total;
    case PagesTextRole:
        return pagesText(last, total);
    default:
        return {};
    }
}

void CollectionListModel::setLocalRows(const QList<ModelBukuSql> &rows) {
    QHash<QString, ModelBukuSql> local;
    // When the database returns several rows for one book id, the first one is kept and the later
    // ones are skipped.
    for (const ModelBukuSql &r : rows)
        if (!local.contains(r.idBuku))
            local.insert(r.idBuku, r);
    m_local = std::move(local);
    // Only the roles read from the local rows are announced, and for every row at once.
    announce({StatusRole, StatusToneRole, LastPageRole, TotalPagesRole, PagesTextRole});
}

void CollectionListModel::refreshTimes() {
    announce({ExpiryTextRole, AccessEndTextRole, AccessEndedRole});
}

void CollectionListModel::announce(const QList<int> &roles) {
    // Nothing is emitted on an empty list, since index(count() - 1) would then be invalid.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), roles);
}

QVariantMap CollectionListModel::sheetArgument(int row) const {
    if (row < 0 || row >= count())
        return {};
    const QModelIndex i = index(row);
    // pagesText is not stored in the row, so it goes through data() to be worked out from the
    // local row.
    return {{u"bukuId"_s, value(row, BukuIdRole)},     {u"copyId"_s, value(row, CopyIdRole)},
            {u"judul"_s, value(row, JudulRole)},       {u"penulis"_s, value(row, PenulisRole)},
            {u"sampulId"_s, value(row, SampulIdRole)}, {u"tipeText"_s, value(row, TipeTextRole)},
            {u"pagesText"_s, data(i, PagesTextRole)}};
}

CollectionListModel::StatusTone CollectionListModel::toneOf(const QString &status) {
    if (status == ReadingStatus::belumDibaca)
        return StatusTone::Red;
    if (status == ReadingStatus::belumSelesai)
        return StatusTone::Amber;
    // Any status other than the two named ones, "-" included, is green.
    return StatusTone::Green;
}

QString CollectionListModel::pagesText(qint64 lastPage, qint64 totalPages) {
    return u"Hal - "_s + QString::number(lastPage) + u" / "_s + QString::number(totalPages);
}
