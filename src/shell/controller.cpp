#include "shell/controller.h"

#include "session/session.h"
#include "shell/navigator.h"

Controller::Controller(Navigator *navigator, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator ? navigator : Navigator::instance()) {}

Session *Controller::session() const {
    Registry *registry = m_navigator ? m_navigator->registry() : nullptr;
    return (registry ? registry : Registry::instance())->session();
}
