/*
 * Keeps one process-wide AppTextStyle and builds Roboto fonts whose pixel size is scaled by the
 * member's text-size percent, held in a static shared by every style.
 */
#include "theme/app_text_style.h"

#include <QCoreApplication>
#include <QQmlEngine>

AppTextStyle *AppTextStyle::instance() {
    static auto *styles = new AppTextStyle(QCoreApplication::instance());
    return styles;
}

AppTextStyle *AppTextStyle::create(QQmlEngine *, QJSEngine *) {
    auto *styles = instance();
    // CppOwnership stops a QML engine from deleting the shared instance it was handed.
    QQmlEngine::setObjectOwnership(styles, QQmlEngine::CppOwnership);
    return styles;
}

bool AppTextStyle::setPercent(int percent) {
    if (!percents().contains(percent))
        return false;
    // The signal is sent only on a real change; it goes through instance() because this method is
    // static.
    if (percent != s_percent) {
        s_percent = percent;
        emit instance()->scaleChanged();
    }
    return true;
}

QFont AppTextStyle::style(int pixelSize, int weight, bool condensed) {
    QFont f(QString::fromLatin1(condensed ? kCondensedFamily : kFamily));
    // Example: 14 px at 125 % gives 17.5, which qRound makes 18.
    f.setPixelSize(qRound(pixelSize * s_percent / 100.0));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}
