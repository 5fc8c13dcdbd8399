/*
 * Checks how the registry and the navigator together create, share and dispose of controllers as
 * routes are entered and left. A small route table ties each page route to a binding callback that
 * registers a controller type with the registry, either permanently with a ready instance or
 * lazily with a factory. The overlay table names a QML file and, optionally, the controller type a
 * dialog takes from its opener. Every controller is handed the shared journal, so tests read
 * entries such as "Book:init" and "Book:close" to follow lifecycles. init builds a fresh registry
 * and navigator before each test, and cleanup tears them down.
 */
#include "fake_controller.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Distinct types: the registry keys registrations by class name.
class SplashCtl : public FakeController {
    Q_OBJECT
public:
    // The name passed to FakeController is the prefix of this controller's journal entries, as the
    // "Book:init" checks show for BookCtl.
    explicit SplashCtl(QStringList *j)
        : FakeController(QStringLiteral("Splash"), j) {}
};
// One type for the three sign-in routes, so all three bindings register the same key and can share
// one instance.
class AuthUserCtl : public FakeController {
    Q_OBJECT
public:
    explicit AuthUserCtl(QStringList *j)
        : FakeController(QStringLiteral("AuthUser"), j) {}
};
class WishCtl : public FakeController {
    Q_OBJECT
public:
    explicit WishCtl(QStringList *j)
        : FakeController(QStringLiteral("Wish"), j) {}
};
class BookCtl : public FakeController {
    Q_OBJECT
public:
    explicit BookCtl(QStringList *j)
        : FakeController(QStringLiteral("Book"), j) {}
};
// Two screens whose controllers share a base, and a dialog that both open.
class ReaderCtl : public FakeController {
    Q_OBJECT
public:
    using FakeController::FakeController;
};
// Derives from ReaderCtl so the "/go-to-page" overlay, which names ReaderCtl, accepts this
// controller from its opener.
class CatalogueReaderCtl : public ReaderCtl {
    Q_OBJECT
public:
    explicit CatalogueReaderCtl(QStringList *j)
        : ReaderCtl(QStringLiteral("CatalogueReader"), j) {}
};
// The second reader type, so the go-to-page test runs once against each subclass.
class OfflineReaderCtl : public ReaderCtl {
    Q_OBJECT
public:
    explicit OfflineReaderCtl(QStringList *j)
        : ReaderCtl(QStringLiteral("OfflineReader"), j) {}
};

// Each slot runs between init and cleanup with its own registry, navigator and empty journal, so
// no controller or registration carries over between tests.
class TestRegistry : public QObject {
    Q_OBJECT

    QStringList journal;
    // Owned by the test: made in init and deleted in cleanup, after the navigator that was built
    // on it.
    Registry *registry = nullptr;
    Navigator *nav = nullptr;

    // A small route table in the shape of the application's.
    RouteTable table() {
        // The lambdas capture this pointer by value; it points at a member, so it stays valid for
        // as long as the test object and the tables built here.
        auto *j = &journal;
        // Fields in order: route name, QML file (empty for pages), meta-object of the controller
        // type or nullptr, and the binding run when the route is entered. "/" has no binding.
        return {
            {QStringLiteral("/splash"), QString(), nullptr,
             [j](Registry &r) { r.putPermanent<SplashCtl>(new SplashCtl(j)); }},
            {QStringLiteral("/auth-library"), QString(), nullptr,
             [j](Registry &r) { r.lazyPut<AuthUserCtl>([j] { return new AuthUserCtl(j); }); }},
            {QStringLiteral("/auth-user"), QString(), nullptr,
             [j](Registry &r) { r.lazyPut<AuthUserCtl>([j] { return new AuthUserCtl(j); }); }},
            {QStringLiteral("/auth-register"), QString(), nullptr,
             [j](Registry &r) { r.lazyPut<AuthUserCtl>([j] { return new AuthUserCtl(j); }); }},
            {QStringLiteral("/"), QString(), nullptr, {}},
            {QStringLiteral("/wishlist"), QString(), nullptr,
             [j](Registry &r) { r.lazyPut<WishCtl>([j] { return new WishCtl(j); }); }},
            {QStringLiteral("/book"), QString(), nullptr,
             [j](Registry &r) { r.lazyPut<BookCtl>([j] { return new BookCtl(j); }); }},
            {QStringLiteral("/read"), QString(), &CatalogueReaderCtl::staticMetaObject,
             [j](Registry &r) {
                 // Only a factory is registered here; the controller is built at the first lookup,
                 // not when the route is entered.
                 r.lazyPut<CatalogueReaderCtl>([j] { return new CatalogueReaderCtl(j); });
             }},
            {QStringLiteral("/offline-read"), QString(), &OfflineReaderCtl::staticMetaObject,
             [j](Registry &r) {
                 r.lazyPut<OfflineReaderCtl>([j] { return new OfflineReaderCtl(j); });
             }},
        };
    }
    // Static because no entry needs the journal. Overlays have no binding; the third field names
    // the controller type the dialog takes: the ReaderCtl base for "/go-to-page", WishCtl for
    // "/wish-dialog".
    static RouteTable overlays() {
        return {
            {QStringLiteral("/some-dialog"), QStringLiteral("SomeDialog.qml"), nullptr, {}},
            {QStringLiteral("/sheet"), QStringLiteral("Sheet.qml"), nullptr, {}},
            {QStringLiteral("/error"), QStringLiteral("Error.qml"), nullptr, {}},
            {QStringLiteral("/go-to-page"),
             QStringLiteral("GoToPage.qml"),
             &ReaderCtl::staticMetaObject,
             {}},
            {QStringLiteral("/wish-dialog"),
             QStringLiteral("Wish.qml"),
             &WishCtl::staticMetaObject,
             {}},
        };
    }
    // Reads the entry id of the last row, which is the top of the stack. It needs a depth of at
    // least 1; with an empty stack the index would be -1.
    [[nodiscard]] quint64 topEntry() const {
        return nav->data(nav->index(nav->depth() - 1), Navigator::EntryIdRole).toULongLong();
    }

private slots:
    // Routes and overlays are set before any navigation, so every test starts from a navigator
    // that knows the full table.
    void init() {
        journal.clear();
        registry = new Registry(nullptr);
        nav = new Navigator(registry);
        nav->setRoutes(table());
        nav->setOverlays(overlays());
    }
    // The navigator goes before the registry it was built on. Posted deferred deletions are then
    // flushed, so controllers scheduled for deletion are destroyed before the next test starts.
    void cleanup() {
        delete nav;
        delete registry;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // After the push the type is registered but has no instance. The first find builds it and runs
    // init once, and a second find returns the same object. The journal holds only the init, so a
    // lookup alone closes nothing.
    void lazyIsMadeAtFirstLookupAndRunsOnInit() {
        nav->clearAndOpen(QStringLiteral("/"));
        nav->push(QStringLiteral("/book"));
        QVERIFY(registry->isRegistered<BookCtl>());
        QVERIFY(!registry->hasInstance<BookCtl>());
        auto *c = registry->find<BookCtl>();
        QVERIFY(c);
        QCOMPARE(c->inits, 1);
        QCOMPARE(registry->find<BookCtl>(), c);
        QCOMPARE(journal, QStringList{QStringLiteral("Book:init")});
    }

    // Popping the route closes the controller and drops its registration. The object is gone only
    // after events are processed, so the last check waits with QTRY.
    void lazyLeavesWithItsRoute() {
        nav->clearAndOpen(QStringLiteral("/"));
        nav->push(QStringLiteral("/book"));
        QPointer<BookCtl> c = registry->find<BookCtl>();
        nav->back();
        QCOMPARE(journal, (QStringList{QStringLiteral("Book:init"), QStringLiteral("Book:close")}));
        QVERIFY(!registry->isRegistered<BookCtl>());
        QTRY_VERIFY(c.isNull());
    }

    // Registered straight on the registry with the flag set to true, not through a route. Leaving
    // disposes of the instance (one close) but keeps the registration. The next find builds a new
    // one with empty text, giving two inits.
    void renewableComesBackFresh() {
        auto *j = &journal;
        registry->lazyPut<WishCtl>([j] { return new WishCtl(j); }, true);
        nav->clearAndOpen(QStringLiteral("/"));
        auto *first = registry->find<WishCtl>();
        first->text = QStringLiteral("typed");
        nav->clearAndOpen(QStringLiteral("/auth-library"));
        QVERIFY(registry->isRegistered<WishCtl>());
        QVERIFY(!registry->hasInstance<WishCtl>());
        nav->clearAndOpen(QStringLiteral("/"));
        auto *second = registry->find<WishCtl>();
        QVERIFY(second);
        QCOMPARE(second->text, QString());
        QCOMPARE(journal.count(QStringLiteral("Wish:init")), 2);
        QCOMPARE(journal.count(QStringLiteral("Wish:close")), 1);
    }

    // Opening "/wishlist" while the root binding's instance exists reuses it.
    void reRegistrationKeepsTheExisting() {
        auto *j = &journal;
        registry->lazyPut<WishCtl>([j] { return new WishCtl(j); }, true);
        nav->clearAndOpen(QStringLiteral("/"));
        auto *shared = registry->find<WishCtl>();
        nav->push(QStringLiteral("/wishlist"));
        QCOMPARE(registry->find<WishCtl>(), shared);
        // Popping "/wishlist" does not close the shared instance, because that route's binding
        // never owned it.
        nav->back();
        // The root binding's registration is still the one in force, with its instance.
        QCOMPARE(registry->find<WishCtl>(), shared);
        QCOMPARE(journal.count(QStringLiteral("Wish:init")), 1);
        QCOMPARE(journal.count(QStringLiteral("Wish:close")), 0);
    }

    // Clearing to a new copy of the same route replaces the old registration.
    void registrationOfALeavingRouteIsReplaced() {
        // Both clears run the same binding. The first copy's controller is closed exactly once,
        // and the new one starts with empty text.
        nav->clearAndOpen(QStringLiteral("/auth-library"));
        auto *old = registry->find<AuthUserCtl>();
        old->text = QStringLiteral("siswa");
        nav->clearAndOpen(QStringLiteral("/auth-library"));
        auto *fresh = registry->find<AuthUserCtl>();
        QVERIFY(fresh != old);
        QCOMPARE(fresh->text, QString());
        QCOMPARE(old->closes, 1);
        QCOMPARE(fresh->closes, 0);
    }

    // Clearing back to "/splash" runs the binding again and builds another SplashCtl, yet find
    // still returns the first instance, which is never inited or closed.
    void permanentSplashSurvivesAndIsNotReinitialised() {
        nav->clearAndOpen(QStringLiteral("/splash"));
        auto *splash = registry->find<SplashCtl>();
        QCOMPARE(splash->inits, 0); // made by the binding itself, not by a lookup
        nav->clearAndOpen(QStringLiteral("/"));
        nav->clearAndOpen(QStringLiteral("/splash"));
        QCOMPARE(registry->find<SplashCtl>(), splash);
        QCOMPARE(splash->inits, 0);
        QCOMPARE(splash->closes, 0);
    }

    // "/auth-library" registers AuthUserCtl first. The bindings of the two routes pushed above it
    // find the type already registered, so all three screens see one instance, and its text
    // survives popping "/auth-register".
    void signInScreensShareOneController() {
        nav->clearAndOpen(QStringLiteral("/auth-library"));
        nav->push(QStringLiteral("/auth-user"));
        auto *signIn = registry->find<AuthUserCtl>();
        nav->push(QStringLiteral("/auth-register"));
        auto *reg = registry->find<AuthUserCtl>();
        QCOMPARE(reg, signIn);
        reg->text = QStringLiteral("andi");
        nav->back();
        QCOMPARE(registry->find<AuthUserCtl>()->text, QStringLiteral("andi"));
        // Clearing to "/auth-library" disposes of it; the next sign-in starts afresh.
        nav->clearAndOpen(QStringLiteral("/auth-library"));
        QCOMPARE(signIn->closes, 1);
        QCOMPARE(registry->find<AuthUserCtl>()->text, QString());
    }

    // A screen looks its controller up while the navigator inserts its row, as the window's
    // delegates do: what it creates then belongs to the entry being entered, whether that entry
    // came by push, by replace or by clearing the stack, and leaves with it.
    void controllerMadeWhileEnteringBelongsToTheNewEntry_data() {
        // Each row opens "/book" by a different navigator call.
        QTest::addColumn<QString>("how");
        QTest::newRow("push") << u"push"_s;
        QTest::newRow("replace") << u"replace"_s;
        QTest::newRow("clear") << u"clear"_s;
    }
    // The handler runs as each row is inserted and records the controller that a lookup made
    // during insertion returns, the way a screen does when its delegate is built.
    void controllerMadeWhileEnteringBelongsToTheNewEntry() {
        QFETCH(QString, how);
        QList<QPointer<BookCtl>> made;
        connect(nav, &QAbstractItemModel::rowsInserted, this, [&] {
            if (nav->currentName() == u"/book"_s)
                made << registry->find<BookCtl>();
        });
        const auto open = [&] {
            if (how == u"push"_s)
                nav->push(u"/book"_s);
            else if (how == u"replace"_s)
                nav->replace(u"/book"_s);
            else
                nav->clearAndOpen(u"/book"_s);
        };
        // For "replace", "/wishlist" is pushed first so that each replace swaps the top page and
        // "/" stays below.
        nav->clearAndOpen(u"/"_s);
        if (how == u"replace"_s)
            nav->push(u"/wishlist"_s);
        open();
        QCOMPARE(made.size(), 1);
        QVERIFY(made[0]);
        // A second copy of the route by the same way gets a fresh instance; the first one goes.
        if (how == u"push"_s)
            nav->back();
        // With push, the earlier back removed the first "/book", so this push lands on "/".
        // Replace and clear drop the first copy by themselves. In every case the first controller
        // is deleted after events run, hence QTRY.
        open();
        QCOMPARE(made.size(), 2);
        QVERIFY(made[1]);
        QVERIFY(made[1] != made[0]);
        QTRY_VERIFY(made[0].isNull());
        // Leaving by a clear disposes of it too.
        nav->clearAndOpen(u"/auth-library"_s);
        QTRY_VERIFY(made[1].isNull());
        QCOMPARE(journal.count(u"Book:init"_s), 2);
        QCOMPARE(journal.count(u"Book:close"_s), 2);
        // The handler captures locals of this function by reference, so it must not stay connected
        // after the function returns.
        disconnect(nav, &QAbstractItemModel::rowsInserted, this, nullptr);
    }

    // The sign-in controller made while "/auth-library" is built leaves with the sign-in screens,
    // so the next sign-in does not find the last one's state.
    void signInControllerLeavesWhenTheStackIsCleared() {
        // The check on first keeps the controller from the first insertion, so later insertions
        // cannot overwrite it.
        QPointer<AuthUserCtl> first;
        connect(nav, &QAbstractItemModel::rowsInserted, this, [&] {
            if (nav->currentName() == u"/auth-library"_s && !first)
                first = registry->find<AuthUserCtl>();
        });
        nav->clearAndOpen(u"/auth-library"_s);
        QVERIFY(first);
        first->text = u"siswa"_s;
        nav->clearAndOpen(u"/"_s);
        QTRY_VERIFY(first.isNull());
        QVERIFY(!registry->isRegistered<AuthUserCtl>());
        disconnect(nav, &QAbstractItemModel::rowsInserted, this, nullptr);
    }

    // No registration exists for QObject itself, so find warns and returns null.
    void unknownTypeGivesNull() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No controller")));
        QCOMPARE(registry->find(&QObject::staticMetaObject), nullptr);
    }

    // unknownRoute is counted for pages and dialogs alike.
    void navigatorOperations() {
        QSignalSpy unknown(nav, &Navigator::unknownRoute);
        nav->clearAndOpen(QStringLiteral("/"));
        nav->push(QStringLiteral("/book"), QVariantMap{{QStringLiteral("id"), 7}});
        QCOMPARE(nav->currentName(), QStringLiteral("/book"));
        QCOMPARE(nav->currentArgument().toMap().value(QStringLiteral("id")).toInt(), 7);
        nav->replace(QStringLiteral("/wishlist"));
        QCOMPARE(nav->names(), (QStringList{QStringLiteral("/"), QStringLiteral("/wishlist")}));
        nav->openDialog(QStringLiteral("/some-dialog"));
        QVERIFY(nav->isDialogOpen());
        QCOMPARE(nav->currentPageName(), QStringLiteral("/wishlist"));
        nav->back(); // a dialog counts as a route
        QCOMPARE(nav->currentName(), QStringLiteral("/wishlist"));
        nav->openSheet(QStringLiteral("/sheet"));
        nav->openDialog(QStringLiteral("/some-dialog"));
        // From [/, /wishlist, /sheet, /some-dialog], back(true) pops both overlays and
        // "/wishlist", leaving "/".
        nav->back(true); // overlays and the page under them
        QCOMPARE(nav->names(), QStringList{QStringLiteral("/")});
        nav->back(); // the last page stays
        QCOMPARE(nav->depth(), 1);
        QVERIFY(!nav->push(QStringLiteral("/missing")));
        QCOMPARE(unknown.count(), 1);
        // A dialog is a route of the overlay table too: an unknown one opens nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Unknown dialog"_s));
        nav->openDialog(QStringLiteral("Missing.qml"));
        QCOMPARE(nav->depth(), 1);
        // The count rises to 2 because an unknown dialog also emits unknownRoute.
        QCOMPARE(unknown.count(), 2);
    }

    // A dialog names the base type of its controller and is handed its opener's: the readers
    // share one go-to-page dialog. A dialog over no such opener gets the registry's of its type.
    void aDialogIsHandedItsOpenersController_data() {
        // One row per concrete reader type that shares the ReaderCtl base.
        QTest::addColumn<QString>("page");
        QTest::newRow("catalogue reader") << u"/read"_s;
        QTest::newRow("offline reader") << u"/offline-read"_s;
    }
    // controllerFor maps a stack entry id to the controller bound to that entry. The dialog over
    // the reader gets the reader's own instance.
    void aDialogIsHandedItsOpenersController() {
        QFETCH(QString, page);
        nav->clearAndOpen(page);
        Controller *reader = nav->controllerFor(topEntry());
        QVERIFY(reader);
        nav->openDialog(QStringLiteral("/go-to-page"));
        QCOMPARE(nav->controllerFor(topEntry()), reader);
        // Closes the dialog and leaves the reader page on top.
        nav->back();

        // "/wishlist" registers WishCtl lazily; the dialog above it has no WishCtl opener and so
        // gets the registry's instance, the same one find returns.
        nav->push(QStringLiteral("/wishlist"));
        nav->openDialog(QStringLiteral("/wish-dialog"));
        auto *wish = qobject_cast<WishCtl *>(nav->controllerFor(topEntry()));
        QVERIFY(wish);
        QCOMPARE(registry->find<WishCtl>(), wish);
    }

    // The false third argument opens the dialog as undismissible: dismissTop refuses and returns
    // false, while an explicit back still closes it.
    void dismissTopRespectsUndismissibleDialogs() {
        nav->clearAndOpen(QStringLiteral("/"));
        nav->openDialog(QStringLiteral("/error"), {}, false);
        QVERIFY(!nav->dismissTop());
        QVERIFY(nav->isDialogOpen());
        nav->back();
        QVERIFY(!nav->isDialogOpen());
    }

    // Compared as an ordered list, so adding, removing or reordering a route in AppRoutes::pages()
    // requires updating this list as well.
    void routeTableHasEveryRouteInOrder() {
        QStringList names;
        for (const auto &r : AppRoutes::pages())
            names << r.name;
        const QStringList expected{u"/splash"_s,
                                   u"/offline"_s,
                                   u"/offline-read"_s,
                                   u"/update"_s,
                                   u"/auth-library"_s,
                                   u"/auth-user"_s,
                                   u"/auth-register"_s,
                                   u"/"_s,
                                   u"/index"_s,
                                   u"/token"_s,
                                   u"/highlight"_s,
                                   u"/search"_s,
                                   u"/notifications"_s,
                                   u"/books"_s,
                                   u"/book"_s,
                                   u"/read"_s,
                                   u"/read-collection"_s,
                                   u"/category"_s,
                                   u"/recommendation"_s,
                                   u"/wishlist"_s,
                                   u"/profile"_s,
                                   u"/reset-password"_s,
                                   u"/faq"_s,
                                   u"/about-app"_s,
                                   u"/about-library"_s};
        QCOMPARE(names, expected);
    }
};

// Runs the tests under a non-GUI application, which is enough because nothing here draws.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
