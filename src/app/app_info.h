#pragma once

#include "auth_model.h"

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
    // The version record of the validation answer, with no "updatedAt".
    static inline const api::auth::Version iOs{std::nullopt, 16, QStringLiteral("1.2.7")};
    static constexpr const char *title = "VELANTO TORAVI";

    using QObject::QObject;
    [[nodiscard]] int versionCode() const { return int(iOs.versionCode.value_or(0)); }
    [[nodiscard]] QString versionName() const { return iOs.versionName.value_or(QString()); }
};
