#include "app/enter_presses_buttons.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent *key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void EnterPressesButtons::install() {
    auto *app = QCoreApplication::instance();
    if (!app || app->findChild<EnterPressesButtons *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new EnterPressesButtons(app));
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event) {
    if (m_delivering || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isEnter(key) || !watched->inherits("QQuickAbstractButton"))
        return false;
    // The button (or its Keys handler) gets the key first: one that answers Enter itself must
    // not be pressed twice.
    m_delivering = true;
    QCoreApplication::sendEvent(watched, event);
    m_delivering = false;
    if (event->isAccepted())
        return true;
    // The button's own Space handling: pressed look, click on release, toggling where checkable.
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                    key->isAutoRepeat());
    QCoreApplication::sendEvent(watched, &space);
    event->setAccepted(space.isAccepted());
    return space.isAccepted();
}
