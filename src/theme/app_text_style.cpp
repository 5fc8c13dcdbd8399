#include "theme/app_text_style.h"

#include <QCoreApplication>
#include <QQmlEngine>

AppTextStyle *AppTextStyle::instance() {
    static auto *styles = new AppTextStyle(QCoreApplication::instance());
    return styles;
}

AppTextStyle *AppTextStyle::create(QQmlEngine *, QJSEngine *) {
    auto *styles = instance();
    QQmlEngine::setObjectOwnership(styles, QQmlEngine::CppOwnership);
    return styles;
}

QFont AppTextStyle::style(int pixelSize, int weight, bool condensed) {
    QFont f(QString::fromLatin1(condensed ? kCondensedFamily : kFamily));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}
