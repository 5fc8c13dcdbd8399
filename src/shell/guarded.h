#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <type_traits>
#include <utility>

// The object an operation works for was destroyed while the operation waited (the member left
// the screen, the registry disposed of its controller). guarded() throws it into the operation
// at the end of the wait, so the operation unwinds without touching the dead object; start()
// ends it there quietly.
struct OwnerGone {};

// Waits for `task`, then goes on only when `owner` still exists; otherwise the awaiting
// operation ends (OwnerGone). One guard for every wait of an operation, instead of a check of
// its own after each one.
template <typename T> QCoro::Task<T> guarded(QPointer<QObject> owner, QCoro::Task<T> task) {
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        if (!owner)
            throw OwnerGone{};
    } else {
        T value = co_await std::move(task);
        if (!owner)
            throw OwnerGone{};
        co_return value;
    }
}

// Runs an operation without waiting for it: the task runs on by itself until its end and frees
// itself then; an operation whose owner went away (OwnerGone) just ends. Tests await the
// operation itself instead.
template <typename T> void startOperation(QCoro::Task<T> &&task) {
    [](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const OwnerGone &) {
        }
    }(std::move(task));
}
