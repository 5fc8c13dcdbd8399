#pragma once

#include "sql/db_result.h"
#include "sql/sql_date_time.h"

#include <QString>

#include <optional>

namespace sqlite {
class Database;
}

// Reading reports waiting to reach the service, oldest first. A report is filed under the member
// who read, so that only that member's sign-in ever sends it.
inline const QString kLaporanAntrianTable = QStringLiteral("laporan_antrian");

struct QueuedReport {
    qint64 id = 0; // given by SQLite; the order the reports were made in
    QString idUser;
    QString idBuku;
    qint64 detik = 0;
    int halaman = 0;
    SqlDateTime waktu; // when the page was left, device local time
    int attempts = 0;  // sends begun; a report whose send never got an answer may be sent again
};

// The table, when the file does not have it yet.
DbResult<void> createLaporanAntrianTable(sqlite::Database &database);

// The id of the queued report.
DbResult<qint64> insertLaporanSQLite(const QueuedReport &report);
// The member's oldest report, or nothing when none waits.
DbResult<std::optional<QueuedReport>> getOldestLaporanSQLite(const QString &idUser);
// How many of the member's reports wait.
DbResult<int> countLaporanSQLite(const QString &idUser);
// A send of the report begins.
DbResult<int> countAttemptLaporanSQLite(qint64 id);
// The report leaves the queue; how many rows went (0 when it had already gone).
DbResult<int> deleteLaporanSQLite(qint64 id);
// Every report of the member leaves the queue; how many went.
DbResult<int> deleteLaporanOfUserSQLite(const QString &idUser);
// Keeps the newest `capacity` reports of the whole queue; how many older ones went.
DbResult<int> trimLaporanSQLite(int capacity);
