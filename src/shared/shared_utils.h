#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The shared helpers, for QML.
class Utils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Utils *instance();
    static Utils *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static bool launchUrl(const QString &url);
    // Accepts a date, or nothing (undefined, null) which is never today.
    Q_INVOKABLE static bool isToday(const QVariant &date);
    // Cover and picture address of an asset id; empty for an absent id, so an Image shows none.
    Q_INVOKABLE static QUrl publicAssetUrl(const QString &id);
    // The id of a public asset of the service at `url`, or empty when it is any other address.
    [[nodiscard]] static QString publicAssetId(const QUrl &url);

private:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit Utils(QObject *parent)
        : QObject(parent) {}
};
