#pragma once

#include <QObject>

#include <memory>

// Lets a caller abandon requests, typically a search that a newer one replaces: cancel the old
// token and make a new one. Copies share one state, so a copy handed to the client is cancelled
// with the original. A cancelled request ends as connectionError, also when it had not started.
class CancelSignal : public QObject {
    Q_OBJECT
signals:
    void cancelled();
};

class CancelToken {
public:
    CancelToken() : m_state(std::make_shared<State>()) {}

    void cancel() {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        emit m_state->signal.cancelled();
    }
    [[nodiscard]] bool isCancelled() const { return m_state->cancelled; }
    // Emits cancelled() once, on the first cancel().
    [[nodiscard]] CancelSignal *signal() const { return &m_state->signal; }

private:
    struct State {
        bool cancelled = false;
        CancelSignal signal;
    };
    std::shared_ptr<State> m_state;
};
