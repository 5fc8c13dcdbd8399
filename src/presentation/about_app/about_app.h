#pragma once

#include "api/auth/auth_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// What the information screens tell about the application itself: its dates, its version and
// the links to its terms and privacy policy. The screen about the application has no route
// controller, so this small singleton serves it (and the shared footer).
class AboutApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString releaseDate READ releaseDate CONSTANT)
    // "v" and the version name.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The highlights, one line each, numbered.
    Q_PROPERTY(QStringList features READ features CONSTANT)
    // What is new in this version; none so far, and the section shows only when there is.
    Q_PROPERTY(QStringList releaseNotes READ releaseNotes CONSTANT)

public:
    static inline const QString kReleaseDate = QStringLiteral("18 Maret 2024");
    static inline const QString kPrivacyPath = QStringLiteral("/kebijakanprivasi");
    static inline const QString kTermsPath = QStringLiteral("/syaratdanketentuan");

    static AboutApp *instance();
    static AboutApp *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] QString releaseDate() const { return kReleaseDate; }
    [[nodiscard]] static QString versionText();
    [[nodiscard]] static QStringList features();
    [[nodiscard]] QStringList releaseNotes() const { return {}; }

    // When the version was last updated, as the start-up check of the sign-in received it ("-"
    // before any check succeeded). Read when a screen asks: a later check may bring it.
    Q_INVOKABLE static QString updateDate();
    [[nodiscard]] static QString
    updateDateOf(const std::optional<api::auth::AuthValidate> &validation);

    // The footer's two links, in the browser.
    Q_INVOKABLE static bool openPrivacyPolicy();
    Q_INVOKABLE static bool openTerms();
    // A page of the product website. The host setting may name its scheme; without one the
    // site is reached over https, except on this machine, where the reference service speaks
    // plain http.
    [[nodiscard]] static QString websiteUrl(const QString &path);

private:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit AboutApp(QObject *parent)
        : QObject(parent) {}
};
