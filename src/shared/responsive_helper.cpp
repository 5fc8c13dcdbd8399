/*
 * Picks layout values by window width: kindOf() puts 1200 and up on desktop, 600 up to 1200 on
 * tablet and the rest on mobile. create() gives QML the one process instance and keeps it owned by
 * C++.
 */
#include "shared/responsive_helper.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <algorithm>

ResponsiveHelper *ResponsiveHelper::instance() {
    static auto *helper = new ResponsiveHelper(QCoreApplication::instance());
    return helper;
}

ResponsiveHelper *ResponsiveHelper::create(QQmlEngine *, QJSEngine *) {
    auto *helper = instance();
    QQmlEngine::setObjectOwnership(helper, QQmlEngine::CppOwnership);
    return helper;
}

ResponsiveHelper::Kind ResponsiveHelper::kindOf(double width) {
    if (width >= kDesktopWidth)
        return Kind::Desktop;
    if (width >= kTabletWidth)
        return Kind::Tablet;
    return Kind::Mobile;
}

double ResponsiveHelper::responsive(double width, double desktop, double mobile,
                                    double tablet) const {
    switch (kindOf(width)) {
    case Kind::Desktop:
        return desktop;
    case Kind::Tablet:
        return tablet;
    case Kind::Mobile:
        break;
    }
    return mobile;
}

int ResponsiveHelper::getCrossAxisCount(double width, int desktop, int mobile, int tablet) const {
    switch (kindOf(width)) {
    case Kind::Desktop:
        return desktop;
    case Kind::Tablet:
        return tablet;
    case Kind::Mobile:
        break;
    }
    return mobile;
}

int ResponsiveHelper::bookColumns(double available, double cardWidth, double spacing) const {
    // A step of zero or less, or NaN (which fails the comparison), gives the two-column minimum.
    if (!(cardWidth + spacing > 0))
        return 2;
    // n cards need n widths and n - 1 gaps, hence the added spacing: 400 available, cards 180 and
    // spacing 20 give 420 / 200, truncated to 2.
    return std::max(2, int((available + spacing) / (cardWidth + spacing)));
}

double ResponsiveHelper::getHorizontalPadding(double width) const {
    return responsive(width, 24, 16, 20);
}

double ResponsiveHelper::getMaxContentWidth(double width) const {
    return responsive(width, 1200, width, 800);
}
