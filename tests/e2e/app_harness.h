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

#include <memory>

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

    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] svctest::Service &service() { return m_service; }
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] QString prefsPath() const;

    // The visible item with this objectName, searched over the pages and the popups.
    [[nodiscard]] QQuickItem *find(const QString &objectName) const;
    [[nodiscard]] bool isShown(const QString &objectName) const;
    // Clicks the middle of the control.
    // Waits until the window has drawn once more: items that have just been shown or moved
    // take their places then, and a click before it may land on what lay there before.
    bool waitForFrame();
    bool click(const QString &objectName);
    // Clicks into the field, selects what it holds and types the text.
    bool type(const QString &objectName, const QString &text);
    void pressKey(Qt::Key key);

private:
    bool open(bool withService, int width, int height, bool serviceStopped = false);

    svctest::Service m_service;
    std::unique_ptr<TempPreferences> m_prefs;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QString m_error;
};
