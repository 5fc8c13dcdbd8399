#pragma once

#include "theme/perpus_color.h"
#include "theme/tonal_palette.h"

#include <QColor>
#include <QCoroTask>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Everything a library's colour decides.
struct ThemeData {
    QString colorName;
    PerpusColor palette;
    // Grown from the swatch's main value; its primary is the palette's primary colour.
    ColorScheme scheme;
    QColor appBarBackground;
    QColor appBarForeground;
};

// Colours of the current library. Every screen binds to these properties, so a change of
// library recolours the whole application, including the screens under the top one, at once.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString colorName READ colorName NOTIFY themeChanged)
    Q_PROPERTY(PerpusColor perpusColor READ perpusColor NOTIFY themeChanged)
    Q_PROPERTY(QColor seed READ seed NOTIFY themeChanged)

    Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY themeChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY themeChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY themeChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY themeChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY themeChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY themeChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY themeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY themeChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY themeChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY themeChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY themeChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY themeChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY themeChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY themeChanged)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY themeChanged)

    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY themeChanged)
    Q_PROPERTY(int appBarHeight READ appBarHeight CONSTANT)
    Q_PROPERTY(QFont appBarTitleFont READ appBarTitleFont CONSTANT)
    // Screen background, the same for every library.
    Q_PROPERTY(QColor background READ background CONSTANT)

    // Fixed colours of the help, information and notification screens.
    Q_PROPERTY(QColor noticeUnread READ noticeUnread CONSTANT)
    Q_PROPERTY(QColor unreadDot READ unreadDot CONSTANT)
    Q_PROPERTY(QColor placeholderBar READ placeholderBar CONSTANT)
    Q_PROPERTY(QColor faintText READ faintText CONSTANT)

public:
    static constexpr int kAppBarHeight = 50;
    static constexpr QRgb kBackground = 0xFFFAFAFA;
    // Grey 200: a message not read yet.
    static constexpr QRgb kNoticeUnread = 0xFFEEEEEE;
    // Red 500: the mark of a message not read yet.
    static constexpr QRgb kUnreadDot = 0xFFF44336;
    // Grey 300: bars that stand for text still loading.
    static constexpr QRgb kPlaceholderBar = 0xFFE0E0E0;
    // Grey 600: dates and other small print.
    static constexpr QRgb kFaintText = 0xFF757575;
    // Longest wait for the first frame in new colours; a hidden window may never draw one.
    static constexpr int kFrameWaitMs = 1000;
    static constexpr int kFramePollMs = 8;

    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] static PerpusColor getPerpusColor(const QString &name);
    [[nodiscard]] static ThemeData buildTheme(const QString &name);
    // Black for colours whose relative luminance (WCAG 2.x) is above 0.75, white otherwise.
    [[nodiscard]] static QColor calculateLuminance(const QColor &color);
    [[nodiscard]] static double relativeLuminance(const QColor &color);

    // Applies the theme of the colour name (empty: "Light Blue") and finishes once the window
    // has drawn a frame in it, or at once when there is no window to draw.
    QCoro::Task<ThemeData> changePerpusThemeAsync(QString name = {});
    // For QML and callers that do not wait.
    Q_INVOKABLE void changePerpusTheme(const QString &name = {});

    Q_INVOKABLE QColor calculateLuminanceOf(const QColor &color) const {
        return calculateLuminance(color);
    }
    Q_INVOKABLE PerpusColor perpusColorOf(const QString &name) const {
        return getPerpusColor(name);
    }

    [[nodiscard]] const ThemeData &theme() const { return m_theme; }
    [[nodiscard]] QString colorName() const { return m_theme.colorName; }
    [[nodiscard]] PerpusColor perpusColor() const { return m_theme.palette; }
    [[nodiscard]] QColor seed() const { return m_theme.palette.swatch().main(); }

    [[nodiscard]] QColor primary() const { return m_theme.scheme.primary; }
    // On the primary colour by luminance, so a light library colour gets dark text.
    [[nodiscard]] QColor onPrimary() const { return m_theme.appBarForeground; }
    [[nodiscard]] QColor primaryContainer() const { return m_theme.scheme.primaryContainer; }
    [[nodiscard]] QColor onPrimaryContainer() const { return m_theme.scheme.onPrimaryContainer; }
    [[nodiscard]] QColor secondary() const { return m_theme.scheme.secondary; }
    [[nodiscard]] QColor onSecondary() const { return m_theme.scheme.onSecondary; }
    [[nodiscard]] QColor secondaryContainer() const { return m_theme.scheme.secondaryContainer; }
    [[nodiscard]] QColor onSecondaryContainer() const {
        return m_theme.scheme.onSecondaryContainer;
    }
    [[nodiscard]] QColor tertiary() const { return m_theme.scheme.tertiary; }
    [[nodiscard]] QColor onTertiary() const { return m_theme.scheme.onTertiary; }
    [[nodiscard]] QColor tertiaryContainer() const { return m_theme.scheme.tertiaryContainer; }
    [[nodiscard]] QColor onTertiaryContainer() const { return m_theme.scheme.onTertiaryContainer; }
    [[nodiscard]] QColor error() const { return m_theme.scheme.error; }
    [[nodiscard]] QColor onError() const { return m_theme.scheme.onError; }
    [[nodiscard]] QColor errorContainer() const { return m_theme.scheme.errorContainer; }
    [[nodiscard]] QColor onErrorContainer() const { return m_theme.scheme.onErrorContainer; }
    [[nodiscard]] QColor surface() const { return m_theme.scheme.surface; }
    [[nodiscard]] QColor onSurface() const { return m_theme.scheme.onSurface; }
    [[nodiscard]] QColor surfaceVariant() const { return m_theme.scheme.surfaceVariant; }
    [[nodiscard]] QColor onSurfaceVariant() const { return m_theme.scheme.onSurfaceVariant; }
    [[nodiscard]] QColor outline() const { return m_theme.scheme.outline; }
    [[nodiscard]] QColor outlineVariant() const { return m_theme.scheme.outlineVariant; }
    [[nodiscard]] QColor inversePrimary() const { return m_theme.scheme.inversePrimary; }
    [[nodiscard]] QColor inverseSurface() const { return m_theme.scheme.inverseSurface; }
    [[nodiscard]] QColor onInverseSurface() const { return m_theme.scheme.onInverseSurface; }

    [[nodiscard]] QColor appBarBackground() const { return m_theme.appBarBackground; }
    [[nodiscard]] QColor appBarForeground() const { return m_theme.appBarForeground; }
    [[nodiscard]] int appBarHeight() const { return kAppBarHeight; }
    [[nodiscard]] QFont appBarTitleFont() const;
    [[nodiscard]] QColor background() const { return QColor::fromRgb(kBackground); }
    [[nodiscard]] static QColor noticeUnread() { return QColor::fromRgba(kNoticeUnread); }
    [[nodiscard]] static QColor unreadDot() { return QColor::fromRgba(kUnreadDot); }
    [[nodiscard]] static QColor placeholderBar() { return QColor::fromRgba(kPlaceholderBar); }
    [[nodiscard]] static QColor faintText() { return QColor::fromRgba(kFaintText); }

signals:
    void themeChanged();

private:
    explicit AppTheme(QObject *parent = nullptr);
    void apply(const ThemeData &theme);

    ThemeData m_theme;
};
