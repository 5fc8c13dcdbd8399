/*
 * Reports presses that land outside the target item by filtering the events of the target's window
 * while active. setTarget() and setActive() both end in rewatch(), which keeps the filter on the
 * one window the target is in and follows the target to a new window through windowChanged.
 */
#include "shared/outside_tap_watcher.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

OutsideTapWatcher::~OutsideTapWatcher() {
    if (m_window)
        m_window->removeEventFilter(this);
}

void OutsideTapWatcher::setTarget(QQuickItem *target) {
    if (m_target == target)
        return;
    // Dropped first, so a window change of the previous target no longer reaches rewatch().
    disconnect(m_windowConnection);
    m_target = target;
    if (m_target)
        m_windowConnection =
            connect(m_target, &QQuickItem::windowChanged, this, &OutsideTapWatcher::rewatch);
    rewatch();
    emit targetChanged();
}

void OutsideTapWatcher::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    rewatch();
    emit activeChanged();
}

void OutsideTapWatcher::rewatch() {
    QQuickWindow *wanted = (m_active && m_target) ? m_target->window() : nullptr;
    if (wanted == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = wanted;
    if (m_window)
        m_window->installEventFilter(this);
}

bool OutsideTapWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || !m_target || !m_target->isVisible())
        return false;
    QPointF at;
    if (event->type() == QEvent::MouseButtonPress)
        at = static_cast<QMouseEvent *>(event)->scenePosition();
    else if (event->type() == QEvent::TouchBegin &&
             !static_cast<QTouchEvent *>(event)->points().isEmpty())
        at = static_cast<QTouchEvent *>(event)->points().first().scenePosition();
    else
        return false;
    // Both sides are in scene coordinates, and a press on the item's own edge counts as inside.
    const QRectF area = m_target->mapRectToScene(m_target->boundingRect());
    if (!area.contains(at))
        emit tappedOutside();
    return false; // the press still goes where it was meant to
}
