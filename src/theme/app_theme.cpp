#include "app_theme.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <cmath>

AppTheme *AppTheme::instance() {
    static AppTheme *t = new AppTheme(QCoreApplication::instance());
    return t;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *) {
    auto *t = instance();
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    return t;
}

QColor AppTheme::calculateLuminance(const QColor &color) {
    auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * lin(color.redF()) + 0.7152 * lin(color.greenF()) +
                     0.0722 * lin(color.blueF());
    return l > 0.75 ? QColor(Qt::black) : QColor(Qt::white);
}

void AppTheme::changePerpusTheme(const QString &name) {
    m_name = name.isEmpty() ? QStringLiteral("Light Blue") : name;
    emit themeChanged();
}
