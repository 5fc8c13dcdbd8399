/*
 * Resolves a controller's context: the navigator given, else the application's; that navigator's
 * registry, else the application's; and that registry's session.
 */
#include "shell/controller.h"

#include "session/session.h"
#include "shell/navigator.h"

Controller::Controller(Navigator *navigator, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator ? navigator : Navigator::instance()) {}

Registry *Controller::registry() const {
    Registry *r = m_navigator ? m_navigator->registry() : nullptr;
    return r ? r : Registry::instance();
}

Session *Controller::session() const {
    return registry()->session();
}
