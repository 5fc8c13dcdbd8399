/*
 * Names of the local database file and of its version 1 tables.
 */
#pragma once

#include <QString>

struct SQLTable {
    QString buku = QStringLiteral("buku");
    QString bukuHalamanBintang = QStringLiteral("buku_halaman_bintang");
    QString notifikasi = QStringLiteral("notifikasi");
};

struct SQLConstants {
    QString dbName = QStringLiteral("toravi.db");
    SQLTable tables;
};
