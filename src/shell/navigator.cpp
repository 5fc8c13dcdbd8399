/*
 * Keeps the route stack as a list model for QML and keeps the registry in step with it. Each entry
 * gets an id from an increasing counter. setCurrentRoute tells the registry which entry is on top,
 * and routesRemoved hands it the ids of removed entries so their controllers leave with them.
 * Pages come in through enter(), which runs the route's binding. Overlays are appended by
 * openOverlay without a binding and borrow a controller from below. Every stack change goes
 * through begin/end row calls and is followed by currentChanged.
 */
#include "shell/navigator.h"

#include "shared/snackbar.h"
#include "shell/shell_log.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>

Navigator *Navigator::instance() {
    static Navigator *n = new Navigator(Registry::instance(), QCoreApplication::instance());
    return n;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *) {
    auto *n = instance();
    // QML receives the same object C++ callers use. CppOwnership keeps the QML engine from
    // deleting it.
    QQmlEngine::setObjectOwnership(n, QQmlEngine::CppOwnership);
    return n;
}

Navigator::Navigator(Registry *registry, QObject *parent)
    : QAbstractListModel(parent)
    , m_registry(registry) {
    // The session's operations lead on the stack that works over its registry.
    if (m_registry)
        m_registry->setNavigator(this);
}

void Navigator::setRoutes(RouteTable routes) {
    m_routes = std::move(routes);
}

void Navigator::overrideScreen(const QString &route, const QString &screen) {
    m_overrides.insert(route, screen);
}

const RouteDef *Navigator::findRoute(const QString &name) const {
    for (const auto &r : m_routes)
        if (r.name == name)
            return &r;
    return nullptr;
}

QUrl Navigator::screenUrl(const QString &screen) const {
    return m_moduleBase.resolved(QUrl(screen));
}

Navigator::Entry Navigator::makeEntry(const RouteDef &def, const QVariant &argument) {
    // An override replaces the screen by route name. Ids start at 1 and only grow, here and in
    // openOverlay, so no id is reused within one navigator.
    const QString screen = m_overrides.value(def.name, def.screen);
    return Entry{m_nextId++,        def.name, argument,      Kind::Page,
                 screenUrl(screen), true,     def.controller};
}

// Entering a route: the routes that leave are marked first so that a binding may replace their
// registrations, then the binding runs, then the stack changes and the leaving routes take
// their controllers with them.
void Navigator::enter(const RouteDef &def, const QVariant &argument, qsizetype from) {
    // `from` is the first index that leaves: push passes the size, so nothing leaves; replace
    // passes size - 1; clearAndOpen passes 0. For example, replace D on [A,B,C] marks C as
    // leaving, runs D's binding, removes C, and appends D, giving [A,B,D].
    QSet<Registry::RouteId> leaving;
    for (qsizetype i = from; i < m_stack.size(); ++i)
        leaving.insert(m_stack[i].id);
    Entry entry = makeEntry(def, argument);
    m_registry->setRoutesBeingRemoved(leaving);
    // The new entry is made current before the binding runs, so the registrations the binding
    // makes are counted as this entry's.
    m_registry->setCurrentRoute(entry.id);
    if (def.binding)
        def.binding(*m_registry);
    // Cleared right after the binding, so later registrations do not see the leaving set.
    m_registry->setRoutesBeingRemoved({});

    // The new entry is the one showing from here on: its screen is built when the row is
    // inserted, and what the screen creates then belongs to it, not to the route below.
    removeFrom(from, entry.id);
    // The row goes in after the removal, at the new end. The single currentChanged covers both the
    // removal and the insertion.
    beginInsertRows({}, int(m_stack.size()), int(m_stack.size()));
    m_stack.append(entry);
    endInsertRows();
    emit currentChanged();
}

void Navigator::removeFrom(qsizetype index) {
    // The entry just below the cut becomes current. At index 0 (the stack emptied) or past the
    // end, kNoRoute is used. For example, removeFrom(2) on three entries makes the second entry's
    // id current.
    removeFrom(index,
               index > 0 && index <= m_stack.size() ? m_stack[index - 1].id : Registry::kNoRoute);
}

void Navigator::removeFrom(qsizetype index, Registry::RouteId showing) {
    // This is set before the early return, so a push, where nothing is cut, still records its
    // entry as current.
    m_registry->setCurrentRoute(showing);
    if (index >= m_stack.size())
        return;
    QList<Registry::RouteId> gone;
    for (qsizetype i = index; i < m_stack.size(); ++i)
        gone.append(m_stack[i].id);
    beginRemoveRows({}, int(index), int(m_stack.size() - 1));
    m_stack.resize(index);
    endRemoveRows();
    // The registry hears of the removed ids only after the model has signalled the removal.
    m_registry->routesRemoved(gone);
}

// A linear search by id. Pages get the registry's controller of their type owned by their own id,
// overlays get their opener's, and an unknown id logs a warning and yields null.
Controller *Navigator::controllerFor(quint64 entryId) {
    for (qsizetype i = 0; i < m_stack.size(); ++i) {
        const Entry &e = m_stack[i];
        if (e.id != entryId)
            continue;
        if (!e.controller)
            return nullptr;
        if (e.kind != Kind::Page)
            return openerController(i);
        return m_registry->find(e.controller, e.id);
    }
    qCWarning(lcShell) << "No entry" << entryId << "on the stack for its controller";
    return nullptr;
}

Controller *Navigator::openerController(qsizetype index) {
    const Entry &overlay = m_stack[index];
    // The nearest entry below whose screen has a controller of the overlay's type: a dialog of
    // the readers is handed whichever reader opened it.
    for (qsizetype i = index - 1; i >= 0; --i) {
        const Entry &below = m_stack[i];
        // inherits() also matches subclasses, so a controller deriving from the overlay's type
        // counts as one.
        if (below.controller && below.controller->inherits(overlay.controller))
            return m_registry->find(below.controller, below.id);
    }
    // Else the shared one of that type (the home screen's, within the tab frame).
    return m_registry->find(overlay.controller, overlay.id);
}

// Only push logs an unknown name; replace and clearAndOpen just emit unknownRoute.
bool Navigator::push(const QString &name, const QVariant &argument) {
    const RouteDef *def = findRoute(name);
    if (!def) {
        qCWarning(lcShell) << "Unknown route" << name;
        emit unknownRoute(name);
        return false;
    }
    enter(*def, argument, m_stack.size());
    return true;
}

bool Navigator::replace(const QString &name, const QVariant &argument) {
    const RouteDef *def = findRoute(name);
    if (!def) {
        emit unknownRoute(name);
        return false;
    }
    // On an empty stack `from` is 0, so replace acts as push.
    enter(*def, argument, m_stack.isEmpty() ? 0 : m_stack.size() - 1);
    return true;
}

bool Navigator::clearAndOpen(const QString &name, const QVariant &argument) {
    const RouteDef *def = findRoute(name);
    if (!def) {
        emit unknownRoute(name);
        return false;
    }
    enter(*def, argument, 0);
    return true;
}

void Navigator::openOverlay(Kind kind, const QString &name, const QVariant &argument,
                            bool dismissible) {
    const RouteDef *def = nullptr;
    // No break: for a repeated name the last match wins, unlike findRoute.
    for (const auto &o : std::as_const(m_overlays))
        if (o.name == name)
            def = &o;
    if (!def) {
        qCWarning(lcShell) << "Unknown dialog or sheet" << name;
        emit unknownRoute(name);
        return;
    }
    Entry e{m_nextId++, name, argument, kind, screenUrl(def->screen), dismissible, def->controller};
    m_registry->setCurrentRoute(e.id);
    beginInsertRows({}, int(m_stack.size()), int(m_stack.size()));
    m_stack.append(e);
    endInsertRows();
    emit currentChanged();
}

void Navigator::openDialog(const QString &name, const QVariant &argument, bool dismissible) {
    openOverlay(Kind::Dialog, name, argument, dismissible);
}

void Navigator::openSheet(const QString &name, const QVariant &argument, bool dismissible) {
    openOverlay(Kind::Sheet, name, argument, dismissible);
}

// With closeOverlays, [P0,P1,D] has top page 1, so `from` is 1 and [P0] stays. [P0,D] has top page
// 0, so `from` is 1, which again leaves [P0]. With no pages, topPageIndex gives -1, clamped to 0,
// so `from` is 1 and every entry but the first goes.
void Navigator::back(bool closeOverlays) {
    if (m_stack.isEmpty())
        return;
    qsizetype from = m_stack.size() - 1;
    if (closeOverlays) {
        if (m_snackbar)
            m_snackbar->close();
        const qsizetype page = std::max(topPageIndex(), 0);
        // The overlays go, and the page under them too unless it is the last one.
        from = page > 0 ? page : page + 1;
    } else if (m_stack.size() == 1) {
        return; // the last page stays: there is nothing to go back to
    }
    // This catches closeOverlays on a lone page, where `from` equals the size.
    if (from >= m_stack.size())
        return;
    removeFrom(from);
    emit currentChanged();
}

bool Navigator::dismissTop() {
    // Pages and overlays opened as not dismissible stay put; the result tells whether anything
    // closed.
    if (m_stack.isEmpty() || m_stack.last().kind == Kind::Page || !m_stack.last().dismissible)
        return false;
    removeFrom(m_stack.size() - 1);
    emit currentChanged();
    return true;
}

QString Navigator::currentName() const {
    return m_stack.isEmpty() ? QString() : m_stack.last().name;
}

QVariant Navigator::currentArgument() const {
    return m_stack.isEmpty() ? QVariant() : m_stack.last().argument;
}

QString Navigator::currentPageName() const {
    const int i = topPageIndex();
    return i < 0 ? QString() : m_stack[i].name;
}

// Returns -1 when the stack is empty or holds only overlays; currentPageName is then empty.
int Navigator::topPageIndex() const {
    for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
        if (m_stack[i].kind == Kind::Page)
            return int(i);
    return -1;
}

QStringList Navigator::names() const {
    QStringList out;
    for (const auto &e : m_stack)
        out << e.name;
    return out;
}

bool Navigator::isDialogOpen() const {
    return !m_stack.isEmpty() && m_stack.last().kind != Kind::Page;
}

int Navigator::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_stack.size());
}

QVariant Navigator::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_stack.size())
        return {};
    const Entry &e = m_stack[index.row()];
    switch (role) {
    case NameRole:
        return e.name;
    case ArgumentRole:
        return e.argument;
    case KindRole:
        // The kind goes out as a plain int so QML compares it with numbers. The id is wrapped with
        // fromValue to keep its 64-bit type.
        return QVariant::fromValue(int(e.kind));
    case SourceRole:
        return e.source;
    case EntryIdRole:
        return QVariant::fromValue(e.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const {
    // These names are the properties QML delegates read for each entry.
    return {{NameRole, "routeName"},
            {ArgumentRole, "routeArgument"},
            {KindRole, "routeKind"},
            {SourceRole, "source"},
            {EntryIdRole, "entryId"}};
}
