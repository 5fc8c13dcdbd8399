#include "app/app_frame.h"
#include "app/app_setup.h"
#include "config/settings.h"
#include "script_server.h"
#include "shell/api_shell.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

// The window renders the route stack: the top page shows, covered pages stay alive, dialogs and
// sheets are entries of their own that Escape closes when they may be closed.
using namespace Qt::StringLiterals;

class TestShellWindow : public QObject {
    Q_OBJECT

    QQmlApplicationEngine *engine = nullptr;
    ScriptServer server;
    QQuickWindow *window = nullptr;

    // The loaders of the route stack's entries, wherever the window puts them.
    static void collectHosts(QQuickItem *item, QList<QQuickItem *> &out) {
        if (item->property("entryId").isValid())
            out << item;
        for (auto *child : item->childItems())
            collectHosts(child, out);
    }
    QList<QQuickItem *> hosts() const {
        QList<QQuickItem *> out;
        collectHosts(window->contentItem(), out);
        return out;
    }
    // The screens of the page entries, bottom first. A screen is counted by the entry that holds
    // it, not by what it looks like: the frame on "/" is a screen like any other.
    QList<QQuickItem *> pages() const {
        QList<QQuickItem *> entries = hosts();
        std::sort(entries.begin(), entries.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        QList<QQuickItem *> out;
        for (auto *host : entries) {
            if (!host->property("isPage").toBool())
                continue;
            if (auto *screen =
                    qobject_cast<QQuickItem *>(host->property("item").value<QObject *>()))
                out << screen;
        }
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
        ApiShell::connectSettings(Settings::instance());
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
        QPointer<QQuickItem> frame = pages().at(0);
        QTRY_VERIFY(frame->isVisible());
        nav->push(QStringLiteral("/books"));
        nav->push(QStringLiteral("/book"));
        QTRY_COMPARE(pages().size(), 3);
        QCOMPARE(visiblePages(), 1);
        QVERIFY(pages().at(2)->isVisible());
        QCOMPARE(pages().at(0), frame.data());
        QPointer<QQuickItem> covered = pages().at(1);
        nav->back();
        QTRY_COMPARE(pages().size(), 2);
        QVERIFY(covered); // the same screen, not a new one
        QTRY_VERIFY(covered->isVisible());
        QCOMPARE(visiblePages(), 1);
        nav->back();
        QTRY_COMPARE(pages().size(), 1);
        QTRY_VERIFY(!covered); // a popped screen goes with its entry
        QVERIFY(frame);        // the frame under them all was never rebuilt
        QTRY_VERIFY(frame->isVisible());
        nav->clearAndOpen(QStringLiteral("/"));
        QTRY_COMPARE(pages().size(), 1);
    }

    // The loader of the entry on top.
    QQuickItem *topHost() const {
        QQuickItem *top = nullptr;
        for (auto *host : hosts())
            if (!top || host->property("index").toInt() > top->property("index").toInt())
                top = host;
        return top;
    }
    QObject *topScreen() const {
        auto *host = topHost();
        return host ? host->property("item").value<QObject *>() : nullptr;
    }

    void everyRouteShowsItsScreenWithItsController_data() {
        QTest::addColumn<QString>("route");
        for (const RouteDef &r : AppRoutes::pages())
            QTest::newRow(qPrintable(r.name)) << r.name;
    }
    void everyRouteShowsItsScreenWithItsController() {
        QFETCH(QString, route);
        RouteDef def;
        for (const RouteDef &r : AppRoutes::pages())
            if (r.name == route)
                def = r;
        auto *nav = Navigator::instance();
        nav->clearAndOpen(route);
        QCOMPARE(nav->currentName(), route);
        constexpr int loaderReady = 1;
        QTRY_VERIFY(topHost());
        QTRY_COMPARE(topHost()->property("status").toInt(), loaderReady);
        QObject *screen = topScreen();
        QVERIFY(screen);
        if (def.controller) {
            auto *controller = screen->property("controller").value<QObject *>();
            QVERIFY2(controller, qPrintable(route));
            QVERIFY(controller->inherits(def.controller->className()));
        }
        nav->clearAndOpen(Routes::home);
    }

    // A screen's controller is made while the screen is built and leaves with its route: a
    // clear or a replace that opens a new copy of the route gives a fresh one.
    void aScreensControllerLeavesWithItsRoute_data() {
        QTest::addColumn<bool>("byReplace");
        QTest::newRow("clear") << false;
        QTest::newRow("replace") << true;
    }
    void aScreensControllerLeavesWithItsRoute() {
        QFETCH(bool, byReplace);
        auto *nav = Navigator::instance();
        const QString route = byReplace ? Routes::resetPassword : Routes::authLibrary;
        const auto open = [&] {
            if (byReplace)
                nav->replace(route);
            else
                nav->clearAndOpen(route);
        };
        const auto controllerOnTop = [&]() -> QPointer<QObject> {
            QObject *screen = topScreen();
            return screen ? screen->property("controller").value<QObject *>() : nullptr;
        };
        nav->clearAndOpen(Routes::home);
        if (byReplace)
            nav->push(route);
        else
            open();
        QTRY_VERIFY(controllerOnTop());
        QPointer<QObject> first = controllerOnTop();
        QSignalSpy closed(first.data(), &QObject::destroyed);
        open();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(controllerOnTop());
        QPointer<QObject> second = controllerOnTop();
        QVERIFY(second != first);
        nav->clearAndOpen(Routes::home);
        QTRY_VERIFY(second.isNull());
    }

    void escapeClosesADismissibleSheetOnly() {
        auto *nav = Navigator::instance();
        // A plain sheet and a plain dialog, as routes of their own.
        nav->setOverlays(AppRoutes::overlays() +
                         RouteTable{{u"/test/sheet"_s, u"shell/AppSheet.qml"_s, nullptr, {}},
                                    {u"/test/dialog"_s, u"shell/AppDialog.qml"_s, nullptr, {}}});
        nav->openSheet(u"/test/sheet"_s);
        QTRY_VERIFY(nav->isDialogOpen());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!nav->isDialogOpen());
        QCOMPARE(nav->names(), QStringList{QStringLiteral("/")});

        nav->openDialog(u"/test/dialog"_s, {}, false);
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
