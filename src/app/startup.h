#pragma once

#include <QString>

#include <functional>

namespace Startup {

// Proves the SQLite engine by opening and closing an in-memory database; throws on failure.
void probeSqliteEngine();

// Runs the probe in a guarded block. Returns the start-up error text (absent on success): a
// fixed prefix, the exception text, an empty line, "Stack trace: " and the trace at the catch.
QString prepareDatabaseEngine(const std::function<void()> &probe = probeSqliteEngine);

// A readable stack trace of the calling thread.
QString currentStackTrace();

} // namespace Startup
