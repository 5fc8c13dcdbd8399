#pragma once

#include "shared/list/paged_list_model.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

// The member's messages as cards. Only a preview exists so far: twenty sample messages, every
// other one unread, built here rather than fetched. A card's read and expanded states last as
// long as the list.
class NotificationListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The messages belong to the notifications screen's controller")

public:
    // In the order of the role names.
    enum Role {
        TitleRole = Qt::UserRole + 1, // "title"
        BodyRole,                     // "body"
        DateTextRole,                 // "dateText"
        IsReadRole,                   // "isRead"
        IsExpandedRole,               // "isExpanded": the whole body shows
    };
    Q_ENUM(Role)

    static constexpr int kPreviewCount = 20;
    static inline const QString kTitle = QStringLiteral("Judul Notifikasi");
    static inline const QString kDateText = QStringLiteral("20 Desember 2023, 08:30 WIB");
    // The sample sentence; a body holds it five times, run together.
    static inline const QString kSampleSentence =
        QStringLiteral("Lorem Ipsum dolor sit amet ABCD Lorem Ipsum DOlor Sit Amet two lines of "
                       "words  Lorem Ipsum DOlor Sit Amet");
    static constexpr int kSampleRepeats = 5;

    explicit NotificationListModel(QObject *parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    // A tap on a card: shows or hides its whole body, and the message counts as read.
    Q_INVOKABLE void tap(int row);
    // Every message counts as read.
    Q_INVOKABLE void markAllRead();

    [[nodiscard]] bool isRead(int row) const;
    [[nodiscard]] bool isExpanded(int row) const;

    // The preview's rows: unread at even positions, read at odd ones.
    [[nodiscard]] static QList<Row> previewRows();

private:
    // What taps changed, by row; a row without an entry keeps what it came with.
    QHash<int, bool> m_read;
    QHash<int, bool> m_expanded;
};
