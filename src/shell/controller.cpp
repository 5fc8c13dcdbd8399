#include "shell/controller.h"

#include "shell/navigator.h"

Controller::Controller(Navigator *navigator, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator ? navigator : Navigator::instance()) {}
