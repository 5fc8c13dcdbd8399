/*
 * Holds the application's outside addresses and shared-computer settings, built in layers. The
 * Values defaults come first, then keys in the INI config file, then non-empty environment
 * variables, then command-line options, each layer overriding the one before. The kOptions table
 * drives every step: it links each option name to its environment variable and to a member pointer
 * into Values. The same table feeds helpText, printable and withoutOwnOptions, which strips these
 * options before CommandLine::parse sees the rest. load checks the merged values and commits them
 * through setValues, which emits changed, only when every check passes.
 */
#include "config/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace {

struct Option {
    const char *name;   // command-line option and config key
    const char *envVar; // environment override
    // The Values member this setting fills, applied as v.*member.
    QString Settings::Values::*member;
    const char *help;
    // A switch: given alone on the command line it means "1".
    bool flag = false;
};

// The order here is the order of helpText and printable; only shared-computer is a flag.
const Option kOptions[] = {
    {"api-url", "TORAVI_API_URL", &Settings::Values::apiUrl, "API root of the library service"},
    {"support-phone", "TORAVI_SUPPORT_PHONE", &Settings::Values::supportPhone,
     "WhatsApp number of the support desk"},
    {"chat-host", "TORAVI_CHAT_HOST", &Settings::Values::chatHost,
     "host of the WhatsApp click-to-chat links"},
    {"website-host", "TORAVI_WEBSITE_HOST", &Settings::Values::websiteHost,
     "host of the product website"},
    {"update-url", "TORAVI_UPDATE_URL", &Settings::Values::updateUrl,
     "link opened by \"Perbarui Sekarang\""},
    {"shared-computer", "TORAVI_SHARED_COMPUTER", &Settings::Values::sharedComputer,
     "a computer shared by a class (1 or 0): a sign-out leaves nothing of the student", true},
    {"idle-sign-out-minutes", "TORAVI_IDLE_SIGN_OUT_MINUTES", &Settings::Values::idleSignOutMinutes,
     "on a shared computer, minutes without input before the student is signed out"},
};

// Case and surrounding spaces are ignored, so " TRUE " counts as on; a value neither isOn nor
// isOff accepts is refused by load.
bool isOn(const QString &value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes") ||
           v == QLatin1String("on");
}

bool isOff(const QString &value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no") ||
           v == QLatin1String("off");
}

// Minutes from 1 to a day; nothing else is a sensible idle time.
std::optional<int> minutesOf(const QString &value) {
    bool ok = false;
    // Example: " 30 " gives 30, while "0", "1441" and "abc" give nothing.
    const int minutes = value.trimmed().toInt(&ok);
    if (!ok || minutes < 1 || minutes > 24 * 60)
        return std::nullopt;
    return minutes;
}

const Option *findOption(const QString &arg, QString *inlineValue) {
    if (!arg.startsWith(QLatin1String("--")))
        return nullptr;
    QString name = arg.mid(2);
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        *inlineValue = name.mid(eq + 1);
        name.truncate(eq);
    }
    for (const auto &o : kOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

bool isLoopbackHost(const QString &host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Tokens and password digests travel to the API root with every request, so it must be HTTPS;
// plain HTTP is kept for the reference service on this machine.
QString apiRootProblem(const QString &root) {
    // Strict parsing makes a malformed address invalid instead of quietly correcting it.
    const QUrl url(root, QUrl::StrictMode);
    const auto setting = QLatin1String("api-url");
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return QStringLiteral("The setting %1 (\"%2\") is not an http(s) address")
            .arg(setting, root);
    if (url.scheme() == QLatin1String("http") && !isLoopbackHost(url.host()))
        return QStringLiteral("The setting %1 (\"%2\") uses plain http on another machine: "
                              "tokens and password digests would travel in clear. Use an "
                              "https:// address (plain http is allowed only for loopback).")
            .arg(setting, root);
    return {};
}

} // namespace

// Created once on the first call, with the application object that exists at that moment as its
// parent.
Settings *Settings::instance() {
    static Settings *s = new Settings(QCoreApplication::instance());
    return s;
}

QString Settings::configFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("velanto-toravi/settings.ini"));
}

bool Settings::load(const QStringList &arguments, QString *error) {
    // Starts from the defaults, not from the values in force, so each load rebuilds everything;
    // m_values changes only at the end.
    Values v;
    {
        QSettings file(configFilePath(), QSettings::IniFormat);
        // Only keys present in the file override a default, and each is read as a string.
        for (const auto &o : kOptions) {
            const QString key = QLatin1String(o.name);
            if (file.contains(key))
                v.*o.member = file.value(key).toString();
        }
    }
    for (const auto &o : kOptions) {
        const QByteArray env = qgetenv(o.envVar);
        // An empty variable counts as unset, so it cannot blank a setting.
        if (!env.isEmpty())
            v.*o.member = QString::fromLocal8Bit(env);
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        const Option *o = findOption(arguments[i], &value);
        if (!o)
            continue;
        // A flag without "=" means "1" and never takes the next argument; "--shared-computer=0"
        // still turns it off.
        if (o->flag && !arguments[i].contains(QLatin1Char('='))) {
            value = QStringLiteral("1");
        } else if (!arguments[i].contains(QLatin1Char('='))) {
            // Any other option takes the following argument. At the end of the list there is none,
            // which is an error, and nothing is applied.
            if (i + 1 >= arguments.size()) {
                if (error)
                    *error = QStringLiteral("Option %1 needs a value").arg(arguments[i]);
                return false;
            }
            // The next argument is taken whatever it looks like, so "--api-url --help" makes the
            // root "--help", which the URL check then refuses.
            value = arguments[++i];
        }
        // A repeated option keeps its last value.
        v.*o->member = value;
    }
    // A trailing slash would double the separator in every path built on the root.
    while (v.apiUrl.endsWith(QLatin1Char('/')))
        v.apiUrl.chop(1);
    if (const QString problem = apiRootProblem(v.apiUrl); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // The checks run on the merged values, so a bad file value that a command-line option
    // overrides does not stop the start.
    if (!isOn(v.sharedComputer) && !isOff(v.sharedComputer)) {
        if (error)
            *error = QStringLiteral("The setting shared-computer (\"%1\") is neither 1 nor 0")
                         .arg(v.sharedComputer);
        return false;
    }
    if (!minutesOf(v.idleSignOutMinutes)) {
        if (error)
            *error = QStringLiteral("The setting idle-sign-out-minutes (\"%1\") is not a number "
                                    "of minutes from 1 to 1440")
                         .arg(v.idleSignOutMinutes);
        return false;
    }
    // Committed only after every check has passed, so a failing load leaves m_values and the
    // listeners untouched.
    setValues(v);
    return true;
}

// Skips exactly what load consumes, including the value after a non-flag option, so "--api-url X
// --version" leaves only "--version". A trailing option without a value is dropped here, and load
// reports it.
QStringList Settings::withoutOwnOptions(const QStringList &arguments) {
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        if (const Option *o = findOption(arguments[i], &value)) {
            if (!o->flag && !arguments[i].contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        rest << arguments[i];
    }
    return rest;
}

bool Settings::sharedComputer() const {
    // Any value isOn does not recognise reads as off.
    return isOn(m_values.sharedComputer);
}

int Settings::idleSignOutMinutes() const {
    // Falls back to the default for a value set through setValues that minutesOf refuses.
    return minutesOf(m_values.idleSignOutMinutes).value_or(kDefaultIdleSignOutMinutes);
}

void Settings::setValues(const Values &values) {
    // Emitted even when nothing changed; every property shares this one signal.
    m_values = values;
    emit changed();
}

QString Settings::helpText() {
    QString text =
        QStringLiteral("Options (each also read from %1 and from its environment variable):\n")
            .arg(configFilePath());
    for (const auto &o : kOptions) {
        // Options that are not flags show " VALUE" after the name; width -27 left-aligns the name
        // so the descriptions line up.
        const QString name =
            QLatin1String(o.name) + (o.flag ? QString() : QStringLiteral(" VALUE"));
        text += QStringLiteral("  --%1  %2 (env %3)\n")
                    .arg(name, -27)
                    .arg(QLatin1String(o.help), QLatin1String(o.envVar));
    }
    text += QStringLiteral(
        "  --print-settings               print the settings in force, one name=value a line\n");
    text += QStringLiteral("  --help                         show this text\n");
    return text;
}

// Values are printed as they are in force, after the trailing slash is trimmed and without
// quoting.
QString Settings::printable() const {
    QString text;
    for (const auto &o : kOptions)
        text += QLatin1String(o.name) + u'=' + m_values.*(o.member) + u'\n';
    return text;
}
