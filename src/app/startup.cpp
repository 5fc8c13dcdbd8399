/*
 * Checks at start-up that the SQLite engine can open a database, and turns any failure into a
 * report. prepareDatabaseEngine runs the probe it is given, which is probeSqliteEngine by default.
 * On success it logs under lcStartup and returns an empty string. On failure it catches the
 * exception, appends a stack trace, logs the text as a warning and returns it.
 */
#include "app/startup.h"
#include "app/startup_log.h"

#include <QLoggingCategory>
#include <QStringList>

#include <sqlite3.h>

#include <exception>
#include <stdexcept>

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

Q_LOGGING_CATEGORY(lcStartup, "toravi.startup")

void Startup::probeSqliteEngine() {
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a handle that carries a detailed message; without a
        // handle only the generic text of the result code is left.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // The handle is closed on failure too, and closing a null handle is harmless in SQLite.
        sqlite3_close(db);
        throw std::runtime_error("SQLite could not open an in-memory database: " + message);
    }
    sqlite3_close(db);
}

QString Startup::currentStackTrace() {
#if defined(__GLIBC__)
    void *frames[64];
    // At most 64 frames are captured; deeper callers are dropped.
    const int n = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, n);
    QStringList lines;
    // If backtrace_symbols fails, each frame is still listed, with "?" in place of its symbol.
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("#%1 %2").arg(i).arg(symbols ? QString::fromLocal8Bit(symbols[i])
                                                             : QStringLiteral("?"));
    free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return QStringLiteral("(no stack trace on this platform)");
#endif
}

QString Startup::prepareDatabaseEngine(const std::function<void()> &probe) {
    QString what;
    try {
        probe();
        qCInfo(lcStartup) << "SQLite engine ready";
        return {};
    } catch (const std::exception &e) {
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
        what = QStringLiteral("unknown error");
    }
    // The trace is taken here, after the handler has ended, so it shows the path to
    // prepareDatabaseEngine rather than the point where the probe threw.
    const QString text = QStringLiteral("Failed to initialize the database engine: ") + what +
                         QStringLiteral("\n\nStack trace: ") + currentStackTrace();
    qCWarning(lcStartup).noquote() << text;
    return text;
}
