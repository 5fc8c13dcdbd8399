/*
 * Diverts Qt log messages of one category into the one live capture, found through a file-local
 * pointer. The constructor installs the handler and the destructor restores the previous one, and
 * only one capture may exist at a time (asserted).
 */
#include "log_capture.h"

namespace {
LogCapture *g_active = nullptr;
}

LogCapture::LogCapture(QByteArray category)
    : m_category(std::move(category)) {
    Q_ASSERT(!g_active);
    g_active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    LogCapture *self = g_active;
    if (self && context.category && self->m_category == context.category) {
        self->m_lines.append(message);
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            self->m_warnings.append(message);
        // Fatal messages are recorded and still passed on to the previous handler.
        if (type != QtFatalMsg)
            return;
    }
    if (self && self->m_previous)
        self->m_previous(type, context, message);
}
