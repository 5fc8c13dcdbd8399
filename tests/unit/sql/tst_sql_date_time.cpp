/*
 * Checks that SqlDateTime writes each value as exactly one text form and reads that text back to
 * an equal value with the same time spec, both directly and through an `expired` column of a
 * stored `buku` row. It also checks that other spellings of a date and time are accepted and
 * rewritten in the standard form, and that malformed text gives an empty optional. Each test
 * function takes its cases from the `_data` function of the same name.
 */
#include "log_capture.h"
#include "scoped_database_home.h"
#include "sql/books/buku_sqlite.h"
#include "sql/sql_date_time.h"
#include "sql/sql_helper.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Registering the type lets QTest::addColumn and QFETCH carry SqlDateTime values through the data
// table.
Q_DECLARE_METATYPE(SqlDateTime)

class TestSqlDateTime : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<SqlDateTime>("value");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 5, 1);
        const QTime time(13, 45, 10, 123);
        QTest::newRow("device time")
            << SqlDateTime(QDateTime(day, time)) << u"2024-05-01T13:45:10.123"_s;
        QTest::newRow("device time, whole second")
            << SqlDateTime(QDateTime(day, QTime(13, 45, 10))) << u"2024-05-01T13:45:10.000"_s;
        // The second constructor argument adds microseconds below the millisecond time. Here 123
        // ms plus 456 is written as .123456. The later 7 is zero-padded to .123007, while a value
        // without it keeps three digits.
        QTest::newRow("device time, microseconds")
            << SqlDateTime(QDateTime(day, time), 456) << u"2024-05-01T13:45:10.123456"_s;
        QTest::newRow("server UTC")
            << SqlDateTime(QDateTime(day, time, Qt::UTC)) << u"2024-05-01T13:45:10.123Z"_s;
        QTest::newRow("server UTC, microseconds")
            << SqlDateTime(QDateTime(day, time, Qt::UTC), 7) << u"2024-05-01T13:45:10.123007Z"_s;
        // Offsets are given in seconds. 7 * 3600 = 25200 is written +07:00, and -(3 * 3600 + 1800)
        // = -12600 is written -03:30.
        QTest::newRow("server offset east")
            << SqlDateTime(QDateTime(day, time, Qt::OffsetFromUTC, 7 * 3600))
            << u"2024-05-01T13:45:10.123+07:00"_s;
        QTest::newRow("server offset west, half hour")
            << SqlDateTime(QDateTime(day, time, Qt::OffsetFromUTC, -(3 * 3600 + 1800)))
            << u"2024-05-01T13:45:10.123-03:30"_s;
    }
    void roundTrip() {
        QFETCH(SqlDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(value.toText(), text);
        const auto back = SqlDateTime::fromText(text);
        QVERIFY(back.has_value());
        QVERIFY(*back == value);
        // The time spec is compared on its own, so that a device-time value and a UTC or offset
        // value reading back as one another is caught.
        QCOMPARE(back->dateTime.timeSpec(), value.dateTime.timeSpec());

        // And through a stored row: the column holds exactly this text and reads back the same.
        ScopedDatabaseHome home;
        // Capturing the "toravi.db" messages lets the last check require that storing and reading
        // the row logged no warning.
        LogCapture log("toravi.db");
        ModelBukuSql row;
        row.idBuku = u"b"_s;
        row.idUser = u"u"_s;
        row.expired = value;
        QVERIFY(insertBukuSQLite(row).ok());
        // Reads the raw table through the helper rather than through the model, so the check sees
        // the text actually kept in the column.
        auto stored = sqlHelper().read({.table = u"buku"_s});
        QCOMPARE(stored->first().value(u"expired"_s), QVariant(text));
        QVERIFY(getOneBukuSQLite(u"b"_s, u"u"_s)->value().expired == value);
        QCOMPARE(log.warnings(), QStringList());
    }

    void readsOtherForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written"); // how it is written back
        QTest::newRow("space separator, no fraction")
            << u"2024-05-01 13:45:10"_s << u"2024-05-01T13:45:10.000"_s;
        // Digits beyond microseconds are cut, not rounded: 1234567 is kept as 123456.
        QTest::newRow("seven fraction digits")
            << u"2024-05-01T13:45:10.1234567Z"_s << u"2024-05-01T13:45:10.123456Z"_s;
        // A single fraction digit is tenths: .5 becomes 500 ms, written .500.
        QTest::newRow("one fraction digit")
            << u"2024-05-01T13:45:10.5"_s << u"2024-05-01T13:45:10.500"_s;
        // The basic offset +0700 is accepted on reading but is always written in the extended form
        // +07:00.
        QTest::newRow("basic offset")
            << u"2024-05-01T13:45:10+0700"_s << u"2024-05-01T13:45:10.000+07:00"_s;
        QTest::newRow("no seconds") << u"2024-05-01T13:45Z"_s << u"2024-05-01T13:45:00.000Z"_s;
        QTest::newRow("date only") << u"2024-05-01"_s << u"2024-05-01T00:00:00.000"_s;
    }
    void readsOtherForms() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto value = SqlDateTime::fromText(text);
        QVERIFY(value.has_value());
        QCOMPARE(value->toText(), written);
    }

    void rejects_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("words") << u"next week"_s;
        QTest::newRow("month 13") << u"2024-13-01T00:00:00"_s;
        QTest::newRow("hour 25") << u"2024-05-01T25:00:00"_s;
        QTest::newRow("offset 25 hours") << u"2024-05-01T13:45:10+25:00"_s;
        QTest::newRow("trailing junk") << u"2024-05-01T13:45:10.123Zjunk"_s;
        // A date without hyphens is refused, even though an offset without a colon is read.
        QTest::newRow("basic date") << u"20240501T134510"_s;
    }
    void rejects() {
        QFETCH(QString, text);
        QVERIFY(!SqlDateTime::fromText(text).has_value());
    }
};

QTEST_GUILESS_MAIN(TestSqlDateTime)
#include "tst_sql_date_time.moc"
