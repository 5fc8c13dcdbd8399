// The notifications preview: which messages start unread, what a tap does to a message, and the
// question before marking them all read.
#include "controller_bed.h"
#include "presentation/notification/notifications_controller.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each test gets a fresh controller from init on a navigator already at the notifications route,
// and cleanup drops it before the bed's tearDown.
class TestNotificationList : public QObject, ControllerBed {
    Q_OBJECT

    std::unique_ptr<NotificationsController> controller;

    // Reads through the current controller, so it must not be called after cleanup has reset it.
    NotificationListModel *list() const { return controller->notifications(); }
    // Collects one boolean role for every row in order; for example, IsReadRole on the preview
    // gives false, true, false, … across 20 rows.
    QList<bool> flags(int role) const {
        QList<bool> out;
        for (int row = 0; row < list()->count(); ++row)
            out << list()->data(list()->index(row), role).toBool();
        return out;
    }

private slots:
    void init() {
        // The route is opened before the controller is made, so the dialog tests start with
        // notifications as the only page on the stack.
        navigate(Routes::notifications);
        controller = std::make_unique<NotificationsController>(nav.get());
    }
    void cleanup() {
        // The controller is reset before the bed's tearDown, so no test's controller outlives its
        // test.
        controller.reset();
        tearDown();
    }

    void previewHasTwentyMessagesUnreadAtEvenPositions() {
        // The tester checks the model's structure while the test runs and reports any fault as a
        // QtTest failure.
        QAbstractItemModelTester tester(list(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list()->count(), 20);
        QVERIFY(!list()->isLoading());
        const QList<bool> read = flags(NotificationListModel::IsReadRole);
        // Odd rows start read and even rows unread, so 10 of the 20 are unread.
        for (int i = 0; i < read.size(); ++i)
            QCOMPARE(read[i], i % 2 == 1);
        QCOMPARE(flags(NotificationListModel::IsExpandedRole), QList<bool>(20, false));
        const QModelIndex first = list()->index(0);
        QCOMPARE(first.data(NotificationListModel::TitleRole).toString(), u"Judul Notifikasi"_s);
        QCOMPARE(first.data(NotificationListModel::DateTextRole).toString(),
                 u"20 Desember 2023, 08:30 WIB"_s);
        // The body is this sentence five times over, with its double space kept.
        const QString sentence = u"Lorem Ipsum dolor sit amet ABCD Lorem Ipsum DOlor Sit Amet two "
                                 "lines of words  Lorem Ipsum DOlor Sit Amet"_s;
        QCOMPARE(first.data(NotificationListModel::BodyRole).toString(),
                 sentence + sentence + sentence + sentence + sentence);
    }

    // Taps on one message, and its states after them.
    void tapsExpandAndMarkRead_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("taps");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("expanded");
        // taps counts calls to tap on the given row; read and expanded are the states expected
        // afterwards.
        QTest::newRow("unread, untouched") << 0 << 0 << false << false;
        QTest::newRow("unread, one tap: open and read") << 0 << 1 << true << true;
        QTest::newRow("unread, two taps: folded and still read") << 2 << 2 << true << false;
        QTest::newRow("read, one tap") << 1 << 1 << true << true;
        // Expansion toggles on each tap while read only ever turns on, so three taps end open and
        // read.
        QTest::newRow("three taps") << 4 << 3 << true << true;
    }
    void tapsExpandAndMarkRead() {
        QFETCH(int, row);
        QFETCH(int, taps);
        QFETCH(bool, read);
        QFETCH(bool, expanded);
        QAbstractItemModelTester tester(list(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(list(), &QAbstractItemModel::dataChanged);
        for (int i = 0; i < taps; ++i)
            list()->tap(row);
        // Each tap must emit exactly one dataChanged, even a tap that leaves the read flag as it
        // was.
        QCOMPARE(changed.size(), taps);
        QCOMPARE(list()->index(row).data(NotificationListModel::IsReadRole).toBool(), read);
        QCOMPARE(list()->index(row).data(NotificationListModel::IsExpandedRole).toBool(), expanded);
        // The others stay as they came.
        for (int other = 0; other < list()->count(); ++other) {
            if (other == row)
                continue;
            // The other rows keep their starting read flag and stay folded, so a tap touches only
            // its own row.
            QCOMPARE(list()->isRead(other), other % 2 == 1);
            QVERIFY(!list()->isExpanded(other));
        }
    }

    void tapOutsideTheListChangesNothing() {
        QSignalSpy changed(list(), &QAbstractItemModel::dataChanged);
        // -1 and 20 lie just outside the 20 rows; neither may emit dataChanged.
        list()->tap(-1);
        list()->tap(20);
        QCOMPARE(changed.size(), 0);
    }

    void markAllAsksFirstThenMarksEveryMessageRead() {
        // Row 1 starts read, so this tap only expands it; the last check shows that marking all
        // read keeps the expansion.
        list()->tap(1); // expanded, and it stays so
        controller->showMarkAsReadDialog();
        // The question opens as its own route on top of the notifications screen.
        QCOMPARE(nav->names(), (QStringList{Routes::notifications, Routes::markAllReadDialog}));
        // Asking again while the question shows does not stack a second one.
        controller->showMarkAsReadDialog();
        QCOMPARE(nav->depth(), 2);
        // Nothing is marked while the question shows: the 10 even rows are still unread.
        QCOMPARE(flags(NotificationListModel::IsReadRole).count(false), 10);

        controller->markAllAsRead();
        // markAllAsRead both closes the question and marks all 20 rows read.
        QCOMPARE(nav->names(), QStringList{Routes::notifications});
        QCOMPARE(flags(NotificationListModel::IsReadRole), QList<bool>(20, true));
        QVERIFY(list()->isExpanded(1));
    }

    void batalClosesTheQuestionAndChangesNothing() {
        controller->showMarkAsReadDialog();
        controller->closeMarkAsReadDialog();
        // Closing pops only the question; the read flags stay as the preview had them.
        QCOMPARE(nav->names(), QStringList{Routes::notifications});
        QCOMPARE(flags(NotificationListModel::IsReadRole).count(false), 10);
        // Closing when the question is not showing leaves the screen alone.
        controller->closeMarkAsReadDialog();
        QCOMPARE(nav->names(), QStringList{Routes::notifications});
    }

    // The route hands its screen a controller of its own, and every visit starts afresh.
    void everyVisitStartsFromThePreview() {
        // This looks up the controller the navigator made for the top route, not the test's own,
        // by the stack entry's id.
        auto *first =
            qobject_cast<NotificationsController *>(nav->controllerFor(nav->stack().last().id));
        QVERIFY(first);
        first->notifications()->tap(0);
        QVERIFY(first->notifications()->isRead(0));
        // Leaving with clearAndOpen and coming back with push gives the route a new controller,
        // whose row 0 is unread again.
        nav->clearAndOpen(Routes::faq);
        nav->push(Routes::notifications);
        auto *second =
            qobject_cast<NotificationsController *>(nav->controllerFor(nav->stack().last().id));
        QVERIFY(second);
        QVERIFY(!second->notifications()->isRead(0));
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test, with init before
// each and cleanup after.
QTEST_MAIN(TestNotificationList)
#include "tst_notification_list.moc"
