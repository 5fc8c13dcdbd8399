#pragma once

#include "shell/controller.h"

class Navigator;
class Session;

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

// Controllers by type. Three kinds of registration: lazy (made at the first lookup, gone with
// the route that was showing then), lazy renewable (made again at the first lookup after each
// disposal) and permanent (made by the binding, never disposed).
//
// Screens never look controllers up: the navigator hands each screen the controller its route
// names (Navigator::controllerFor). Controllers find the shared ones here by type.
class Registry : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<Controller *()>;
    using RouteId = quint64;
    static constexpr RouteId kNoRoute = 0;

    static Registry *instance();
    explicit Registry(QObject *parent = nullptr);
    ~Registry() override;

    // What the screens share; one for the registry's whole life, emptied by reset().
    [[nodiscard]] Session *session() const { return m_session; }
    // The route stack working over this registry (it introduces itself).
    void setNavigator(Navigator *navigator);
    [[nodiscard]] Navigator *navigator() const;

    // Registrations are keyed by the controller's type.
    void lazyPut(const QMetaObject *type, Factory factory, bool renewable = false);
    void putPermanent(const QMetaObject *type, Controller *instance);

    template <class T> void lazyPut(std::function<T *()> f, bool renewable = false) {
        lazyPut(
            &T::staticMetaObject, [f] { return f(); }, renewable);
    }
    // Made with the registry's navigator, so that the controller works over this registry.
    template <class T> void lazyPut(bool renewable = false) {
        lazyPut(
            &T::staticMetaObject, [this] { return new T(navigator()); }, renewable);
    }
    template <class T> void putPermanent(T *instance) {
        putPermanent(&T::staticMetaObject, instance);
    }
    template <class T> T *find() { return qobject_cast<T *>(find(&T::staticMetaObject)); }

    // The controller registered for `type`, created when needed; a new instance belongs to
    // `owner` (the entry whose screen asked), or to the route showing. An unregistered type is a
    // caller's error: it is logged and gives null.
    Controller *find(const QMetaObject *type, RouteId owner = kNoRoute);
    [[nodiscard]] bool isRegistered(const QMetaObject *type) const;
    template <class T> [[nodiscard]] bool isRegistered() const {
        return isRegistered(&T::staticMetaObject);
    }
    [[nodiscard]] bool hasInstance(const QMetaObject *type) const;
    template <class T> [[nodiscard]] bool hasInstance() const {
        return hasInstance(&T::staticMetaObject);
    }

    // The navigator tells the registry which route shows and which routes leave the stack.
    void setCurrentRoute(RouteId route) { m_currentRoute = route; }
    void setRoutesBeingRemoved(const QSet<RouteId> &routes) { m_beingRemoved = routes; }
    void routesRemoved(const QList<RouteId> &routes);

    // Disposes of everything, permanent ones included (end of the run, tests).
    void reset();

private:
    enum class Kind { Lazy, Renewable, Permanent };
    struct Entry {
        Kind kind = Kind::Lazy;
        Factory factory;
        QPointer<Controller> instance;
        RouteId registeredAt = kNoRoute; // route whose binding registered it
        RouteId createdAt = kNoRoute;    // route showing when the instance was made
    };
    struct Orphan {
        QPointer<Controller> instance;
        RouteId route;
    };

    bool keepExisting(const QMetaObject *type);
    static void dispose(Controller *c);

    Session *m_session;
    QPointer<QObject> m_navigator; // a Navigator
    QHash<const QMetaObject *, Entry> m_entries;
    QList<Orphan> m_orphans; // replaced registrations whose instances leave with their route
    RouteId m_currentRoute = kNoRoute;
    QSet<RouteId> m_beingRemoved;
};
