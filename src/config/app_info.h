#pragma once

#include "api/auth/auth_model.h"
#include "config/version.h"

#include <QString>

// The application's own version; the only version constant of the application, generated from
// the project version of the build.
struct AppInfo {
    // The version record of the validation answer, with no "updatedAt".
    static inline const api::auth::Version iOs{std::nullopt, TORAVI_VERSION_CODE,
                                               QStringLiteral(TORAVI_VERSION_NAME)};
    static constexpr const char *title = "VELANTO TORAVI";
    // The version as the profile and the about screen show it: "v1.2.7".
    static QString shortVersion() {
        return QStringLiteral("v") + iOs.versionName.value_or(QString());
    }
};
