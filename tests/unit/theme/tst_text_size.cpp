/*
 * Checks that choosing a text size percentage rescales the shared text styles, stores the choice
 * under the ukuranTeks preference and signals once per real change. It also checks that sizes not
 * offered are refused, that the stored value is applied at start, and that a failed save is
 * reported. Each test starts from a freshly reset preference store and 100 %, so no row sees
 * another row's stored value or scale.
 */
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "temp_preferences.h"
#include "theme/app_text_style.h"
#include "theme/text_size.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// "Ukuran Teks": every named text style follows the size chosen, and this computer keeps it.
class TestTextSize : public QObject {
    Q_OBJECT

    TempPreferences prefs;

    // Blocks on the asynchronous read so a test can compare the stored string directly with an
    // expected optional.
    static std::optional<QString> stored() {
        return QCoro::waitFor(SharedPreferencesManager::readPref<QString>(PrefKey::ukuranTeks));
    }

private slots:
    // Runs before every test function and every data row; both resets are needed because choose
    // changes the in-memory percent and the stored preference together.
    void init() {
        prefs.reset();
        AppTextStyle::setPercent(100);
    }

    // The expected pixel sizes treat halves as rounding up: at 125 %, 10 × 1.25 = 12.5 is expected
    // as 13 and 14 × 1.25 = 17.5 as 18, while 24 × 1.25 = 30 is exact.
    void everyStyleFollowsTheSize_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("ts10");
        QTest::addColumn<int>("ts14");
        QTest::addColumn<int>("ts24");
        QTest::newRow("100 %") << 100 << 10 << 14 << 24;
        QTest::newRow("125 %") << 125 << 13 << 18 << 30;
        QTest::newRow("150 %") << 150 << 15 << 21 << 36;
    }
    void everyStyleFollowsTheSize() {
        QFETCH(int, percent);
        QFETCH(int, ts10);
        QFETCH(int, ts14);
        QFETCH(int, ts24);
        QVERIFY(QCoro::waitFor(TextSize::choose(percent)));
        QCOMPARE(AppTextStyle::percent(), percent);
        QCOMPARE(AppTextStyle::ts10Reg().pixelSize(), ts10);
        QCOMPARE(AppTextStyle::ts14Bold().pixelSize(), ts14);
        QCOMPARE(AppTextStyle::ts24Bold().pixelSize(), ts24);
        // The choice is expected to be kept as the decimal text of the percent, for example "150".
        QCOMPARE(stored(), std::optional<QString>(QString::number(percent)));
    }

    void theScreensAreToldOnceAChange() {
        QSignalSpy changed(AppTextStyle::instance(), &AppTextStyle::scaleChanged);
        QVERIFY(QCoro::waitFor(TextSize::choose(150)));
        // Choosing the value already in force must not emit again, so two identical calls leave
        // the spy at one emission.
        QVERIFY(QCoro::waitFor(TextSize::choose(150)));
        QCOMPARE(changed.size(), 1);
    }

    void aSizeNotOfferedChangesNothing() {
        QVERIFY(QCoro::waitFor(TextSize::choose(125)));
        // 130 is not one of the offered sizes, so choose returns false and neither the percent nor
        // the stored "125" may change.
        QVERIFY(!QCoro::waitFor(TextSize::choose(130)));
        QCOMPARE(AppTextStyle::percent(), 125);
        QCOMPARE(stored(), std::optional<QString>(u"125"_s));
    }

    // The next start applies what this computer keeps; a value nobody offered means 100 %.
    void theStoredSizeIsAppliedAtStart_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("percent");
        QTest::newRow("none") << QString() << 100;
        QTest::newRow("125") << u"125"_s << 125;
        QTest::newRow("150") << u"150"_s << 150;
        QTest::newRow("edited by hand") << u"90"_s << 100;
        QTest::newRow("not a number") << u"besar"_s << 100;
    }
    void theStoredSizeIsAppliedAtStart() {
        QFETCH(QString, kept);
        QFETCH(int, percent);
        // A null kept value means nothing is written, so applyStored finds no stored size.
        if (!kept.isNull())
            QVERIFY(QCoro::waitFor(SharedPreferencesManager::writePref(PrefKey::ukuranTeks, kept)));
        // Starting from 150 rather than the 100 set by init means a fallback to 100 shows up as a
        // real change.
        AppTextStyle::setPercent(150);
        QCoro::waitFor(TextSize::applyStored());
        QCOMPARE(AppTextStyle::percent(), percent);
    }

    // A disk that cannot keep it: the size applies for now, and the caller learns it is not kept.
    void aSizeThatCannotBeKeptIsSaid() {
        QVERIFY(QCoro::waitFor(TextSize::choose(125)));
        // While blocked is alive the write is expected to fail, so choose reports false even
        // though 150 is already in force.
        StoreThatCannotBeSaved blocked;
        QVERIFY(!QCoro::waitFor(TextSize::choose(150)));
        QCOMPARE(AppTextStyle::percent(), 150);
    }
};

// The moc include is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestTextSize)
#include "tst_text_size.moc"
