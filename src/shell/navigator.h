#pragma once

#include "shell/registry.h"
#include "shell/route.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class Snackbar;

// The route stack. Pages, dialogs and bottom sheets are all entries, so "back" closes whichever
// is on top. The QML shell renders the stack as a model: one delegate per entry, only the top
// page visible, dialogs and sheets as popups above it.
class Navigator : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)
    Q_PROPERTY(QVariant currentArgument READ currentArgument NOTIFY currentChanged)
    Q_PROPERTY(int topPageIndex READ topPageIndex NOTIFY currentChanged)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged)

public:
    enum class Kind { Page, Dialog, Sheet };
    Q_ENUM(Kind)
    enum Role { NameRole = Qt::UserRole + 1, ArgumentRole, KindRole, SourceRole, EntryIdRole };

    struct Entry {
        Registry::RouteId id;
        QString name;
        QVariant argument;
        Kind kind;
        QUrl source;
        bool dismissible = true;
        // Type of the controller the screen is handed; none for screens without one.
        const QMetaObject *controller = nullptr;
    };

    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);
    explicit Navigator(Registry *registry, QObject *parent = nullptr);

    void setRoutes(RouteTable routes);
    [[nodiscard]] const RouteTable &routes() const { return m_routes; }
    // Dialogs and sheets that are handed a controller; others open without one.
    void setOverlays(RouteTable overlays) { m_overlays = std::move(overlays); }
    // Answers a route with another screen (the start-up error screen answers "/").
    void overrideScreen(const QString &route, const QString &screen);
    // Where QML files of the module live ("qrc:/Toravi/").
    void setModuleBase(const QUrl &base) { m_moduleBase = base; }

    Q_INVOKABLE bool push(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE bool replace(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE bool clearAndOpen(const QString &name, const QVariant &argument = {});
    // Opens a dialog or a bottom sheet (a route of the overlay table) over the top page.
    Q_INVOKABLE void openDialog(const QString &name, const QVariant &argument = {},
                                bool dismissible = true);
    Q_INVOKABLE void openSheet(const QString &name, const QVariant &argument = {},
                               bool dismissible = true);
    // Closes the top entry; with closeOverlays, first closes the snack bar and every dialog and
    // sheet above the top page, then the page.
    Q_INVOKABLE void back(bool closeOverlays = false);
    // Closes the top entry only when it is a dialog or sheet that may be dismissed.
    Q_INVOKABLE bool dismissTop();

    // The controller of an entry's screen, made on first use; it belongs to that entry and leaves
    // the registry with it (lazy registrations). Null for screens without a controller.
    Q_INVOKABLE Controller *controllerFor(quint64 entryId);

    [[nodiscard]] QString currentName() const;
    [[nodiscard]] QVariant currentArgument() const;
    // Name of the top page, whatever dialog covers it.
    [[nodiscard]] Q_INVOKABLE QString currentPageName() const;
    [[nodiscard]] int topPageIndex() const;
    [[nodiscard]] int depth() const { return int(m_stack.size()); }
    [[nodiscard]] Registry *registry() const { return m_registry; }
    [[nodiscard]] const QList<Entry> &stack() const { return m_stack; }
    [[nodiscard]] Q_INVOKABLE QStringList names() const;
    [[nodiscard]] Q_INVOKABLE bool isDialogOpen() const;

    void setSnackbar(Snackbar *s) { m_snackbar = s; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void currentChanged();
    void unknownRoute(const QString &name);

private:
    const RouteDef *findRoute(const QString &name) const;
    Entry makeEntry(const RouteDef &def, const QVariant &argument);
    void enter(const RouteDef &def, const QVariant &argument, qsizetype removeFrom);
    // Removes the entries from `index` on; `showing` is the entry the registry then counts as
    // the one on top (the entry being entered, or the new top).
    void removeFrom(qsizetype index, Registry::RouteId showing);
    void removeFrom(qsizetype index);
    void openOverlay(Kind kind, const QString &name, const QVariant &argument, bool dismissible);
    // The controller an overlay at `index` is handed: its opener's, by type.
    Controller *openerController(qsizetype index);
    QUrl screenUrl(const QString &screen) const;

    Registry *m_registry;
    Snackbar *m_snackbar = nullptr;
    RouteTable m_routes;
    RouteTable m_overlays;
    QHash<QString, QString> m_overrides;
    QList<Entry> m_stack;
    QUrl m_moduleBase{QStringLiteral("qrc:/Toravi/")};
    Registry::RouteId m_nextId = 1;
};
