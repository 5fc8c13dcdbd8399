#pragma once

// The whole application (real controllers, real QML) against the reference service, driven
// through its screens the way a member would: find a control by its objectName, click it, type.

#include "service_fixture.h"
#include "temp_preferences.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class AppHarness {
public:
    // Starts the service (unless `withService` is false: nothing answers then), points the
    // settings and the preference store at it and at a temporary folder, and opens the window.
    bool start(bool withService = true, int width = 1280, int height = 800);
    void stop();
    // Closes the window and opens it again, as a member would restart the application: the
    // preferences, the local database and the cache stay. Without `withService` the service is
    // stopped first (nothing answers afterwards).
    bool restart(bool withService);
    ~AppHarness() { stop(); }

    // The next start (or restart) runs as on a computer shared by a class.
    void setSharedComputer(bool on) { m_shared = on; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] svctest::Service &service() { return m_service; }
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] QString prefsPath() const;

    // The visible item with this objectName, searched over the pages and the popups.
    [[nodiscard]] QQuickItem *find(const QString &objectName) const;
    [[nodiscard]] bool isShown(const QString &objectName) const;
    // Whether tab `index` of the signed-in frame has faded in (it takes clicks from then on).
    [[nodiscard]] bool isTabReady(int index) const;
    // Clicks the middle of the control.
    // Waits until the window has drawn once more: items that have just been shown or moved
    // take their places then, and a click before it may land on what lay there before.
    bool waitForFrame();
    bool click(const QString &objectName);
    // Runs one of the control's accessible actions ("Press", "Toggle"), as an assistive tool
    // does; false when the control is not shown or does not offer that action.
    bool act(const QString &objectName, const QString &action);
    // Whether an assistive tool hears the control as checked.
    [[nodiscard]] bool isCheckedForTools(const QString &objectName) const;
    // Clicks into the field, selects what it holds and types the text.
    bool type(const QString &objectName, const QString &text);
    void pressKey(Qt::Key key);

    // Signs the member in at the service and stores that sign-in as the application keeps it,
    // so the next start-up check (or opening a signed-in screen) finds a member.
    std::optional<svctest::Service::Session> storeSignIn(const char *username,
                                                         const char *libraryCode = "TORAVI01");

    // For a visual review: with TORAVI_SHOT_DIR set, the window is saved as "<name>-<width>.png"
    // at a phone, a tablet and a desktop width, each once `ready` is shown at that width and
    // `drawn` (when given) holds. Without the variable it does nothing.
    static bool shooting();
    void shoot(const QString &name, const QString &ready, const std::function<bool()> &drawn = {});

private:
    void closeEngine();
    bool open(bool withService, int width, int height, bool serviceStopped = false);

    svctest::Service m_service;
    std::unique_ptr<TempPreferences> m_prefs;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QString m_error;
    bool m_shared = false;
};
