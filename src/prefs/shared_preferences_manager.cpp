#include "prefs/shared_preferences_manager.h"
#include "prefs/pref_key.h"
#include "prefs/prefs_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcPrefs, "toravi.prefs")

using json = nlohmann::ordered_json;

namespace {

const char *const kSealedMember = "sealed";

// The memory copy of the store: the file's JSON object, token values still sealed.
class PrefStore : public QObject {
public:
    explicit PrefStore(SharedPreferencesManager::Location location)
        : m_location(std::move(location))
        , m_secrets(m_location.secrets, this) {}

    json &values() {
        if (!m_loaded)
            load();
        return m_values;
    }
    SecretBox &secrets() { return m_secrets; }
    const SharedPreferencesManager::Location &location() const { return m_location; }

    // Makes `next` the stored state: the file is replaced atomically first, and only once it is
    // on disk does the memory copy follow, so memory never runs ahead of the file.
    bool replace(json next) {
        if (!save(next))
            return false;
        m_values = std::move(next);
        if (isSignedOut(m_values))
            clearSignOutPending();
        return true;
    }
    // The one exception to the rule above: a sign-out that cannot be saved still ends the
    // sign-in for the rest of the run, and the marker of a pending sign-out makes the next start
    // save it.
    void adopt(json next) { m_values = std::move(next); }

    static bool isSignedOut(const json &values) {
        const auto empty = [&](const char *key) {
            const auto it = values.find(key);
            return it != values.end() && it->is_string() &&
                   it->get_ref<const std::string &>().empty();
        };
        const auto login = values.find("isLogin");
        return login != values.end() && *login == false && empty("access") && empty("refresh");
    }

    // Stands beside the store while a sign-out is not yet on disk. It is written first, so that
    // a sign-out cut short by the end of the program is finished at the next start too.
    QString signOutMarkerPath() const { return m_location.filePath + QStringLiteral(".sign-out"); }
    bool signOutPending() const { return QFile::exists(signOutMarkerPath()); }
    bool markSignOutPending() {
        QDir().mkpath(QFileInfo(signOutMarkerPath()).absolutePath());
        QFile marker(signOutMarkerPath());
        if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcPrefs) << "The pending sign-out cannot be noted:" << marker.errorString();
            return false;
        }
        marker.close();
        return true;
    }
    void clearSignOutPending() {
        if (QFile::exists(signOutMarkerPath()) && !QFile::remove(signOutMarkerPath()))
            qCWarning(lcPrefs) << "The note of a pending sign-out cannot be removed";
    }

    // Set when a sign-out starts, cleared by the next stored sign-in.
    bool signingOut = false;

private:
    bool save(const json &next) {
        const QString path = m_location.filePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qCWarning(lcPrefs) << "Preferences cannot be written:" << file.errorString();
            return false;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const std::string text = next.dump(2);
        if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            qCWarning(lcPrefs) << "Preferences cannot be written:" << file.errorString();
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            qCWarning(lcPrefs) << "Preferences cannot be written:" << file.errorString();
            return false;
        }
        return true;
    }

    void load() {
        m_loaded = true;
        m_values = json::object();
        QFile file(m_location.filePath);
        if (!file.exists())
            return;
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcPrefs) << "Preferences cannot be read, starting empty:"
                               << file.errorString();
            return;
        }
        const QByteArray text = file.readAll();
        json parsed = json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            qCWarning(lcPrefs) << "The preference file is damaged and is read as empty:"
                               << m_location.filePath;
            return;
        }
        m_values = std::move(parsed);
    }

    SharedPreferencesManager::Location m_location;
    SecretBox m_secrets;
    json m_values = json::object();
    bool m_loaded = false;
};

// Moves on with every sign-out and every stored sign-in, and with every new store, so an answer
// can tell that the sign-in it was asked for is over. One counter for the process: a store that
// replaced another never takes an older store's number.
quint64 &generation() {
    static quint64 value = 1;
    return value;
}

PrefStore *&currentStore() {
    static PrefStore *store = nullptr;
    return store;
}

PrefStore *store() {
    auto *&s = currentStore();
    if (!s) {
        s = new PrefStore(SharedPreferencesManager::defaultLocation());
        if (auto *app = QCoreApplication::instance())
            s->setParent(app);
    }
    return s;
}

std::optional<json> toJson(const PrefValue &value) {
    if (const auto *text = std::get_if<QString>(&value))
        return json(text->toStdString());
    if (const auto *integer = std::get_if<qint64>(&value))
        return json(*integer);
    if (const auto *real = std::get_if<double>(&value))
        return json(*real);
    if (const auto *flag = std::get_if<bool>(&value))
        return json(*flag);
    return std::nullopt;
}

PrefValue fromJson(const json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return qint64(value.get<std::int64_t>());
    if (value.is_number_float())
        return value.get<double>();
    return std::monostate{};
}

// Spelled out as a PrefValue: a bare std::monostate in co_return would land in the task's own
// "no result yet" slot instead of in the value.
PrefValue absent() {
    return PrefValue(std::monostate{});
}

QString typeNameOf(const PrefValue &value) {
    if (const auto *unsupported = std::get_if<UnsupportedPref>(&value))
        return unsupported->typeName;
    return QStringLiteral("unknown");
}

} // namespace

bool SharedPreferencesManager::isProtectedKey(const QString &key) {
    const auto declared = PrefKey::find(key);
    return declared && declared->sealed;
}

SharedPreferencesManager::Location SharedPreferencesManager::defaultLocation() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    Location location;
    location.filePath = dir + QStringLiteral("/preferences.json");
    location.secrets.keyFilePath = dir + QStringLiteral("/preferences.key");
#ifndef TORAVI_HAVE_KEYCHAIN
    location.secrets.useKeyring = false;
#endif
    return location;
}

void SharedPreferencesManager::setLocation(Location location) {
    auto *&s = currentStore();
    if (s)
        s->deleteLater();
    ++generation();
    s = new PrefStore(std::move(location));
    if (auto *app = QCoreApplication::instance())
        s->setParent(app);
}

SharedPreferencesManager::Location SharedPreferencesManager::location() {
    return store()->location();
}

void SharedPreferencesManager::reportTypeMismatch(const QString &key) {
    qCWarning(lcPrefs) << "Preference" << key << "holds a value of another type";
}

QCoro::Task<PrefValue> SharedPreferencesManager::readValue(QString key) {
    QPointer<PrefStore> s = store();
    if (!PrefKey::find(key)) {
        qCWarning(lcPrefs) << "Preference" << key << "is not a key of the application";
        co_return absent();
    }
    const std::string name = key.toStdString();
    const json &values = s->values();
    const auto it = values.find(name);
    if (it == values.end())
        co_return absent();
    if (!isProtectedKey(key)) {
        if (it->is_structured() || it->is_null())
            qCWarning(lcPrefs) << "Preference" << key << "is damaged and is read as absent";
        co_return fromJson(*it);
    }
    if (it->is_string() && it->get_ref<const std::string &>().empty())
        co_return PrefValue(QString()); // signed out: nothing to open
    if (!it->is_object() || !it->contains(kSealedMember) || !(*it)[kSealedMember].is_string()) {
        qCWarning(lcPrefs) << "Protected preference" << key << "is damaged and is read as absent";
        co_return absent();
    }
    const auto sealed = QByteArray::fromStdString((*it)[kSealedMember].get<std::string>());
    const auto opened = co_await s->secrets().open(sealed);
    if (!opened) {
        qCWarning(lcPrefs) << "Protected preference" << key
                           << "cannot be opened with this user's key and is read as absent";
        co_return absent();
    }
    const json inner = json::parse(opened->begin(), opened->end(), nullptr, false);
    co_return inner.is_discarded() ? absent() : fromJson(inner);
}

QCoro::Task<bool> SharedPreferencesManager::writePref(QString key, bool value) {
    PrefEntries entries;
    entries.append({key, PrefValue(value)});
    const auto result = co_await writePrefs(std::move(entries));
    co_return result.ok;
}

QCoro::Task<bool> SharedPreferencesManager::writePref(QString key, QString value) {
    PrefEntries entries;
    entries.append({key, PrefValue(value)});
    const auto result = co_await writePrefs(std::move(entries));
    co_return result.ok;
}

QCoro::Task<SharedPreferencesManager::WriteResult>
SharedPreferencesManager::writePrefs(PrefEntries values) {
    co_return co_await write(std::move(values), std::nullopt);
}

QCoro::Task<SharedPreferencesManager::WriteResult>
SharedPreferencesManager::writePrefsFor(quint64 signIn, PrefEntries values) {
    co_return co_await write(std::move(values), signIn);
}

QCoro::Task<SharedPreferencesManager::WriteResult>
SharedPreferencesManager::write(PrefEntries values, std::optional<quint64> signIn) {
    QPointer<PrefStore> s = store();
    // What the write does to the sign-in, from the last entry of each key as the walk applies them.
    std::optional<bool> loginFlag;
    QHash<QString, bool> tokenEmptied;
    for (const auto &[key, value] : values) {
        if (key == PrefKey::isLogin)
            loginFlag = std::holds_alternative<bool>(value) ? std::optional(std::get<bool>(value))
                                                            : std::nullopt;
        else if (isProtectedKey(key))
            // Removing a token, like emptying it, stores none.
            tokenEmptied[key] =
                std::holds_alternative<std::monostate>(value) ||
                (std::holds_alternative<QString>(value) && std::get<QString>(value).isEmpty());
    }
    const bool signsIn = loginFlag == true;
    bool storesToken = false;
    for (auto it = tokenEmptied.cbegin(); it != tokenEmptied.cend(); ++it)
        storesToken = storesToken || !it.value();
    // Storing the signed-out state is a sign-out, however it is written.
    if (loginFlag == false && tokenEmptied.value(PrefKey::access) &&
        tokenEmptied.value(PrefKey::refresh))
        beginSignOut();

    // Every entry is checked and sealed before anything changes, so a refusal leaves the file
    // and the memory copy exactly as they were: a sign-in is stored whole or not at all.
    QList<std::pair<std::string, std::optional<json>>> changes;
    // Indexes, not structured bindings: GCC 12 loses them across a co_await in the loop.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString key = values[i].first;
        const PrefValue value = values[i].second;
        if (!PrefKey::find(key))
            co_return WriteResult{false, QStringLiteral("Unknown preference key: ") + key};
        const std::string name = key.toStdString();
        if (std::holds_alternative<std::monostate>(value)) {
            changes.append({name, std::nullopt});
            continue;
        }
        std::optional<json> stored = toJson(value);
        if (!stored)
            co_return WriteResult{false,
                                  QStringLiteral("Unsupported value type: ") + typeNameOf(value)};
        if (isProtectedKey(key) && stored->is_string() &&
            stored->get_ref<const std::string &>().empty()) {
            // Kept as it is: an empty token is no secret.
        } else if (isProtectedKey(key)) {
            const std::string plain = stored->dump();
            const auto sealed = co_await s->secrets().seal(QByteArray::fromStdString(plain));
            if (!s)
                co_return WriteResult{false, QStringLiteral("The preferences were closed")};
            if (!sealed)
                co_return WriteResult{false, QStringLiteral("The value of \"") + key +
                                                 QStringLiteral("\" could not be protected")};
            stored = json::object({{kSealedMember, sealed->toStdString()}});
        }
        changes.append({name, std::move(stored)});
    }
    if (!s)
        co_return WriteResult{false, QStringLiteral("The preferences were closed")};

    // From here on nothing waits: the changes land on the state as it is now, so a write that
    // ran meanwhile is kept, and a sign-out that started meanwhile is seen.
    if (signIn && (*signIn != generation() || s->signingOut))
        co_return WriteResult{false, QStringLiteral("The sign-in these tokens belong to is over")};
    if (storesToken && s->signingOut && !signsIn)
        co_return WriteResult{false, QStringLiteral("Signed out: only a sign-in stores tokens")};
    json next = s->values();
    for (auto &[name, stored] : changes) {
        if (stored)
            next[name] = std::move(*stored);
        else
            next.erase(name);
    }
    if (next != s->values() && !s->replace(std::move(next)))
        co_return WriteResult{false, QStringLiteral("The preferences could not be saved")};
    if (signsIn) {
        // A new sign-in supersedes a sign-out that is still to be saved.
        s->signingOut = false;
        ++generation();
        s->clearSignOutPending();
    }
    co_return WriteResult{};
}

quint64 SharedPreferencesManager::signInGeneration() {
    return generation();
}

void SharedPreferencesManager::beginSignOut() {
    store()->signingOut = true;
    ++generation();
}

bool SharedPreferencesManager::isSigningOut() {
    return store()->signingOut;
}

QCoro::Task<SharedPreferencesManager::WriteResult> SharedPreferencesManager::writeSignedOut() {
    PrefStore *s = store();
    beginSignOut();
    const bool noted = s->markSignOutPending();
    json next = s->values();
    next[PrefKey::isLogin.toStdString()] = false;
    next[PrefKey::access.toStdString()] = "";
    next[PrefKey::refresh.toStdString()] = "";
    if (s->replace(next)) // which drops the note: the sign-out is on disk
        co_return WriteResult{};
    s->adopt(std::move(next));
    if (noted) {
        qCWarning(lcPrefs) << "The sign-out could not be saved; the next start saves it";
        co_return WriteResult{false, QStringLiteral("The sign-out could not be saved; it is "
                                                    "saved again at the next start")};
    }
    qCWarning(lcPrefs) << "The sign-out could not be saved, nor noted for the next start";
    co_return WriteResult{false, QStringLiteral("The sign-out could not be saved")};
}

bool SharedPreferencesManager::signOutPending() {
    return store()->signOutPending();
}

QCoro::Task<SharedPreferencesManager::WriteResult> SharedPreferencesManager::retryPendingSignOut() {
    if (!signOutPending())
        co_return WriteResult{};
    qCInfo(lcPrefs) << "Saving the sign-out that could not be saved last time";
    co_return co_await writeSignedOut();
}
