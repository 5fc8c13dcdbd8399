#pragma once

#include "api/buku_perpustakaan/buku_perpustakaan_data.h"
#include "api/buku_perpustakaan/buku_perpustakaan_model.h"
#include "shared/list/paged_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The catalogue entries of a library as book cards: the book grids, the search results and the
// recommendations. Each row holds what BookCard and BookCardHorz show, under the names of the
// cards' own properties, plus the entry itself for the book screen. Only entries meant for
// members are listed, in server order.
class BookListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A book list belongs to the controller of its screen")

public:
    // In the order of the role names.
    enum Role {
        EntryIdRole = Qt::UserRole + 1, // "entryId": the library-book id
        BukuIdRole,                     // "bukuId": the book's id
        JudulRole,                      // "judul": the title, "-" when absent
        PenulisRole,                    // "penulis": the author, "-" when absent
        SampulIdRole,                   // "sampulId": the cover's asset id, "" when absent
        CoverUrlRole,                   // "coverUrl": its public address, empty when absent
        HargaRole,                      // "harga": the rent price in tokens, decimal text
        PriceTextRole,                  // "priceText": " 15", or " Gratis" for 0
        JumlahRole,                     // "jumlah": copies ready to borrow, "-" when absent
        CopiesTextRole,                 // "copiesText": "Copy: 3 Buku"
        AvailableTextRole,              // "availableText": "Tersedia: 3 Buku"
        IsDiskonRole,                   // "isDiskon": the book has a promotion
        HargaSewaRole,                  // "hargaSewa": the raw rent price, 0 when absent
        EntryRole,                      // "entry": the catalogue entry, the "/book" argument
        BukuPerpustakaanRole,           // "bukuPerpustakaan": the entry as the wishlist reads it
    };
    Q_ENUM(Role)

    enum class SortOrder { PriceHighFirst, PriceLowFirst, TitleAToZ, TitleZToA };
    Q_ENUM(SortOrder)

    explicit BookListModel(QObject *parent = nullptr);

    // Which catalogue the list shows; the next first page and the pages after it use it, so a
    // new search or filter is setCatalogue() followed by reload() or refresh().
    void setCatalogue(const QString &perpustakaanId,
                      const api::buku_perpustakaan::CatalogueQuery &query);
    [[nodiscard]] QString perpustakaanId() const { return m_perpustakaanId; }
    [[nodiscard]] const api::buku_perpustakaan::CatalogueQuery &query() const { return m_query; }

    // Entries already at hand (the recommendations the home screen hands over), shown as a
    // first page; loadMore() goes on with page 2 of the catalogue.
    void showEntries(const QList<api::buku_perpustakaan::Payload> &entries);

    // Reorders the books shown. Price orders compare "hargaSewa" (0 when absent), titles
    // compare by character code ("" when absent); equal keys keep their order.
    Q_INVOKABLE void sortBy(BookListModel::SortOrder order);

    // The route argument of "/book" for a row: the catalogue entry's JSON form as a map, which
    // RecordArgument::fromArgument<api::buku_perpustakaan::Payload> reads back. Invalid
    // outside the list.
    Q_INVOKABLE QVariant argumentAt(int row) const;

    [[nodiscard]] static Row rowOf(const api::buku_perpustakaan::Payload &entry);
    [[nodiscard]] static PageRows
    rowsOf(const api::buku_perpustakaan::ModelAllBukuPerpustakaan &page);

private:
    QString m_perpustakaanId;
    api::buku_perpustakaan::CatalogueQuery m_query;
};
