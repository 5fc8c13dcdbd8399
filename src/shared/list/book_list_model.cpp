/*
 * Turns catalogue entries into rows holding one QVariant per role, which PagedListModel stores and
 * serves. The constructor hands the base a page request that reads the current library id and
 * query, sets the page number and calls the catalogue endpoint. rowsOf() keeps only the visible
 * entries but reports how many were received, so the base can tell an empty page from one whose
 * entries were all hidden. showEntries() passes rows already at hand through the same rowOf().
 * sortBy() reorders the stored rows by columns that rowOf() filled.
 */
#include "shared/list/book_list_model.h"

#include "api/wishlist/wishlist_model.h"
#include "shared/card_text.h"
#include "shared/record_argument.h"
#include "shared/shared_utils.h"

#include <exception>
#include <iterator>

using namespace Qt::StringLiterals;
using api::buku_perpustakaan::CatalogueQuery;
using api::buku_perpustakaan::ModelAllBukuPerpustakaan;
using api::buku_perpustakaan::Payload;

namespace {

// In the order of BookListModel::Role.
constexpr const char *kRoleNames[] = {"entryId",   "bukuId",     "judul",           "penulis",
                                      "sampulId",  "coverUrl",   "harga",           "priceText",
                                      "jumlah",    "copiesText", "availableText",   "isDiskon",
                                      "hargaSewa", "entry",      "bukuPerpustakaan"};
// The roles run from Qt::UserRole + 1 up to BukuPerpustakaanRole, so their count is the last role
// minus Qt::UserRole. Adding a role without its name, or a name without its role, fails to
// compile.
static_assert(std::size(kRoleNames) ==
              int(BookListModel::BukuPerpustakaanRole) - int(Qt::UserRole));

QByteArrayList bookRoleNames() {
    QByteArrayList names;
    for (const char *n : kRoleNames)
        names.append(n);
    return names;
}

// EntryIdRole (Qt::UserRole + 1) becomes slot 0 and BukuPerpustakaanRole slot 14. This is the same
// arithmetic PagedListModel::value() uses to read a role back.
constexpr int column(BookListModel::Role role) {
    return role - (Qt::UserRole + 1);
}

QVariant wishlistForm(const Payload &entry) {
    try {
        return RecordArgument::toArgument(api::wishlist::fromCatalogue(entry));
    } catch (const std::exception &) {
        // The two forms share their keys and types, so this is not expected; a card without
        // a wishlist item still shows its book.
        return {};
    }
}

} // namespace

BookListModel::BookListModel(QObject *parent)
    : PagedListModel(bookRoleNames(), parent) {
    setRequest(pageRequest<ModelAllBukuPerpustakaan>(
        [this](int page, CancelToken cancel) {
            // The query is copied, so the page number set here never lands in m_query. The library
            // id and query are read each time a page is fetched, not when the request was
            // installed.
            CatalogueQuery query = m_query;
            query.page = page;
            return api::buku_perpustakaan::getAllBukuPerpustakaan(m_perpustakaanId, query.toJson(),
                                                                  cancel);
        },
        &BookListModel::rowsOf));
}

void BookListModel::setCatalogue(const QString &perpustakaanId, const CatalogueQuery &query) {
    m_perpustakaanId = perpustakaanId;
    m_query = query;
}

void BookListModel::showEntries(const QList<Payload> &entries) {
    QList<Row> rows;
    for (const Payload &e : api::buku_perpustakaan::visibleEntries(entries))
        rows.append(rowOf(e));
    show(std::move(rows));
}

BookListModel::Row BookListModel::rowOf(const Payload &entry) {
    Row row(qsizetype(std::size(kRoleNames)));
    const auto set = [&row](Role role, QVariant value) { row[column(role)] = std::move(value); };

    // An entry without a book still yields a row, built from a default-constructed book.
    const api::buku::ListBuku book = entry.buku.value_or(api::buku::ListBuku{});
    const QString harga = QString::number(api::buku::priceInTokens(book.hargaSewa));
    const QString jumlah =
        entry.jumlahSiapPinjam ? QString::number(*entry.jumlahSiapPinjam) : u"-"_s;
    const QString sampulId = book.assetSampulId.value_or(QString());

    set(EntryIdRole, entry.id.value_or(QString()));
    set(BukuIdRole, entry.bukuId.value_or(book.id.value_or(QString())));
    set(JudulRole, CardText::orDash(book.judul.value_or(QString())));
    set(PenulisRole, CardText::orDash(book.penulis.value_or(QString())));
    set(SampulIdRole, sampulId);
    set(CoverUrlRole, Utils::publicAssetUrl(sampulId));
    set(HargaRole, harga);
    set(PriceTextRole, CardText::priceText(harga));
    set(JumlahRole, jumlah);
    set(CopiesTextRole, CardText::copiesText(jumlah));
    set(AvailableTextRole, CardText::availableText(jumlah));
    set(IsDiskonRole, book.promo.has_value());
    set(HargaSewaRole, book.hargaSewa.value_or(0));
    set(EntryRole, RecordArgument::toArgument(entry));
    set(BukuPerpustakaanRole, wishlistForm(entry));
    return row;
}

PagedListModel::PageRows BookListModel::rowsOf(const ModelAllBukuPerpustakaan &page) {
    PageRows out;
    out.received = page.payload.size();
    for (const Payload &e : api::buku_perpustakaan::visibleEntries(page.payload))
        out.rows.append(rowOf(e));
    return out;
}

void BookListModel::sortBy(SortOrder order) {
    const int price = column(HargaSewaRole);
    // The title role shows "-" for a missing title; its sort key is "".
    const auto titleKey = [](const Row &r) {
        // The title is read from the entry's map rather than from JudulRole, so a book without a
        // title sorts ahead of every titled one instead of among the "-" titles.
        return r[column(EntryRole)].toMap().value(u"buku"_s).toMap().value(u"judul"_s).toString();
    };
    switch (order) {
    case SortOrder::PriceHighFirst:
        sortRows([price](const Row &a, const Row &b) {
            // Rows without a hargaSewa hold 0 and compare as 0.
            return a[price].toLongLong() > b[price].toLongLong();
        });
        break;
    case SortOrder::PriceLowFirst:
        sortRows([price](const Row &a, const Row &b) {
            return a[price].toLongLong() < b[price].toLongLong();
        });
        break;
    case SortOrder::TitleAToZ:
        sortRows([&](const Row &a, const Row &b) { return titleKey(a) < titleKey(b); });
        break;
    case SortOrder::TitleZToA:
        sortRows([&](const Row &a, const Row &b) { return titleKey(a) > titleKey(b); });
        break;
    }
}

QVariant BookListModel::argumentAt(int row) const {
    return value(row, EntryRole);
}
