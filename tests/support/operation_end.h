#pragma once

#include "shell/guarded.h"

#include <qcoro/qcorotask.h>

// Waits for an operation whose owner may go while it waits. QCoro::waitFor never returns from an
// operation that ends with OwnerGone, so tests that take the owner away wait through this one.
// True when the operation ended because its owner was gone.
template <typename T> bool endedWithItsOwner(QCoro::Task<T> task) {
    bool gone = false;
    QCoro::waitFor([](QCoro::Task<T> running, bool *ended) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const OwnerGone &) {
            *ended = true;
        }
    }(std::move(task), &gone));
    return gone;
}
