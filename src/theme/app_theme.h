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

    // Fixed colours, the same whatever the library.
    Q_PROPERTY(QColor brandBlue READ brandBlue CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor whatsappGreen READ whatsappGreen CONSTANT)
    Q_PROPERTY(QColor errorRed READ errorRed CONSTANT)
    Q_PROPERTY(QColor errorRed800 READ errorRed800 CONSTANT)
    Q_PROPERTY(QColor errorRed50 READ errorRed50 CONSTANT)
    Q_PROPERTY(QColor errorRed300 READ errorRed300 CONSTANT)
    Q_PROPERTY(QColor errorRed700 READ errorRed700 CONSTANT)
    Q_PROPERTY(QColor textStrong READ textStrong CONSTANT)
    Q_PROPERTY(QColor textMedium READ textMedium CONSTANT)
    Q_PROPERTY(QColor greyText READ greyText CONSTANT)
    Q_PROPERTY(QColor greyIcon READ greyIcon CONSTANT)
    Q_PROPERTY(QColor greyLight READ greyLight CONSTANT)
    Q_PROPERTY(QColor fieldText READ fieldText CONSTANT)
    Q_PROPERTY(QColor fieldOutline READ fieldOutline CONSTANT)
    Q_PROPERTY(QColor divider READ divider CONSTANT)
    Q_PROPERTY(QColor cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(QColor coverPlaceholder READ coverPlaceholder CONSTANT)
    Q_PROPERTY(QColor panelGrey READ panelGrey CONSTANT)
    Q_PROPERTY(QColor skeleton READ skeleton CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(QColor snackbarShadow READ snackbarShadow CONSTANT)
    // Fixed colours of the home and account screens.
    Q_PROPERTY(QColor bannerBox READ bannerBox CONSTANT)
    Q_PROPERTY(QColor inkDark READ inkDark CONSTANT)
    Q_PROPERTY(QColor cancelGreen READ cancelGreen CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    // Reading-state chips of the collection: not started, started, finished.
    Q_PROPERTY(QColor statusRed READ statusRed CONSTANT)
    Q_PROPERTY(QColor statusAmber READ statusAmber CONSTANT)
    Q_PROPERTY(QColor statusGreen READ statusGreen CONSTANT)
    // Fixed colours of the notifications screen.
    Q_PROPERTY(QColor noticeUnread READ noticeUnread CONSTANT)
    Q_PROPERTY(QColor unreadDot READ unreadDot CONSTANT)

public:
    static constexpr int kAppBarHeight = 50;
    static constexpr QRgb kBackground = 0xFFFAFAFA;

    // Fixed colours, the same whatever the library.
    // The service's own blue: library sign-in looks the same for every library.
    static constexpr QRgb kBrandBlue = 0xFF3DA3DC;
    // Cards, sheets, and text and icons on the coloured bands.
    static constexpr QRgb kWhite = 0xFFFFFFFF;
    // The support chat button.
    static constexpr QRgb kWhatsappGreen = 0xFF00E676;
    // Red 500: "Batal" and other ways out.
    static constexpr QRgb kErrorRed = 0xFFF44336;
    // Red 800: the eye of a password field while its form shows an error.
    static constexpr QRgb kErrorRed800 = 0xFFC62828;
    // Red 50, 300 and 700: a box that carries an error message.
    static constexpr QRgb kErrorRed50 = 0xFFFFEBEE;
    static constexpr QRgb kErrorRed300 = 0xFFE57373;
    static constexpr QRgb kErrorRed700 = 0xFFD32F2F;
    // Grey 900 and 800: titles and text on white cards.
    static constexpr QRgb kTextStrong = 0xFF212121;
    static constexpr QRgb kTextMedium = 0xFF424242;
    // Grey 600: hints, authors, labels at rest.
    static constexpr QRgb kGreyText = 0xFF757575;
    // Grey 500: icons at rest.
    static constexpr QRgb kGreyIcon = 0xFF9E9E9E;
    // Grey 400: placeholders' text.
    static constexpr QRgb kGreyLight = 0xFFBDBDBD;
    // What a member types.
    static constexpr QRgb kFieldText = 0xFF1C1B1F;
    // Outline of a field at rest.
    static constexpr QRgb kFieldOutline = 0xFFCFCFCF;
    static constexpr QRgb kDivider = 0xFFE0E0E0;
    static constexpr QRgb kCardBorder = 0xFFEBEBEB;
    // Behind a cover while it loads or when there is none.
    static constexpr QRgb kCoverPlaceholder = 0xFFEEEEEE;
    // Grey 200: around the pages of an open book.
    static constexpr QRgb kPanelGrey = 0xFFEEEEEE;
    // Placeholders of a list still loading.
    static constexpr QRgb kSkeleton = 0xFFE6E6E6;
    static constexpr QRgb kCardShadow = 0x14000000;
    static constexpr QRgb kSnackbarShadow = 0x29000000;
    // Grey 300: a banner's box while its picture loads, or when there is none.
    static constexpr QRgb kBannerBox = 0xFFE0E0E0;
    // Black at 87 %: figures and text on white.
    static constexpr QRgb kInkDark = 0xDE000000;
    // Green 500: the way back out of the sign-out question.
    static constexpr QRgb kCancelGreen = 0xFF4CAF50;
    // Black at 54 %: behind the full-screen banner viewer.
    static constexpr QRgb kScrim = 0x8A000000;
    static constexpr QRgb kStatusRed = 0xFFE53935;
    static constexpr QRgb kStatusAmber = 0xFFFFA000;
    static constexpr QRgb kStatusGreen = 0xFF43A047;
    // Grey 200: behind a message not read yet.
    static constexpr QRgb kNoticeUnread = 0xFFEEEEEE;
    // Red 500: the mark of a message not read yet.
    static constexpr QRgb kUnreadDot = 0xFFF44336;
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
    [[nodiscard]] static QColor bannerBox() { return QColor::fromRgba(kBannerBox); }
    [[nodiscard]] static QColor inkDark() { return QColor::fromRgba(kInkDark); }
    [[nodiscard]] static QColor cancelGreen() { return QColor::fromRgba(kCancelGreen); }
    [[nodiscard]] static QColor scrim() { return QColor::fromRgba(kScrim); }
    [[nodiscard]] static QColor statusRed() { return QColor::fromRgba(kStatusRed); }
    [[nodiscard]] static QColor statusAmber() { return QColor::fromRgba(kStatusAmber); }
    [[nodiscard]] static QColor statusGreen() { return QColor::fromRgba(kStatusGreen); }
    [[nodiscard]] static QColor noticeUnread() { return QColor::fromRgba(kNoticeUnread); }
    [[nodiscard]] static QColor unreadDot() { return QColor::fromRgba(kUnreadDot); }

    [[nodiscard]] static QColor brandBlue() { return QColor::fromRgba(kBrandBlue); }
    [[nodiscard]] static QColor white() { return QColor::fromRgba(kWhite); }
    [[nodiscard]] static QColor whatsappGreen() { return QColor::fromRgba(kWhatsappGreen); }
    [[nodiscard]] static QColor errorRed() { return QColor::fromRgba(kErrorRed); }
    [[nodiscard]] static QColor errorRed800() { return QColor::fromRgba(kErrorRed800); }
    [[nodiscard]] static QColor errorRed50() { return QColor::fromRgba(kErrorRed50); }
    [[nodiscard]] static QColor errorRed300() { return QColor::fromRgba(kErrorRed300); }
    [[nodiscard]] static QColor errorRed700() { return QColor::fromRgba(kErrorRed700); }
    [[nodiscard]] static QColor textStrong() { return QColor::fromRgba(kTextStrong); }
    [[nodiscard]] static QColor textMedium() { return QColor::fromRgba(kTextMedium); }
    [[nodiscard]] static QColor greyText() { return QColor::fromRgba(kGreyText); }
    [[nodiscard]] static QColor greyIcon() { return QColor::fromRgba(kGreyIcon); }
    [[nodiscard]] static QColor greyLight() { return QColor::fromRgba(kGreyLight); }
    [[nodiscard]] static QColor fieldText() { return QColor::fromRgba(kFieldText); }
    [[nodiscard]] static QColor fieldOutline() { return QColor::fromRgba(kFieldOutline); }
    [[nodiscard]] static QColor divider() { return QColor::fromRgba(kDivider); }
    [[nodiscard]] static QColor cardBorder() { return QColor::fromRgba(kCardBorder); }
    [[nodiscard]] static QColor coverPlaceholder() { return QColor::fromRgba(kCoverPlaceholder); }
    [[nodiscard]] static QColor panelGrey() { return QColor::fromRgba(kPanelGrey); }
    [[nodiscard]] static QColor skeleton() { return QColor::fromRgba(kSkeleton); }
    [[nodiscard]] static QColor cardShadow() { return QColor::fromRgba(kCardShadow); }
    [[nodiscard]] static QColor snackbarShadow() { return QColor::fromRgba(kSnackbarShadow); }

signals:
    void themeChanged();

private:
    explicit AppTheme(QObject *parent = nullptr);
    void apply(const ThemeData &theme);

    ThemeData m_theme;
};
