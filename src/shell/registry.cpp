/*
 * Keeps one controller registration per QMetaObject type and decides, from the routes the
 * navigator reports, when instances are made and disposed. keepExisting lets a new registration
 * replace one whose route leaves in the same navigation, and parks the old instance in m_orphans.
 * routesRemoved disposes instances made under departed routes, erases spent lazy entries and keeps
 * renewable ones for find to make again. reset disposes everything, permanent controllers
 * included.
 */
#include "shell/registry.h"
#include "shell/shell_log.h"

#include "session/session.h"
#include "shell/navigator.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcShell, "toravi.shell")

Registry *Registry::instance() {
    static Registry *r = new Registry(QCoreApplication::instance());
    return r;
}

Registry::Registry(QObject *parent)
    : QObject(parent)
    , m_session(new Session(this)) {}

void Registry::setNavigator(Navigator *navigator) {
    m_navigator = navigator;
    m_session->setNavigator(navigator);
}

Navigator *Registry::navigator() const {
    return static_cast<Navigator *>(m_navigator.data());
}

Registry::~Registry() {
    reset();
}

bool Registry::keepExisting(const QMetaObject *type) {
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        return false;
    // A made instance belongs to the route showing at its creation, otherwise the registration
    // belongs to the route that bound it. For example, an entry registered at 3 and made while 5
    // showed, with only 3 leaving, has owner 5 and stays.
    const RouteId owner = it->instance ? it->createdAt : it->registeredAt;
    if (it->kind == Kind::Permanent || owner == kNoRoute || !m_beingRemoved.contains(owner))
        return true;
    // The old registration leaves with its route in this same navigation: the new one wins, and
    // the old instance is disposed once its route has gone.
    if (it->instance)
        m_orphans.append({it->instance, owner});
    m_entries.erase(it);
    return false;
}

void Registry::lazyPut(const QMetaObject *type, Factory factory, bool renewable) {
    if (keepExisting(type))
        return;
    Entry e;
    e.kind = renewable ? Kind::Renewable : Kind::Lazy;
    e.factory = std::move(factory);
    e.registeredAt = m_currentRoute;
    m_entries.insert(type, std::move(e));
}

void Registry::putPermanent(const QMetaObject *type, Controller *instance) {
    if (keepExisting(type)) {
        // The kept registration wins, so the passed instance is deleted here and the caller must
        // not use it afterwards.
        delete instance;
        return;
    }
    Entry e;
    e.kind = Kind::Permanent;
    e.instance = instance;
    e.registeredAt = m_currentRoute;
    e.createdAt = m_currentRoute;
    if (instance->parent() == nullptr)
        instance->setParent(this);
    m_entries.insert(type, std::move(e));
}

Controller *Registry::find(const QMetaObject *type, RouteId owner) {
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        qCWarning(lcShell) << "No controller registered for" << (type ? type->className() : "-");
        return nullptr;
    }
    if (!it->instance) {
        Controller *c = it->factory ? it->factory() : nullptr;
        if (!c)
            return nullptr;
        if (c->parent() == nullptr)
            c->setParent(this);
        // CppOwnership keeps the QML engine from deleting a controller that screens hold, so its
        // life is ruled by routesRemoved, reset or its parent.
        QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
        it->instance = c;
        it->createdAt = owner != kNoRoute ? owner : m_currentRoute;
        c->onInit();
        // onInit may have navigated and so disposed of the instance already.
        it = m_entries.find(type);
        if (it == m_entries.end())
            return nullptr;
    }
    return it->instance;
}

bool Registry::isRegistered(const QMetaObject *type) const {
    return m_entries.contains(type);
}

bool Registry::hasInstance(const QMetaObject *type) const {
    auto it = m_entries.constFind(type);
    return it != m_entries.constEnd() && it->instance;
}

void Registry::dispose(Controller *c) {
    if (!c)
        return;
    c->onClose();
    // Deletion waits for the event loop, so a controller whose own call led to this navigation is
    // not destroyed while it is still running.
    c->deleteLater();
}

void Registry::routesRemoved(const QList<RouteId> &routes) {
    const QSet<RouteId> gone(routes.begin(), routes.end());
    QList<Controller *> toDispose;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry &e = it.value();
        if (e.kind == Kind::Permanent) {
            ++it;
            continue;
        }
        const bool instanceGone = e.instance && gone.contains(e.createdAt);
        if (instanceGone) {
            toDispose.append(e.instance);
            e.instance.clear();
            e.createdAt = kNoRoute;
        }
        const RouteId owner = e.registeredAt;
        const bool registrationGone =
            e.kind == Kind::Lazy && !e.instance && (instanceGone || gone.contains(owner));
        if (registrationGone)
            it = m_entries.erase(it);
        else
            ++it;
    }
    for (auto it = m_orphans.begin(); it != m_orphans.end();) {
        if (gone.contains(it->route)) {
            toDispose.append(it->instance);
            it = m_orphans.erase(it);
        } else {
            ++it;
        }
    }
    // Disposal comes after both loops, so onClose code that registers or looks up controllers does
    // not change the containers being walked.
    for (Controller *c : toDispose)
        dispose(c);
}

void Registry::reset() {
    QList<Controller *> all;
    for (auto &e : m_entries)
        if (e.instance)
            all.append(e.instance);
    for (auto &o : m_orphans)
        if (o.instance)
            all.append(o.instance);
    m_entries.clear();
    m_orphans.clear();
    m_beingRemoved.clear();
    m_currentRoute = kNoRoute;
    for (Controller *c : all) {
        c->onClose();
        delete c;
    }
    m_session->clear();
}
