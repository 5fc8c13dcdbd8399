/*
 * Holds the current library's colours as one ThemeData and publishes them to QML through a single
 * process-wide AppTheme. Changing the colour name rebuilds the whole ThemeData, swaps it in and
 * emits themeChanged. The asynchronous path then waits, for up to kFrameWaitMs, until the visible
 * window has drawn a frame in the new colours.
 */
#include "theme/app_theme.h"

#include "theme/app_text_style.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

#include <atomic>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcTheme, "toravi.theme")

namespace {

// The window that shows the application, if one is on screen.
QQuickWindow *shownWindow() {
    // Returns the first top-level Quick window that is both visible and exposed.
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *qw = qobject_cast<QQuickWindow *>(w); qw && qw->isVisible() && qw->isExposed())
            return qw;
    return nullptr;
}

} // namespace

AppTheme::AppTheme(QObject *parent)
    : QObject(parent)
    , m_theme(buildTheme({})) {}

AppTheme *AppTheme::instance() {
    static auto *theme = new AppTheme(QCoreApplication::instance());
    return theme;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *) {
    auto *theme = instance();
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

PerpusColor AppTheme::getPerpusColor(const QString &name) {
    return Palettes::forName(name);
}

ThemeData AppTheme::buildTheme(const QString &name) {
    ThemeData t;
    // An empty name is shown as "Light Blue", but the palette is looked up with the name as given.
    t.colorName = name.isEmpty() ? QStringLiteral("Light Blue") : name;
    t.palette = getPerpusColor(name);
    // The scheme is seeded from the swatch's main value, and then its primary is replaced with the
    // palette's own colour.
    t.scheme = ColorScheme::lightFromSeed(t.palette.swatch().main());
    t.scheme.primary = t.palette.color();
    t.appBarBackground = t.palette.color();
    t.appBarForeground = calculateLuminance(t.palette.color());
    return t;
}

double AppTheme::relativeLuminance(const QColor &color) {
    auto channel = [](double c) {
        // Each 0..1 channel is linearised before weighting, and the weights sum to 1. Pure yellow
        // gives 0.2126 + 0.7152 = 0.9278, which is above 0.75, so black text; pure blue gives
        // 0.0722, so white text.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor c = color.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor AppTheme::calculateLuminance(const QColor &color) {
    return relativeLuminance(color) > 0.75 ? QColor(Qt::black) : QColor(Qt::white);
}

QFont AppTheme::appBarTitleFont() const {
    return AppTextStyle::ts18Bold();
}

void AppTheme::apply(const ThemeData &theme) {
    m_theme = theme;
    qCDebug(lcTheme) << "Theme" << theme.colorName << "primary" << theme.scheme.primary.name();
    emit themeChanged();
}

QCoro::Task<ThemeData> AppTheme::changePerpusThemeAsync(QString name) {
    const ThemeData theme = buildTheme(name);
    apply(theme);

    // QPointer becomes null if the window is destroyed during the wait, which ends the loop below.
    QPointer<QQuickWindow> window = shownWindow();
    if (!window)
        co_return theme;
    // A frame counts once it was synchronised after the change: the scene graph syncs while the
    // UI thread is blocked, so any sync seen from here on carries the new colours. Both signals
    // may come from the render thread, hence the flags.
    struct FrameWatch {
        std::atomic<bool> synced{false};
        std::atomic<bool> drawn{false};
    };
    // Shared ownership keeps the flags alive for the lambdas, which may run on the render thread,
    // for as long as they stay connected.
    const auto watch = std::make_shared<FrameWatch>();
    const auto synced = connect(
        window, &QQuickWindow::afterSynchronizing, window, [watch] { watch->synced = true; },
        Qt::DirectConnection);
    const auto swapped = connect(
        window, &QQuickWindow::frameSwapped, window,
        [watch] {
            if (watch->synced)
                watch->drawn = true;
        },
        Qt::DirectConnection);
    // Asks for a frame, since an idle window might otherwise not draw one.
    window->update();
    QElapsedTimer clock;
    clock.start();
    // Polls every 8 ms for at most 1000 ms; on timeout the theme is still returned, having already
    // been applied.
    while (window && !watch->drawn && clock.elapsed() < kFrameWaitMs)
        co_await QCoro::sleepFor(std::chrono::milliseconds(kFramePollMs));
    // A destroyed window took its connections with it, so disconnecting is needed only while it
    // still exists.
    if (window) {
        disconnect(synced);
        disconnect(swapped);
    }
    co_return theme;
}

void AppTheme::changePerpusTheme(const QString &name) {
    // The task runs on by itself; nobody waits for its end here.
    [](AppTheme *self, QString n) -> QCoro::Task<> {
        co_await self->changePerpusThemeAsync(std::move(n));
    }(this, name);
}
