#pragma once

#include "shell/controller.h"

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

    // What the screens share; one for the registry's whole life, kept through reset().
    [[nodiscard]] Session *session() const { return m_session; }

    void lazyPut(const QString &type, Factory factory, bool renewable = false);
    void putPermanent(const QString &type, Controller *instance);

    template <class T> void lazyPut(std::function<T *()> f, bool renewable = false) {
        lazyPut(
            QString::fromLatin1(T::staticMetaObject.className()), [f] { return f(); }, renewable);
    }
    template <class T> void lazyPut(bool renewable = false) {
        lazyPut(
            QString::fromLatin1(T::staticMetaObject.className()), [] { return new T(); },
            renewable);
    }
    template <class T> void putPermanent(T *instance) {
        putPermanent(QString::fromLatin1(T::staticMetaObject.className()), instance);
    }
    template <class T> T *find() {
        return qobject_cast<T *>(find(QString::fromLatin1(T::staticMetaObject.className())));
    }

    // Looks a controller up by its class name, creating it when needed; a new instance belongs to
    // `owner` (the entry whose screen asked), or to the route showing. An unregistered type is a
    // caller's error: it is logged and gives null.
    Controller *find(const QString &type, RouteId owner = kNoRoute);
    [[nodiscard]] bool isRegistered(const QString &type) const;
    template <class T> [[nodiscard]] bool isRegistered() const {
        return isRegistered(QString::fromLatin1(T::staticMetaObject.className()));
    }
    [[nodiscard]] bool hasInstance(const QString &type) const;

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

    bool keepExisting(const QString &type);
    static void dispose(Controller *c);

    Session *m_session;
    QHash<QString, Entry> m_entries;
    QList<Orphan> m_orphans; // replaced registrations whose instances leave with their route
    RouteId m_currentRoute = kNoRoute;
    QSet<RouteId> m_beingRemoved;
};
