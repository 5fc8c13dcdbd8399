#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Layout classes by the width of the window in logical pixels: mobile below 600, tablet from
// 600, desktop from 1200.
class ResponsiveHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double readableWidth READ readableWidth CONSTANT)
    Q_PROPERTY(double textWidth READ textWidth CONSTANT)

public:
    enum class Kind { Mobile, Tablet, Desktop };
    static constexpr double kTabletWidth = 600;
    static constexpr double kDesktopWidth = 1200;
    // Widest a form's column of fields and buttons grows: lines of text and fields stay easy to
    // take in at a glance, also on a wide window.
    static constexpr double kReadableWidth = 560;

    static ResponsiveHelper *instance();
    static ResponsiveHelper *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] static Kind kindOf(double width);

    // The argument that belongs to the class of the width.
    Q_INVOKABLE double responsive(double width, double desktop, double mobile, double tablet) const;
    Q_INVOKABLE int getCrossAxisCount(double width, int desktop, int mobile, int tablet) const;
    // Columns of book cards about `cardWidth` wide, `spacing` apart, in `available`: as many as
    // fit, never fewer than two (a phone-wide window shows two smaller ones).
    Q_INVOKABLE int bookColumns(double available, double cardWidth, double spacing) const;
    Q_INVOKABLE double getHorizontalPadding(double width) const;
    // Content of wide windows is centred in at most this width.
    Q_INVOKABLE double getMaxContentWidth(double width) const;
    [[nodiscard]] double readableWidth() const { return kReadableWidth; }
    // Widest a column of running text (information screens, a synopsis, answers) grows: longer
    // lines are hard to follow back to their start.
    static constexpr double kTextWidth = 720;
    [[nodiscard]] double textWidth() const { return kTextWidth; }

private:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit ResponsiveHelper(QObject *parent)
        : QObject(parent) {}
};
