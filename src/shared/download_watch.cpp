#include "shared/download_watch.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

struct DownloadWatch::State {
    DownloadBounds bounds;
    CancelToken token;
    Stop stop = Stop::None;
    // Timers and queued calls live with it, so nothing fires after the watch is gone.
    QObject context;
    QTimer deadline;

    // The transfer is cancelled from the event loop, never from inside the client's own report
    // of a chunk: the client's frame must not end under its feet.
    void end(Stop why) {
        if (stop != Stop::None || token.isCancelled())
            return;
        stop = why;
        CancelToken t = token;
        QMetaObject::invokeMethod(
            &context, [t]() mutable { t.cancel(); }, Qt::QueuedConnection);
    }
};

DownloadWatch::DownloadWatch(DownloadBounds bounds, std::optional<CancelToken> outer)
    : m_state(std::make_shared<State>()) {
    m_state->bounds = bounds;
    if (outer) {
        if (outer->isCancelled())
            m_state->token.cancel();
        CancelToken inner = m_state->token;
        QObject::connect(outer->signal(), &CancelSignal::cancelled, &m_state->context,
                         [inner]() mutable { inner.cancel(); });
    }
    if (bounds.deadline.count() > 0) {
        State *state = m_state.get();
        m_state->deadline.setSingleShot(true);
        QObject::connect(&m_state->deadline, &QTimer::timeout, &m_state->context,
                         [state] { state->end(Stop::TooSlow); });
        m_state->deadline.start(bounds.deadline);
    }
}

DownloadWatch::~DownloadWatch() = default;

CancelToken DownloadWatch::token() const {
    return m_state->token;
}

ProgressCallback DownloadWatch::progress(ProgressCallback inner) const {
    // The client may keep the callback a little longer than the watch lives.
    std::weak_ptr<State> weak = m_state;
    return [weak, inner = std::move(inner)](qint64 received, qint64 total) {
        if (const auto state = weak.lock()) {
            const qint64 max = state->bounds.maxBytes;
            if (max > 0 && (received > max || total > max)) {
                state->end(Stop::TooLarge);
                return;
            }
        }
        if (inner)
            inner(received, total);
    };
}

DownloadWatch::Stop DownloadWatch::stop() const {
    return m_state->stop;
}
