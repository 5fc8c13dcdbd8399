#pragma once

#include "api/koleksi/koleksi_model.h"
#include "shared/list/paged_list_model.h"
#include "sql/books/model_buku_sql.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The member's collection as cards. What the server sends (title, author, cover, type, end of
// access) is fixed when a page arrives; the reading state (status, furthest page, page count)
// comes from the local rows and follows them as they change, and the time left under a cover
// follows the clock.
class CollectionListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The collection list belongs to its controller")

public:
    // In the order of the role names.
    enum Role {
        EntryIdRole = Qt::UserRole + 1, // "entryId": the collection entry's id
        BukuIdRole,                     // "bukuId": the book's id (reports, reviews); may be null
        CopyIdRole,                     // "copyId": the member's copy's id, "" without a copy
        JudulRole,                      // "judul": "-" when absent
        PenulisRole,                    // "penulis": "-" when absent
        SampulIdRole,                   // "sampulId": the cover's asset id, "" when absent
        TipeRole,                       // "tipe": as sent, "" when absent
        TipeTextRole,                   // "tipeText": the type, "-" when absent
        WaktuHabisRole,                 // "waktuHabis": end of access (invalid when absent)
        // From the local row of the book.
        StatusRole,     // "status": the reading state, "-" without a row
        StatusToneRole, // "statusTone": StatusTone of the status
        LastPageRole,   // "lastPage": furthest page, 0 without a row
        TotalPagesRole, // "totalPages": page count, 0 without a row
        PagesTextRole,  // "pagesText": "Hal - 3 / 120"
        // From the clock.
        ExpiryTextRole,    // "expiryText": "3j 25m" when access ends today, "" otherwise
        AccessEndTextRole, // "accessEndText": "Berakhir 20 Des 2026, 14.30", "Masa pinjam habis"
        AccessEndedRole,   // "accessEnded": the access has ended
    };
    Q_ENUM(Role)

    // The colour of a status chip's text.
    enum class StatusTone { Red, Amber, Green };
    Q_ENUM(StatusTone)

    using Clock = std::function<QDateTime()>;

    explicit CollectionListModel(QObject *parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    // Which collection the next first page (and the pages after it) ask for. An empty type is
    // every type; an empty search is no search.
    void setQuery(const QString &perpustakaanId, const QString &tipe, const QString &search);
    [[nodiscard]] QString perpustakaanId() const { return m_perpustakaanId; }
    // Called with every page's entries (all types) before its rows show.
    void setPageHandler(std::function<void(const QList<api::koleksi::Payload> &)> handler) {
        m_pageHandler = std::move(handler);
    }

    // The member's local rows; the cards' reading state follows them.
    void setLocalRows(const QList<ModelBukuSql> &rows);
    // What "now" is for the time left (the system clock unless given).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The clock moved on: the time left is worked out again.
    void refreshTimes();

    // The arguments of the reading sheet for a row: the entry's ids, its texts and state.
    Q_INVOKABLE QVariantMap sheetArgument(int row) const;

    [[nodiscard]] static StatusTone toneOf(const QString &status);
    [[nodiscard]] static QString pagesText(qint64 lastPage, qint64 totalPages);
    // Only entries of `tipe` (every entry for an empty one).
    [[nodiscard]] static PageRows rowsOf(const api::koleksi::ModelKoleksi &page,
                                         const QString &tipe);
    [[nodiscard]] static Row rowOf(const api::koleksi::Payload &entry);

private:
    [[nodiscard]] QVariant localValue(const QString &idBuku, int role) const;
    void announce(const QList<int> &roles);

    QString m_perpustakaanId;
    QString m_tipe;
    QString m_search;
    std::function<void(const QList<api::koleksi::Payload> &)> m_pageHandler;
    // The first row of each book id, as the database returns them.
    QHash<QString, ModelBukuSql> m_local;
    Clock m_clock;
};
