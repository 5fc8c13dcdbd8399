/*
 * Lays per-row tap state over the rows held by PagedListModel. m_read and m_expanded hold
 * overrides by row number; data answers those two roles from the overrides, falling back to the
 * row's own value, and passes every other role on. A model reset drops all overrides.
 */
#include "presentation/notification/notification_list_model.h"

NotificationListModel::NotificationListModel(QObject *parent)
    : PagedListModel({"title", "body", "dateText", "isRead", "isExpanded"}, parent) {
    setPaged(false);
    // Changes belong to the rows they were made on.
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        m_read.clear();
        m_expanded.clear();
    });
    show(previewRows());
}

QList<PagedListModel::Row> NotificationListModel::previewRows() {
    const QString body = kSampleSentence.repeated(kSampleRepeats);
    QList<Row> rows;
    rows.reserve(kPreviewCount);
    for (int i = 0; i < kPreviewCount; ++i)
        rows.append(Row{kTitle, body, kDateText, i % 2 == 1, false});
    return rows;
}

QVariant NotificationListModel::data(const QModelIndex &index, int role) const {
    // An invalid index or one with a parent gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == IsReadRole)
        return isRead(index.row());
    if (role == IsExpandedRole)
        return isExpanded(index.row());
    return PagedListModel::data(index, role);
}

bool NotificationListModel::isRead(int row) const {
    return m_read.value(row, value(row, IsReadRole).toBool());
}

bool NotificationListModel::isExpanded(int row) const {
    return m_expanded.value(row, value(row, IsExpandedRole).toBool());
}

void NotificationListModel::tap(int row) {
    if (row < 0 || row >= count())
        return;
    // Expanding toggles with each tap, while reading goes one way only: a tap never makes a
    // message unread.
    m_expanded.insert(row, !isExpanded(row));
    m_read.insert(row, true);
    emit dataChanged(index(row), index(row), {IsReadRole, IsExpandedRole});
}

void NotificationListModel::markAllRead() {
    // On an empty list the range would end at index(-1), so nothing is signalled.
    if (count() == 0)
        return;
    for (int row = 0; row < count(); ++row)
        m_read.insert(row, true);
    emit dataChanged(index(0), index(count() - 1), {IsReadRole});
}
