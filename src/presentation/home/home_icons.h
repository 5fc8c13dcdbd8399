#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The small line drawings of the tab bar, the home screen and the account screen. Each is a
// vector drawing with its colour written into it, so a drawing in the library colour is drawn
// anew, crisp at any size, whenever the selection or the library changes.
class HomeIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static HomeIcons *instance();
    static HomeIcons *create(QQmlEngine *, QJSEngine *);

    // The drawing `name` in `color` as a picture address; empty for an unknown name.
    Q_INVOKABLE static QUrl icon(const QString &name, const QColor &color);
    // The drawing's text, with the colour as six hexadecimal digits ("#1a2b3c").
    [[nodiscard]] static QString svg(const QString &name, const QColor &color);
    [[nodiscard]] static QStringList names();

private:
    explicit HomeIcons(QObject *parent)
        : QObject(parent) {}
};
