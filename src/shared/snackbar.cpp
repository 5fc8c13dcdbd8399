/*
 * Runs the single snack bar as a small state machine. present() puts the next content up and
 * starts the five-second hide timer. close() hides it and starts the slide-out timer, and when
 * that timer ends, content still pending is presented. show() only stores the next content, so a
 * burst of calls shows the last one once the visible bar has slid out.
 */
#include "shared/snackbar.h"

#include <QCoreApplication>
#include <QQmlEngine>

Snackbar *Snackbar::instance() {
    static Snackbar *s = new Snackbar(QCoreApplication::instance());
    return s;
}

Snackbar *Snackbar::create(QQmlEngine *, QJSEngine *) {
    auto *s = instance();
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

Snackbar::Snackbar(QObject *parent)
    : QObject(parent) {
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShowMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &Snackbar::close);
    m_slideOutTimer.setSingleShot(true);
    m_slideOutTimer.setInterval(kSlideMs);
    connect(&m_slideOutTimer, &QTimer::timeout, this, [this] {
        if (m_pending)
            present();
    });
}

void Snackbar::show(const QColor &backgroundColor, const QString &message, const QString &title) {
    m_nextColor = backgroundColor;
    m_nextMessage = message;
    m_nextTitle = title;
    m_pending = true;
    // This also applies while the bar slides out, so it never reappears before the kSlideMs slide
    // is over.
    if (m_visible || m_slideOutTimer.isActive()) {
        close(); // the new one appears once the old one has slid out
        return;
    }
    present();
}

void Snackbar::present() {
    m_pending = false;
    m_color = m_nextColor;
    m_message = m_nextMessage;
    m_title = m_nextTitle;
    // Counted before the change signals, so a listener already sees the new count.
    ++m_shown;
    emit contentChanged();
    m_visible = true;
    emit visibleChanged();
    m_hideTimer.start();
}

void Snackbar::close() {
    m_hideTimer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    emit visibleChanged();
    m_slideOutTimer.start();
}

void Snackbar::failure(const QString &message, const QString &title) {
    show(QColor(0xF4, 0x43, 0x36), message, title);
}

void Snackbar::success(const QString &message, const QString &title) {
    show(QColor(0x4C, 0xAF, 0x50), message, title);
}
