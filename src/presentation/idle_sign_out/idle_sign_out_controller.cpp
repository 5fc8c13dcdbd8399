/*
 * Runs two timers. m_idle is single-shot and restarted by input; when it fires on a signed-in
 * screen the countdown dialog opens and m_tick lowers secondsLeft once a second. While secondsLeft
 * is above zero the question counts as showing and input no longer restarts the wait. At zero the
 * member is signed out; stay() ends the count and starts the wait again.
 */
#include "presentation/idle_sign_out/idle_sign_out_controller.h"

#include "session/session.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QEvent>

using namespace Qt::StringLiterals;

IdleSignOutController::IdleSignOutController(int idleMs, Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &IdleSignOutController::idle);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &IdleSignOutController::tick);
    m_idle.start();
}

// Input only restarts the wait; what happens to the event is left to the base filter.
bool IdleSignOutController::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        noteInput();
        break;
    default:
        break;
    }
    return Controller::eventFilter(watched, event);
}

void IdleSignOutController::noteInput() {
    // Clicks on the dialog itself must not arm another wait while the count runs.
    if (isAsking())
        return;
    m_idle.start();
}

bool IdleSignOutController::signedInScreenShows() const {
    const QString page = navigator()->currentPageName();
    // No page, a sign-in route, the offline screens and the update screen all count as nobody
    // signed in.
    return !page.isEmpty() && !Routes::signInRoutes.contains(page) && page != Routes::offline &&
           page != Routes::offlineRead && page != Routes::update;
}

void IdleSignOutController::idle() {
    emit idleReached();
    // Nobody is signed in: nothing to protect, the wait starts again.
    if (!signedInScreenShows()) {
        m_idle.start();
        return;
    }
    // With the default of 60 the dialog opens showing 60, then 59 a second later.
    m_secondsLeft = m_countdown;
    emit secondsLeftChanged();
    navigator()->openDialog(Routes::idleSignOutDialog, {}, false);
    m_tick.start();
}

void IdleSignOutController::tick() {
    // A tick that arrives after stay() has set zero does nothing.
    if (m_secondsLeft <= 0)
        return;
    --m_secondsLeft;
    emit secondsLeftChanged();
    // From 1 the count reaches 0 here: the timer stops, the dialog closes and the sign-out starts.
    if (m_secondsLeft > 0)
        return;
    m_tick.stop();
    // Only the dialog is closed, never a screen that came over it.
    if (navigator()->currentName() == Routes::idleSignOutDialog)
        navigator()->back();
    start(session()->signOut());
    // The wait starts again; after the sign-out it fires on a sign-in screen and simply restarts.
    m_idle.start();
}

void IdleSignOutController::stay() {
    m_tick.stop();
    // Zero ends isAsking, so input counts again.
    m_secondsLeft = 0;
    emit secondsLeftChanged();
    if (navigator()->currentName() == Routes::idleSignOutDialog)
        navigator()->back();
    m_idle.start();
}

QString IdleSignOutController::countdownText() const {
    // With 5 seconds left the text ends "dalam 5 detik."
    return u"Tidak ada kegiatan di komputer ini. Anda akan keluar otomatis dalam "_s +
           QString::number(m_secondsLeft) + u" detik."_s;
}
