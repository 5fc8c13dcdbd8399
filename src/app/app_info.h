#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The application's own version; the only version constant of the application.
class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int versionCode READ versionCode CONSTANT)
    Q_PROPERTY(QString versionName READ versionName CONSTANT)

public:
    struct Version {
        int versionCode;
        QString versionName;
    };
    static inline const Version iOs{16, QStringLiteral("1.2.7")};
    static constexpr const char *title = "VELANTO TORAVI";

    using QObject::QObject;
    [[nodiscard]] int versionCode() const { return iOs.versionCode; }
    [[nodiscard]] QString versionName() const { return iOs.versionName; }
};
