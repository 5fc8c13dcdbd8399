#include "presentation/notification/notifications_controller.h"

#include "shell/navigator.h"
#include "shell/routes.h"

NotificationsController::NotificationsController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_notifications(new NotificationListModel(this)) {}

void NotificationsController::showMarkAsReadDialog() {
    if (navigator()->currentName() != Routes::markAllReadDialog)
        navigator()->openDialog(Routes::markAllReadDialog);
}

void NotificationsController::markAllAsRead() {
    m_notifications->markAllRead();
    closeMarkAsReadDialog();
}

void NotificationsController::closeMarkAsReadDialog() {
    if (navigator()->currentName() == Routes::markAllReadDialog)
        navigator()->back();
}
