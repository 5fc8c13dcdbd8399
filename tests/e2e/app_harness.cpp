/*
 * Drives the real application from a test. start points LOCALAPPDATA at a temporary folder, then
 * open writes the settings (service address, shared-computer flag), starts the frame and loads the
 * main QML into a fresh engine. Controls are found by objectName over the visible item tree from
 * the top of the scene, so popups are reached too; click, type and act all go through find.
 * closeEngine must run before the next open, and restart keeps the folder and the service object
 * while replacing the engine. shoot saves pictures only when an environment variable names a
 * folder.
 */
#include "app_harness.h"

#include "app/app_frame.h"
#include "app/app_setup.h"
#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "shell/api_shell.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "theme/app_text_style.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQml/qqmlincubator.h>
#include <QtTest>

// Imports the statically linked QML plugin so the engine below can resolve its module.
Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace Qt::StringLiterals;

namespace {
// An invisible item ends the search for its whole subtree; otherwise the item itself is checked
// before its children.
QQuickItem *findIn(QQuickItem *item, const QString &name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    // Later children lie on top, so the topmost match wins.
    const auto children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *found = findIn(*it, name))
            return found;
    return nullptr;
}
} // namespace

bool AppHarness::start(bool withService, int width, int height) {
    m_prefs = std::make_unique<TempPreferences>();
    // restart never calls this, so the same temporary folder serves every reopened window.
    qputenv("LOCALAPPDATA", m_prefs->folder().toLocal8Bit());
    return open(withService, width, height);
}

void AppHarness::closeEngine() {
    if (!m_engine)
        return;
    // An engine destroyed while a Loader is still incubating leaves that half-made item behind,
    // and its deferred deletion later runs into fonts and bindings that went with the old window.
    if (QQmlIncubationController *incubation = m_engine->incubationController()) {
        // Waits up to 10 s for pending incubations; on timeout it only warns and closes anyway.
        if (!QTest::qWaitFor([incubation] { return incubation->incubatingObjectCount() == 0; },
                             10000))
            qWarning("The window still creates items; closing it anyway");
    }
    m_engine.reset();
    // Runs the deleteLater calls the old engine's objects posted now, before the registry is reset
    // and a new engine is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Registry::instance()->reset();
}

bool AppHarness::restart(bool withService) {
    // The reopened window keeps the current size, or 1280x800 when no window is left.
    const QSize size = m_window ? m_window->size() : QSize(1280, 800);
    closeEngine();
    if (!withService)
        m_service.stop();
    // serviceStopped is true exactly when the service was just stopped, so the address points at a
    // closed port.
    return open(withService, size.width(), size.height(), !withService);
}

bool AppHarness::open(bool withService, int width, int height, bool serviceStopped) {
    Settings::Values values;
    if (serviceStopped) {
        values.apiUrl = QStringLiteral("http://127.0.0.1:9"); // nothing listens there
    } else if (withService) {
        // A port of 0 or less is taken as not running: the service starts once and later opens
        // reuse it and its port.
        if (m_service.port() <= 0 && !m_service.start()) {
            m_error = m_service.error();
            return false;
        }
        values.apiUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_service.port());
    } else {
        values.apiUrl = QStringLiteral("http://127.0.0.1:9"); // nothing listens there
    }
    // The flag is passed as the text "1" or "0".
    values.sharedComputer = m_shared ? QStringLiteral("1") : QStringLiteral("0");
    Settings::instance()->setValues(values);
    // Settings are set before ApiShell, the application and the frame are started, and the engine
    // is built only after them.
    ApiShell::connectSettings(Settings::instance());

    AppSetup::initApplication();
    AppFrame::instance()->start({}, Navigator::instance(), Registry::instance());
    ApiShell::connectNavigator();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    AppSetup::prepareEngine(*m_engine);
    m_engine->load(AppSetup::mainQml());
    if (m_engine->rootObjects().isEmpty()) {
        m_error = QStringLiteral("the window did not load");
        return false;
    }
    // The first root object is taken as the window; it is resized before the wait for exposure.
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    m_window->resize(width, height);
    if (!QTest::qWaitForWindowExposed(m_window)) {
        m_error = QStringLiteral("the window was not shown");
        return false;
    }
    return true;
}

void AppHarness::stop() {
    closeEngine();
    m_service.stop();
}

// Empty before start has made the folder.
QString AppHarness::prefsPath() const {
    return m_prefs ? m_prefs->filePath() : QString();
}

QQuickItem *AppHarness::find(const QString &objectName) const {
    if (!m_window)
        return nullptr;
    // Climbs from the content item to the top of the scene so items outside it, such as popups,
    // are searched too.
    QQuickItem *root = m_window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return findIn(root, objectName);
}

bool AppHarness::isShown(const QString &objectName) const {
    return find(objectName) != nullptr;
}

bool AppHarness::act(const QString &objectName, const QString &action) {
    QQuickItem *item = find(objectName);
    if (!item)
        return false;
    // Accessibility must be active for the interfaces queried below to exist.
    QAccessible::setActive(true);
    // The control itself, or the one inside it that takes the action (a text's link area).
    QList<QQuickItem *> next{item};
    // Breadth first: the item, then its children level by level; the first one listing the action
    // runs it and the search stops.
    while (!next.isEmpty()) {
        QQuickItem *candidate = next.takeFirst();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(candidate);
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        if (actions && actions->actionNames().contains(action)) {
            actions->doAction(action);
            return true;
        }
        next << candidate->childItems();
    }
    return false;
}

// False when the control is not shown, not checkable or not checked.
bool AppHarness::isCheckedForTools(const QString &objectName) const {
    QQuickItem *item = find(objectName);
    QAccessible::setActive(true);
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface && iface->state().checkable && iface->state().checked;
}

bool AppHarness::isTabReady(int index) const {
    // Index 2 looks for "tabItem2"; the tab is ready only at opacity exactly 1.0, once its fade
    // has ended.
    const QQuickItem *tab = find(QStringLiteral("tabItem%1").arg(index));
    const auto *content =
        tab ? tab->findChild<QQuickItem *>(QStringLiteral("tabItemContent")) : nullptr;
    return content && content->opacity() == 1.0;
}

bool AppHarness::waitForFrame() {
    QQuickWindow *window = m_window;
    if (!window)
        return false;
    bool drawn = false;
    // The window is the connection's context and the connection is dropped before returning, so
    // the lambda never touches the local flag afterwards.
    const auto connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
    // Asks for a frame even when nothing changed, so a frame is always swapped to wait for.
    window->update();
    const bool ok = QTest::qWaitFor([&drawn] { return drawn; }, 5000);
    QObject::disconnect(connection);
    return ok;
}

// The popup (dialog, sheet, menu) an item lies in, if any.
static QObject *popupOf(QQuickItem *item) {
    // Walks up the visual parents and checks each one's QObject parent, which is where a popup
    // owns its content.
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (QObject *owner = i->parent(); owner && owner->inherits("QQuickPopup"))
            return owner;
    return nullptr;
}

bool AppHarness::click(const QString &objectName) {
    QQuickItem *item = find(objectName);
    if (!item)
        return false;
    // A popup still coming in moves under the pointer: a click then lands outside it and
    // closes it. Wait until it stands, and has been drawn where it stands.
    if (QPointer<QObject> popup = popupOf(item)) {
        // The QPointer turns null if the popup is deleted during the wait; the click then fails
        // instead of touching it.
        if (!QTest::qWaitFor([&popup] { return !popup || popup->property("opened").toBool(); },
                             5000) ||
            !popup || !waitForFrame())
            return false;
        // Searched again, since the wait may have replaced the item or put another match on top.
        item = find(objectName);
        if (!item)
            return false;
    }
    // The middle in scene coordinates, which for a Qt Quick window are also the window coordinates
    // the click uses.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

bool AppHarness::type(const QString &objectName, const QString &text) {
    if (!click(objectName))
        return false;
    // Ctrl+A then Delete empties the field the click focused before typing.
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Delete);
    // QWindow has no keyClicks; one key per character.
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
    return true;
}

void AppHarness::pressKey(Qt::Key key) {
    QTest::keyClick(m_window, key);
}

std::optional<svctest::Service::Session> AppHarness::storeSignIn(const char *username,
                                                                 const char *libraryCode) {
    auto session = m_service.login(username, libraryCode);
    if (!session) {
        m_error = QStringLiteral("the service refused to sign %1 in").arg(QLatin1String(username));
        return std::nullopt;
    }
    // Written under the keys the application reads and awaited synchronously; ok reports whether
    // every value was kept.
    const bool stored =
        QCoro::waitFor(SharedPreferencesManager::writePrefs({
                           {QStringLiteral("isLogin"), true},
                           {QStringLiteral("access"), svctest::qs(session->access)},
                           {QStringLiteral("refresh"), svctest::qs(session->refresh)},
                           {QStringLiteral("username"), QString::fromLatin1(username)},
                           {QStringLiteral("idUser"), svctest::qs(session->userId)},
                           {QStringLiteral("kodePerpustakaan"), QString::fromLatin1(libraryCode)},
                           {QStringLiteral("idPerpustakaan"), svctest::qs(session->libraryId)},
                       }))
            .ok;
    if (!stored) {
        m_error = QStringLiteral("the sign-in could not be stored");
        return std::nullopt;
    }
    return session;
}

// Any non-empty value turns shooting on.
bool AppHarness::shooting() {
    return !qEnvironmentVariableIsEmpty("TORAVI_SHOT_DIR");
}

void AppHarness::shoot(const QString &name, const QString &ready,
                       const std::function<bool()> &drawn) {
    if (!shooting() || !m_window)
        return;
    const QString dir = qEnvironmentVariable("TORAVI_SHOT_DIR");
    const QSize was = m_window->size();
    const int percentWas = AppTextStyle::percent();
    // TORAVI_SHOT_TEXT_SIZES="100,150" shoots each width at each text size.
    QList<int> percents;
    // "100, 150,x" gives 100 and 150; parts that are not numbers are skipped, and when none remain
    // only the current percent is shot.
    for (const QString &size : qEnvironmentVariable("TORAVI_SHOT_TEXT_SIZES").split(u',')) {
        bool ok = false;
        if (const int percent = size.trimmed().toInt(&ok); ok)
            percents << percent;
    }
    if (percents.isEmpty())
        percents << percentWas;
    for (int percent : percents) {
        // A percent the text style refuses is skipped.
        if (!AppTextStyle::setPercent(percent))
            continue;
        // With several sizes a name reads "home-800-150pct.png"; with one, "home-800.png".
        const QString suffix =
            percents.size() > 1 ? u"-"_s + QString::number(percent) + u"pct"_s : QString();
        for (int width : {400, 800, 1280}) {
            m_window->resize(width, 800);
            (void)QTest::qWaitFor(
                [&] {
                    return int(m_window->contentItem()->width()) == width && isShown(ready) &&
                           (!drawn || drawn());
                },
                5000);
            // Pictures arrive and sheets slide in on their own; give them a moment to be drawn.
            QTest::qWait(400);
            (void)waitForFrame();
            m_window->grabWindow().save(dir + QLatin1Char('/') + name + QLatin1Char('-') +
                                        QString::number(width) + suffix + u".png"_s);
        }
    }
    (void)AppTextStyle::setPercent(percentWas);
    // Size and text percent are put back as they were before the shots.
    m_window->resize(was);
    (void)waitForFrame();
}
