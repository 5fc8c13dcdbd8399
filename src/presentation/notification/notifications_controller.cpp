/*
 * Owns the notification list and opens and closes the mark-all-read question through the
 * navigator, checking the top route first.
 */
#include "presentation/notification/notifications_controller.h"

#include "shell/navigator.h"
#include "shell/routes.h"

NotificationsController::NotificationsController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_notifications(new NotificationListModel(this)) {}

void NotificationsController::showMarkAsReadDialog() {
    // A repeated press does not stack a second question.
    if (navigator()->currentName() != Routes::markAllReadDialog)
        navigator()->openDialog(Routes::markAllReadDialog);
}

void NotificationsController::markAllAsRead() {
    // The list is marked before the question closes.
    m_notifications->markAllRead();
    closeMarkAsReadDialog();
}

void NotificationsController::closeMarkAsReadDialog() {
    // Only the question closes, also when nothing lies under it (the screen opened by name).
    if (navigator()->currentName() == Routes::markAllReadDialog)
        navigator()->dismissTop();
}
