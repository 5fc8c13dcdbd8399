#pragma once

#include "shared/list/paged_list_model.h"
#include "sql/books/model_buku_sql.h"

#include <QDateTime>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The books of the offline library as cards: the member's local rows, with the same card
// roles as the collection (title, author, reading state, pages, time left). No server behind
// it: the rows are shown as they are read from the database.
class OfflineListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The offline list belongs to its controller")

public:
    enum Role {
        IdBukuRole = Qt::UserRole + 1, // "idBuku"
        JudulRole,                     // "judul"
        PenulisRole,                   // "penulis"
        SampulIdRole,                  // "sampulId": always "": no service behind the list
        TipeTextRole,                  // "tipeText": the row's type, "-" when empty
        StatusRole,                    // "status"
        StatusToneRole,                // "statusTone": CollectionListModel::StatusTone
        LastPageRole,                  // "lastPage"
        TotalPagesRole,                // "totalPages"
        PagesTextRole,                 // "pagesText": "Hal - 9 / 120"
        ExpiredRole,                   // "expired": end of access
        // The end of access as the collection gave it; invalid for a row a reader made, whose
        // end is only a guess.
        AccessEndRole, // "accessEnd"
        // The cover the computer holds, as a file URL; empty when there is none.
        CoverFileRole,     // "coverFile"
        ExpiryTextRole,    // "expiryText": "3j 25m" on the last day, "" otherwise
        AccessEndTextRole, // "accessEndText": "Berakhir 20 Des 2026, 14.30", ...
        AccessEndedRole,   // "accessEnded"
    };
    Q_ENUM(Role)

    using Clock = std::function<QDateTime()>;

    explicit OfflineListModel(QObject *parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    // `coverFolder`: where the covers of the device are kept; a cover path elsewhere is not
    // shown.
    void showBooks(const QList<ModelBukuSql> &books, const QString &coverFolder = {});
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void refreshTimes();

    // The arguments of the reading sheet for a row.
    Q_INVOKABLE QVariantMap sheetArgument(int row) const;

    [[nodiscard]] static Row rowOf(const ModelBukuSql &book, const QString &coverFolder);
    // The file URL of a stored cover that exists and lies in `coverFolder`; empty otherwise.
    [[nodiscard]] static QUrl coverFileUrl(const std::optional<QString> &path,
                                           const QString &coverFolder);

private:
    Clock m_clock;
};
