#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The named text styles of every screen. None carries a colour: a screen that needs one sets it
// on the text item. Sizes are logical pixels, so they scale with the screen like the layout, and
// with the member's text size ("Ukuran Teks"), which every screen's text follows at once.
class AppTextStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The member's text size in percent: 100, 125 or 150.
    Q_PROPERTY(int percent READ percent NOTIFY scaleChanged)
    Q_PROPERTY(QList<int> percents READ percents CONSTANT)
    Q_PROPERTY(QFont ts10Light READ ts10Light NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts10Reg READ ts10Reg NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts10Bold READ ts10Bold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts12Light READ ts12Light NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts12Reg READ ts12Reg NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts12Bold READ ts12Bold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts12CBold READ ts12CBold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts14Light READ ts14Light NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts14Reg READ ts14Reg NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts14Bold READ ts14Bold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts16Reg READ ts16Reg NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts16Bold READ ts16Bold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts18Reg READ ts18Reg NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts18Bold READ ts18Bold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts20Bold READ ts20Bold NOTIFY scaleChanged)
    Q_PROPERTY(QFont ts24Bold READ ts24Bold NOTIFY scaleChanged)

public:
    static constexpr auto kFamily = "Roboto";
    static constexpr auto kCondensedFamily = "Roboto Condensed";

    static AppTextStyle *instance();
    static AppTextStyle *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] static QFont style(int pixelSize, int weight, bool condensed = false);

    [[nodiscard]] static int percent() { return s_percent; }
    [[nodiscard]] static QList<int> percents() { return {100, 125, 150}; }
    // Takes one of `percents()`; anything else (a hand-edited preference) leaves the size as it
    // is and returns false.
    static bool setPercent(int percent);

    [[nodiscard]] static QFont ts10Light() { return style(10, 300); }
    [[nodiscard]] static QFont ts10Reg() { return style(10, 400); }
    [[nodiscard]] static QFont ts10Bold() { return style(10, 700); }
    [[nodiscard]] static QFont ts12Light() { return style(12, 300); }
    [[nodiscard]] static QFont ts12Reg() { return style(12, 400); }
    [[nodiscard]] static QFont ts12Bold() { return style(12, 700); }
    [[nodiscard]] static QFont ts12CBold() { return style(12, 700, true); }
    [[nodiscard]] static QFont ts14Light() { return style(14, 300); }
    [[nodiscard]] static QFont ts14Reg() { return style(14, 400); }
    [[nodiscard]] static QFont ts14Bold() { return style(14, 700); }
    [[nodiscard]] static QFont ts16Reg() { return style(16, 400); }
    [[nodiscard]] static QFont ts16Bold() { return style(16, 700); }
    [[nodiscard]] static QFont ts18Reg() { return style(18, 400); }
    [[nodiscard]] static QFont ts18Bold() { return style(18, 700); }
    [[nodiscard]] static QFont ts20Bold() { return style(20, 700); }
    [[nodiscard]] static QFont ts24Bold() { return style(24, 700); }

signals:
    void scaleChanged();

private:
    static inline int s_percent = 100;

    // Not default-constructible, so that QML takes the process instance from create().
    explicit AppTextStyle(QObject *parent)
        : QObject(parent) {}
};
