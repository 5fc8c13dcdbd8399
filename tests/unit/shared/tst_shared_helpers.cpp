/*
 * Table-driven QtTest cases for the shared helpers that screens call: layout breakpoints and
 * book-grid columns, card text with its fallbacks, day comparison, URL hand-off and public asset
 * URLs. Most slots pair a _data function with a body that reads each row back through QFETCH by
 * column name and type. Slots run in declaration order in one process and share global state: the
 * process time zone, the opener behind Links::launchUrl, and the API root that both publicAsset
 * slots change.
 */
#include "api/api_path.h"
#include "config/settings.h"
#include "shared/card_text.h"
#include "shared/date_utils.h"
#include "shared/launch_url.h"
#include "shared/responsive_helper.h"
#include "shared/shared_utils.h"
#include "shell/api_shell.h"

#include <QTimeZone>

#include <QtTest>
#include <ctime>

using namespace Qt::StringLiterals;

class TestSharedHelpers : public QObject {
    Q_OBJECT

private slots:
    // A fixed local zone, so that the cases in other zones fall on other local days.
    void initTestCase() {
        qputenv("TZ", "Asia/Jakarta");
        // tzset makes the C runtime reread TZ, so every Qt::LocalTime below is a UTC+7 time
        // whatever the machine's own zone is.
        tzset();
    }

    // Below 600 is mobile (599.5 included), 600 to 1199 is tablet, and 1200 and up is desktop.
    // Padding steps through 16, 20 and 24, and the content width follows the window on mobile but
    // is capped at 800 on tablet and 1200 on desktop.
    void breakpoints_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("maxContent");
        QTest::addColumn<int>("columns");
        QTest::newRow("0") << 0.0 << u"mobile"_s << 16.0 << 0.0 << 2;
        QTest::newRow("360") << 360.0 << u"mobile"_s << 16.0 << 360.0 << 2;
        QTest::newRow("599") << 599.0 << u"mobile"_s << 16.0 << 599.0 << 2;
        QTest::newRow("599.5") << 599.5 << u"mobile"_s << 16.0 << 599.5 << 2;
        QTest::newRow("600") << 600.0 << u"tablet"_s << 20.0 << 800.0 << 3;
        QTest::newRow("1199") << 1199.0 << u"tablet"_s << 20.0 << 800.0 << 3;
        QTest::newRow("1200") << 1200.0 << u"desktop"_s << 24.0 << 1200.0 << 5;
        QTest::newRow("2560") << 2560.0 << u"desktop"_s << 24.0 << 1200.0 << 5;
    }
    void breakpoints() {
        QFETCH(double, width);
        QFETCH(QString, kind);
        QFETCH(double, padding);
        QFETCH(double, maxContent);
        QFETCH(int, columns);
        const auto *r = ResponsiveHelper::instance();
        using Kind = ResponsiveHelper::Kind;
        const Kind expected = kind == u"desktop"  ? Kind::Desktop
                              : kind == u"tablet" ? Kind::Tablet
                                                  : Kind::Mobile;
        QVERIFY(ResponsiveHelper::kindOf(width) == expected);
        QCOMPARE(r->getHorizontalPadding(width), padding);
        QCOMPARE(r->getMaxContentWidth(width), maxContent);
        // The three values are passed in desktop, mobile, tablet order, so 5, 2, 3 expects 5
        // columns on desktop, 3 on tablet and 2 on mobile; responsive takes its values in the same
        // order.
        QCOMPARE(r->getCrossAxisCount(width, 5, 2, 3), columns);
        QCOMPARE(r->responsive(width, 1.5, 0.5, 1.0),
                 kind == u"desktop" ? 1.5 : (kind == u"tablet" ? 1.0 : 0.5));
    }

    // Book cards keep a readable width: a wide window shows more of them, not bigger ones.
    void bookColumns_data() {
        // The rows fit n cards of 170 with 16 between them when n*170 + (n-1)*16 <= available:
        // 1100 holds exactly six and 1099 only five. 200 holds just one card yet still expects
        // two, so the count never goes below two.
        QTest::addColumn<double>("available");
        QTest::addColumn<int>("columns");
        QTest::newRow("phone, 368") << 368.0 << 2;
        QTest::newRow("narrower than two cards") << 200.0 << 2;
        QTest::newRow("tablet, 760") << 760.0 << 4;
        QTest::newRow("desktop, 1152") << 1152.0 << 6;
        QTest::newRow("exactly six with their gaps") << 6 * 170.0 + 5 * 16 << 6;
        QTest::newRow("one pixel short of six") << 6 * 170.0 + 5 * 16 - 1 << 5;
    }
    void bookColumns() {
        QFETCH(double, available);
        QFETCH(int, columns);
        QCOMPARE(ResponsiveHelper::instance()->bookColumns(available, 170, 16), columns);
    }

    // Empty and whitespace-only parts are dropped before joining, so the separator appears only
    // between shown parts; when nothing is left the result equals an empty string.
    void joined_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("all shown")
            << QStringList{u"Ani"_s, u"Belum Selesai"_s} << u"Ani, Belum Selesai"_s;
        QTest::newRow("empty and blank left out")
            << QStringList{u""_s, u"Ani"_s, u"  "_s, u"Hal - 6 / 500"_s} << u"Ani, Hal - 6 / 500"_s;
        QTest::newRow("nothing") << QStringList{u""_s} << QString();
    }
    void joined() {
        QFETCH(QStringList, parts);
        QFETCH(QString, sentence);
        QCOMPARE(CardText::joined(parts, u", "_s), sentence);
    }

    void isToday_data() {
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("expected");
        const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0), Qt::LocalTime);
        const QDateTime early(QDate(2026, 12, 16), QTime(0, 30), Qt::LocalTime);
        QTest::newRow("now") << std::optional(noon) << noon << true;
        QTest::newRow("today at midnight")
            << std::optional(QDateTime(QDate(2026, 12, 16), QTime(0, 0), Qt::LocalTime)) << noon
            << true;
        QTest::newRow("today 23:59")
            << std::optional(QDateTime(QDate(2026, 12, 16), QTime(23, 59), Qt::LocalTime)) << early
            << true;
        QTest::newRow("yesterday 23:59")
            << std::optional(QDateTime(QDate(2026, 12, 15), QTime(23, 59), Qt::LocalTime)) << early
            << false;
        QTest::newRow("tomorrow 00:00")
            << std::optional(QDateTime(QDate(2026, 12, 17), QTime(0, 0), Qt::LocalTime)) << noon
            << false;
        QTest::newRow("same day a year ago")
            << std::optional(QDateTime(QDate(2025, 12, 16), QTime(12, 0), Qt::LocalTime)) << noon
            << false;
        QTest::newRow("absent") << std::optional<QDateTime>() << noon << false;
        QTest::newRow("invalid") << std::optional(QDateTime()) << noon << false;
        // The day is read in the date's own zone, not after conversion to the local one.
        const QTimeZone kiritimati(QByteArrayLiteral("Pacific/Kiritimati")); // UTC+14
        const QTimeZone honolulu(QByteArrayLiteral("Pacific/Honolulu"));     // UTC-10
        // In UTC+7, 05:00 on Kiritimati's 16th is 22:00 on the local 15th, and 01:00 on its 17th
        // is 18:00 on the local 16th, so these rows expect the opposite of a local-day comparison.
        QTest::newRow("UTC+14, early on its 16th")
            << std::optional(QDateTime(QDate(2026, 12, 16), QTime(5, 0), kiritimati)) << noon
            << true;
        QTest::newRow("UTC+14, early on its 17th")
            << std::optional(QDateTime(QDate(2026, 12, 17), QTime(1, 0), kiritimati)) << noon
            << false;
        // Likewise 20:00 on Honolulu's 15th is 13:00 on the local 16th, and 22:00 on its 16th is
        // 15:00 on the local 17th.
        QTest::newRow("UTC-10, late on its 15th")
            << std::optional(QDateTime(QDate(2026, 12, 15), QTime(20, 0), honolulu)) << noon
            << false;
        QTest::newRow("UTC-10, late on its 16th")
            << std::optional(QDateTime(QDate(2026, 12, 16), QTime(22, 0), honolulu)) << noon
            << true;
        QTest::newRow("UTC, next day")
            << std::optional(QDateTime(QDate(2026, 12, 17), QTime(1, 0), QTimeZone::utc())) << noon
            << false;
    }
    void isToday() {
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QDateTime, now);
        QFETCH(bool, expected);
        QCOMPARE(DateUtils::isToday(date, now), expected);
    }

    // This QVariant overload has no now argument, so it is checked against the live clock; an
    // empty QVariant and one holding nullptr both give false.
    void isTodayForQml() {
        QVERIFY(Utils::isToday(QDateTime::currentDateTime()));
        QVERIFY(!Utils::isToday(QDateTime::currentDateTime().addDays(-1)));
        QVERIFY(!Utils::isToday(QVariant()));
        QVERIFY(!Utils::isToday(QVariant::fromValue(nullptr)));
    }

    // Every result begins with a space. A whole number above zero prints without its sign or
    // leading zeros, zero and negatives print Gratis, and anything that is not a plain whole
    // number prints a dash.
    void priceText_data() {
        QTest::addColumn<QString>("harga");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << u"0"_s << u" Gratis"_s;
        QTest::newRow("15") << u"15"_s << u" 15"_s;
        QTest::newRow("1") << u"1"_s << u" 1"_s;
        QTest::newRow("leading zero") << u"015"_s << u" 15"_s;
        QTest::newRow("plus sign") << u"+7"_s << u" 7"_s;
        QTest::newRow("negative") << u"-5"_s << u" Gratis"_s;
        QTest::newRow("blanks around") << u" 20 "_s << u" 20"_s;
        QTest::newRow("big") << u"9000000000"_s << u" 9000000000"_s;
        QTest::newRow("empty") << u""_s << u" -"_s;
        QTest::newRow("absent") << QString() << u" -"_s;
        QTest::newRow("word") << u"abc"_s << u" -"_s;
        QTest::newRow("decimal") << u"1.5"_s << u" -"_s;
        QTest::newRow("hex") << u"0x10"_s << u" -"_s;
        QTest::newRow("sign only") << u"-"_s << u" -"_s;
        // 9000000000 is past the 32-bit limit of 2147483647 and still prints, but these 20 digits
        // exceed the signed 64-bit limit of about 9.22e18, so the row falls back to the dash.
        QTest::newRow("too big") << u"99999999999999999999"_s << u" -"_s;
    }
    void priceText() {
        QFETCH(QString, harga);
        QFETCH(QString, expected);
        QCOMPARE(CardText::priceText(harga), expected);
    }

    // Any value with non-blank text is kept, the number 0 included; absent, null, empty and blank
    // values become a dash, and the copies and available texts wrap that same result.
    void dashDefault_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("copies");
        QTest::newRow("text") << QVariant(u"Tere Liye"_s) << u"Tere Liye"_s
                              << u"Copy: Tere Liye Buku"_s;
        QTest::newRow("number") << QVariant(3) << u"3"_s << u"Copy: 3 Buku"_s;
        QTest::newRow("zero") << QVariant(0) << u"0"_s << u"Copy: 0 Buku"_s;
        QTest::newRow("absent") << QVariant() << u"-"_s << u"Copy: - Buku"_s;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << u"-"_s << u"Copy: - Buku"_s;
        QTest::newRow("empty") << QVariant(u""_s) << u"-"_s << u"Copy: - Buku"_s;
        QTest::newRow("blank") << QVariant(u"  "_s) << u"-"_s << u"Copy: - Buku"_s;
    }
    void dashDefault() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QString, copies);
        QCOMPARE(CardText::orDash(value), text);
        QCOMPARE(CardText::copiesText(value), copies);
        QCOMPARE(CardText::availableText(value), u"Tersedia: "_s + text + u" Buku"_s);
    }

    // Only http and https URLs that have a host reach the opener, in any letter case and after
    // trimming; other schemes, text without a scheme and Windows paths are refused.
    void launchUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handedOn");
        QTest::newRow("https") << u"https://api.whatsapp.com/send?phone=62811&text=Halo"_s << true;
        QTest::newRow("http") << u"http://127.0.0.1:8787/unduh"_s << true;
        QTest::newRow("upper-case scheme") << u"HTTPS://example.org/"_s << true;
        QTest::newRow("blanks around") << u"  https://example.org/a  "_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("mailto") << u"mailto:a@b.c"_s << false;
        QTest::newRow("custom scheme") << u"whatsapp://send?phone=1"_s << false;
        QTest::newRow("no scheme") << u"example.org/page"_s << false;
        QTest::newRow("no host") << u"https:///path"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("windows path") << u"C:\\Windows\\system32\\calc.exe"_s << false;
        QTest::newRow("smb") << u"smb://server/share"_s << false;
    }
    void launchUrl() {
        QFETCH(QString, url);
        QFETCH(bool, handedOn);
        QList<QUrl> opened;
        // Replaces the platform opener with one that records each URL, so the test sees what would
        // have been opened without opening anything.
        Links::setOpener([&opened](const QUrl &u) {
            opened << u;
            return true;
        });
        if (!handedOn)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Refused to open"_s));
        QCOMPARE(Links::launchUrl(url), handedOn);
        QCOMPARE(opened.size(), handedOn ? 1 : 0);
        if (handedOn)
            QCOMPARE(opened.first(), QUrl(url.trimmed()));
        // Resets the opener so no later call reaches this lambda, whose captured list is destroyed
        // when the slot returns.
        Links::setOpener({});
    }

    void launchUrlReportsThePlatformsAnswer() {
        // An opener that reports failure makes launchUrl return false and log a warning, so the
        // result reflects the platform's answer and not only the scheme check.
        Links::setOpener([](const QUrl &) { return false; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"did not open"_s));
        QVERIFY(!Links::launchUrl(u"https://example.org/"_s));
        Links::setOpener({});
    }

    // Exactly one slash separates the root from asset/public/, whether or not the root ends with
    // one; an empty id still gives the path with its trailing slash.
    void publicAsset_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"http://127.0.0.1:8787"_s << u"ab12"_s
                               << u"http://127.0.0.1:8787/asset/public/ab12"_s;
        QTest::newRow("root with slash") << u"https://api.example.id/v1/"_s << u"x"_s
                                         << u"https://api.example.id/v1/asset/public/x"_s;
        QTest::newRow("empty id") << u"https://h"_s << u""_s << u"https://h/asset/public/"_s;
    }
    void publicAsset() {
        QFETCH(QString, root);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        APIPath::setBaseUrl(root);
        QCOMPARE(APIPath::publicAsset(id), expected);
    }

    void publicAssetUsesTheConfiguredRoot() {
        // Only apiUrl is changed on a copy of the current values before it is written back. The
        // check relies on connectSettings applying the stored root, which replaces the one left
        // behind by publicAsset.
        Settings::Values v = Settings::instance()->values();
        v.apiUrl = u"https://perpus.example.id/api"_s;
        Settings::instance()->setValues(v);
        ApiShell::connectSettings(Settings::instance());
        QCOMPARE(Utils::publicAssetUrl(u"c0ver"_s),
                 QUrl(u"https://perpus.example.id/api/asset/public/c0ver"_s));
        // Unlike APIPath::publicAsset, this wrapper gives an empty URL for an empty id rather than
        // a bare asset/public/ path.
        QVERIFY(Utils::publicAssetUrl(u""_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSharedHelpers)

#include "tst_shared_helpers.moc"
