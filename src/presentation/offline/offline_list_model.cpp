/*
 * Turns the local book rows of one member into list cards and serves the time-left roles.
 * showBooks builds one Row per book through rowOf, whose slots follow kRoleNames, and passes the
 * rows to show(). The three time roles have no stored value. data() works them out on each query
 * from the stored end-of-access dates and the injected clock. refreshTimes is the hook that makes
 * views ask again as time passes.
 */
#include "presentation/offline/offline_list_model.h"

#include "presentation/collection/collection_list_model.h"
#include "shared/card_text.h"
#include "shared/time_left.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// In the order of OfflineListModel::Role.
constexpr const char *kRoleNames[] = {"idBuku",     "judul",      "penulis",       "sampulId",
                                      "tipeText",   "status",     "statusTone",    "lastPage",
                                      "totalPages", "pagesText",  "expired",       "accessEnd",
                                      "coverFile",  "expiryText", "accessEndText", "accessEnded"};
// IdBukuRole is UserRole + 1 and AccessEndedRole is UserRole + 16, so the difference is 16, one
// name per role; adding a role without its name fails to compile.
static_assert(std::size(kRoleNames) == int(OfflineListModel::AccessEndedRole) - int(Qt::UserRole));

QByteArrayList offlineRoleNames() {
    QByteArrayList names;
    for (const char *n : kRoleNames)
        names.append(n);
    return names;
}

// Maps a role to its slot in a Row: IdBukuRole goes to 0 and CoverFileRole to 12.
constexpr int column(OfflineListModel::Role role) {
    return role - (Qt::UserRole + 1);
}

} // namespace

// m_clock reads the wall clock by default; setClock can replace it, and data() calls it on every
// time-role query.
OfflineListModel::OfflineListModel(QObject *parent)
    : PagedListModel(offlineRoleNames(), parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    setPaged(false);
}

QUrl OfflineListModel::coverFileUrl(const std::optional<QString> &path,
                                    const QString &coverFolder) {
    if (!path || path->isEmpty() || coverFolder.isEmpty())
        return {};
    // Resolved, so that neither ".." nor a link leads the card to a file elsewhere.
    const QFileInfo file(*path);
    // canonicalFilePath is empty for a file that does not exist, so a missing cover is rejected by
    // the emptiness test below.
    const QString real = file.canonicalFilePath();
    const QString folder = QDir(coverFolder).canonicalPath();
    // Only a file directly in the folder passes, so a file in a subfolder is rejected. Example:
    // "covers/../x.jpg" resolves to a parent other than the covers folder and gives an empty URL.
    if (real.isEmpty() || folder.isEmpty() || !QFileInfo(real).isFile() ||
        QFileInfo(real).absolutePath() != folder)
        return {};
    return QUrl::fromLocalFile(real);
}

OfflineListModel::Row OfflineListModel::rowOf(const ModelBukuSql &book,
                                              const QString &coverFolder) {
    // Sized to all 16 roles. The last three slots are never set here, because data() answers those
    // roles before the stored row is read.
    Row row(qsizetype(std::size(kRoleNames)));
    // The slot comes from column(role), so the order of the set calls does not matter.
    const auto set = [&row](Role role, QVariant value) { row[column(role)] = std::move(value); };
    set(IdBukuRole, book.idBuku);
    set(JudulRole, CardText::orDash(book.judul));
    set(PenulisRole, CardText::orDash(book.penulis));
    set(SampulIdRole, QString());
    set(TipeTextRole, CardText::orDash(book.tipe));
    set(StatusRole, book.status);
    set(StatusToneRole, int(CollectionListModel::toneOf(book.status)));
    set(LastPageRole, book.lastPageSeen);
    set(TotalPagesRole, book.totalPages);
    set(PagesTextRole, CollectionListModel::pagesText(book.lastPageSeen, book.totalPages));
    set(ExpiredRole, book.expired.dateTime);
    set(AccessEndRole, book.tipe.isEmpty() ? QDateTime() : book.expired.dateTime);
    set(CoverFileRole, coverFileUrl(book.assetSampulPath, coverFolder));
    return row;
}

void OfflineListModel::showBooks(const QList<ModelBukuSql> &books, const QString &coverFolder) {
    QList<Row> rows;
    rows.reserve(books.size());
    for (const ModelBukuSql &b : books)
        rows.append(rowOf(b, coverFolder));
    show(std::move(rows));
}

QVariant OfflineListModel::data(const QModelIndex &index, int role) const {
    // The three computed roles are contiguous in Role, and index.isValid() already rules out a
    // negative row.
    if (role >= ExpiryTextRole && role <= AccessEndedRole && index.isValid() &&
        index.row() < count()) {
        // The expiry text counts down to ExpiredRole, while the access-end text and flag use
        // AccessEndRole; an invalid date is passed on as nullopt.
        const QDateTime end =
            value(index.row(), role == ExpiryTextRole ? ExpiredRole : AccessEndRole).toDateTime();
        // role - ExpiryTextRole gives 0, 1 or 2, so TimeLeft::CardTime must keep the same order as
        // these three roles.
        return TimeLeft::cardValue(TimeLeft::CardTime(role - ExpiryTextRole),
                                   end.isValid() ? std::optional(end) : std::nullopt, m_clock());
    }
    return PagedListModel::data(index, role);
}

void OfflineListModel::refreshTimes() {
    // Only the computed roles are announced as changed, so views re-read the times without
    // rebuilding the cards.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1),
                         {ExpiryTextRole, AccessEndTextRole, AccessEndedRole});
}

QVariantMap OfflineListModel::sheetArgument(int row) const {
    // An empty map means no such row, and openEntry opens no sheet for it.
    if (row < 0 || row >= count())
        return {};
    return {{u"idBuku"_s, value(row, IdBukuRole)},      {u"judul"_s, value(row, JudulRole)},
            {u"penulis"_s, value(row, PenulisRole)},    {u"sampulId"_s, QString()},
            {u"tipeText"_s, value(row, TipeTextRole)},  {u"pagesText"_s, value(row, PagesTextRole)},
            {u"coverFile"_s, value(row, CoverFileRole)}};
}
