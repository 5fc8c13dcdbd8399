#pragma once

#include "presentation/notification/notification_list_model.h"
#include "shell/controller.h"

#include <QtQml/qqmlregistration.h>

class Navigator;

// The notifications screen: the member's messages and the question before marking them all
// read.
class NotificationsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotificationListModel *notifications READ notifications CONSTANT)

public:
    explicit NotificationsController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // "Tandai Semua Telah Dibaca": asks first.
    Q_INVOKABLE void showMarkAsReadDialog();
    // "Ya": every message counts as read, and the question closes.
    Q_INVOKABLE void markAllAsRead();
    // "Batal".
    Q_INVOKABLE void closeMarkAsReadDialog();

    [[nodiscard]] NotificationListModel *notifications() const { return m_notifications; }

private:
    NotificationListModel *m_notifications;
};
