/*
 * Checks the snackbar's visibility timeline. A show stays up for Snackbar::kShowMs and then
 * closes. A show made while another is visible closes that one at once and appears after the
 * slide-out, so a burst of calls ends on the last.
 */
#include "shared/snackbar.h"

#include <QtTest>

class TestSnackbar : public QObject {
    Q_OBJECT

private slots:
    void showsForFiveSecondsThenCloses() {
        Snackbar bar(nullptr);
        QSignalSpy visible(&bar, &Snackbar::visibleChanged);
        bar.show(Qt::red, QStringLiteral("Terjadi kesalahan koneksi"));
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.message(), QStringLiteral("Terjadi kesalahan koneksi"));
        QCOMPARE(bar.title(), QString());
        // Two seconds of slack past the show time absorb timer and animation delays; the spy then
        // has seen one open and one close.
        QTRY_VERIFY_WITH_TIMEOUT(!bar.isVisible(), Snackbar::kShowMs + 2000);
        QCOMPARE(visible.count(), 2);
    }

    // The second call closes the first at once and shows its own after the slide-out.
    void aNewOneReplacesTheShowingOne() {
        Snackbar bar(nullptr);
        QList<bool> states;
        connect(&bar, &Snackbar::visibleChanged, this, [&] { states << bar.isVisible(); });
        bar.show(Qt::red, QStringLiteral("first"));
        bar.show(Qt::green, QStringLiteral("second"), QStringLiteral("Sukses"));
        QCOMPARE(states, (QList<bool>{true, false}));
        QCOMPARE(bar.message(), QStringLiteral("first")); // still sliding out
        QTRY_VERIFY(bar.isVisible());
        QCOMPARE(states, (QList<bool>{true, false, true}));
        QCOMPARE(bar.message(), QStringLiteral("second"));
        QCOMPARE(bar.title(), QStringLiteral("Sukses"));
        QCOMPARE(bar.color(), QColor(Qt::green));
        QCOMPARE(bar.shownCount(), 2);
    }

    void threeInARowShowTheLast() {
        Snackbar bar(nullptr);
        bar.show(Qt::red, QStringLiteral("a"));
        bar.show(Qt::red, QStringLiteral("b"));
        bar.show(Qt::red, QStringLiteral("c"));
        QTRY_VERIFY(bar.isVisible());
        QCOMPARE(bar.message(), QStringLiteral("c"));
        // Only a and c ever appear: b replaces a while a slides out, and c replaces b before b is
        // shown.
        QCOMPARE(bar.shownCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSnackbar)
#include "tst_snackbar.moc"
