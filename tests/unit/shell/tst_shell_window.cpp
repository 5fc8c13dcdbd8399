#include "app_frame.h"
#include "app_setup.h"
#include "navigator.h"
#include "registry.h"
#include "script_server.h"
#include "settings.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

// The window renders the route stack: the top page shows, covered pages stay alive, dialogs and
// sheets are entries of their own that Escape closes when they may be closed.
class TestShellWindow : public QObject {
    Q_OBJECT

    QQmlApplicationEngine *engine = nullptr;
    ScriptServer server;
    QQuickWindow *window = nullptr;

    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out) {
        if (item->objectName() == name)
            out << item;
        for (auto *child : item->childItems())
            collect(child, name, out);
    }
    QList<QQuickItem *> pages() const {
        QList<QQuickItem *> out;
        collect(window->contentItem(), QStringLiteral("placeholderPage"), out);
        return out;
    }
    int visiblePages() const {
        int n = 0;
        for (auto *p : pages())
            n += p->isVisible() ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase() {
        AppSetup::initApplication();
        // The start-up check of "/splash" is refused, so it settles on library sign-in.
        server.on("/auth/validate",
                  ScriptServer::Reply::json(401, {{"message", "Token tidak ditemukan"}}));
        Settings::Values values;
        values.apiUrl = server.url();
        Settings::instance()->setValues(values);
        AppFrame::instance()->start({}, Navigator::instance(), Registry::instance());
        engine = new QQmlApplicationEngine;
        AppSetup::prepareEngine(*engine);
        engine->load(AppSetup::mainQml());
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("VELANTO TORAVI"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(Navigator::instance()->currentName(), QStringLiteral("/auth-library"));
        // From here on the stack holds plain pages only.
        Navigator::instance()->clearAndOpen(QStringLiteral("/"));
    }
    void cleanupTestCase() { delete engine; }

    void onlyTheTopPageShowsAndCoveredPagesStay() {
        auto *nav = Navigator::instance();
        QTRY_COMPARE(pages().size(), 1);
        nav->push(QStringLiteral("/books"));
        nav->push(QStringLiteral("/book"));
        QTRY_COMPARE(pages().size(), 3);
        QCOMPARE(visiblePages(), 1);
        QPointer<QQuickItem> covered = pages().at(1);
        nav->back();
        QTRY_COMPARE(pages().size(), 2);
        QVERIFY(covered); // the same screen, not a new one
        QTRY_VERIFY(covered->isVisible());
        nav->clearAndOpen(QStringLiteral("/"));
        QTRY_COMPARE(pages().size(), 1);
    }

    void escapeClosesADismissibleSheetOnly() {
        auto *nav = Navigator::instance();
        nav->openSheet(QStringLiteral("shell/AppSheet.qml"));
        QTRY_VERIFY(nav->isDialogOpen());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!nav->isDialogOpen());
        QCOMPARE(nav->names(), QStringList{QStringLiteral("/")});

        nav->openDialog(QStringLiteral("shell/AppDialog.qml"), {}, false);
        QTRY_COMPARE(nav->depth(), 2);
        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::processEvents(); // key clicks are delivered synchronously
        QVERIFY(nav->isDialogOpen());
        nav->back();
        QVERIFY(!nav->isDialogOpen());
    }
};

QTEST_MAIN(TestShellWindow)
#include "tst_shell_window.moc"
