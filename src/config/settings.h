#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Where the application reaches the outside world. Defaults point at the reference library
// service on loopback; a config file in the user's config folder, then environment variables,
// then command-line options override them.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString apiUrl READ apiUrl NOTIFY changed)
    Q_PROPERTY(QString supportPhone READ supportPhone NOTIFY changed)
    Q_PROPERTY(QString chatHost READ chatHost NOTIFY changed)
    Q_PROPERTY(QString websiteHost READ websiteHost NOTIFY changed)
    Q_PROPERTY(QString updateUrl READ updateUrl NOTIFY changed)

public:
    struct Values {
        QString apiUrl = QStringLiteral("http://127.0.0.1:8787");
        QString supportPhone = QStringLiteral("6281100002024");
        QString chatHost = QStringLiteral("api.whatsapp.com");
        QString websiteHost = QStringLiteral("127.0.0.1:8787");
        QString updateUrl = QStringLiteral("http://127.0.0.1:8787/unduh");
        // A lab computer shared by a class: "1" (or true, yes, on) turns it on.
        QString sharedComputer = QStringLiteral("0");
        // On a shared computer, minutes without input before the sign-out is offered.
        QString idleSignOutMinutes = QStringLiteral("15");
    };
    static constexpr int kDefaultIdleSignOutMinutes = 15;

    static Settings *instance();

    // Applies config file, environment and arguments (argv without the program name is fine too).
    // Returns false and fills `error` on a missing value, or on an API root that is not https
    // (plain http only on loopback); the values stay as they were then.
    bool load(const QStringList &arguments, QString *error = nullptr);
    void setValues(const Values &values);
    [[nodiscard]] const Values &values() const { return m_values; }

    [[nodiscard]] QString apiUrl() const { return m_values.apiUrl; }
    [[nodiscard]] QString supportPhone() const { return m_values.supportPhone; }
    [[nodiscard]] QString chatHost() const { return m_values.chatHost; }
    [[nodiscard]] QString websiteHost() const { return m_values.websiteHost; }
    [[nodiscard]] QString updateUrl() const { return m_values.updateUrl; }
    // A computer shared by a class: nothing of a student stays after the sign-out.
    [[nodiscard]] bool sharedComputer() const;
    [[nodiscard]] int idleSignOutMinutes() const;

    // The settings in force, one "name=value" a line (--print-settings).
    [[nodiscard]] QString printable() const;
    // The text that --help prints.
    [[nodiscard]] static QString helpText();
    // Path of the config file ("settings.ini" in the user's config folder).
    [[nodiscard]] static QString configFilePath();
    // Removes the options this class understands from the list; the rest is returned.
    [[nodiscard]] static QStringList withoutOwnOptions(const QStringList &arguments);

signals:
    void changed();

private:
    explicit Settings(QObject *parent = nullptr)
        : QObject(parent) {}
    Values m_values;
};
