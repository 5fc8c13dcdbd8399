#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

#include <optional>

// Colours of the current library. Every screen binds to these properties, so a change of
// library recolours the whole application at once.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString colorName READ colorName NOTIFY themeChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY themeChanged)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(int appBarHeight READ appBarHeight CONSTANT)

public:
    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    static QColor calculateLuminance(const QColor &color);
    Q_INVOKABLE void changePerpusTheme(const QString &name = {});
    // calculateLuminance for QML.
    Q_INVOKABLE QColor calculateLuminanceOf(const QColor &color) const { return calculateLuminance(color); }

    [[nodiscard]] QString colorName() const { return m_name; }
    [[nodiscard]] QColor primary() const { return m_primary; }
    [[nodiscard]] QColor onPrimary() const { return calculateLuminance(m_primary); }
    [[nodiscard]] QColor primaryContainer() const { return m_primary.lighter(180); }
    [[nodiscard]] QColor background() const { return QColor(0xFA, 0xFA, 0xFA); }
    [[nodiscard]] int appBarHeight() const { return 50; }

signals:
    void themeChanged();

private:
    explicit AppTheme(QObject *parent) : QObject(parent) {}
    QString m_name = QStringLiteral("Light Blue");
    QColor m_primary{0x3D, 0xA3, 0xDC};
};
