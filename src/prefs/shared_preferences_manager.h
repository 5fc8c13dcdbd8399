#pragma once

#include "prefs/pref_value.h"
#include "prefs/secret_box.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>

// The application's key-value preferences: sign-in state, token pair, member and library ids,
// library colour. Values are text, integer, double or boolean and survive restarts.
//
// The store is one JSON file in the user's data folder, loaded at the first call of the run and
// kept in memory; every write replaces the file atomically (QSaveFile) before the memory copy
// changes, so a crash or a failed write leaves the previous state. A damaged file is logged and
// read as empty. The token keys "access" and "refresh" are sealed by SecretBox before they reach
// the disk and opened when read; callers see plain text.
//
// The operations are coroutines because opening the token key may wait for the system keyring.
// All callers are on the UI thread; nothing is locked, the last write of a key wins.
class SharedPreferencesManager {
public:
    struct WriteResult {
        bool ok = true;
        // "Unsupported value type: <type>" or why a value could not be stored.
        QString error;
    };

    // The stored value, or std::monostate when the key is absent.
    static QCoro::Task<PrefValue> readValue(QString key);

    // The value under `key` as T (QString, qint64, double or bool), or nothing when the key is
    // absent. A value of another type is the caller's mistake: logged, read as nothing.
    template <typename T> static QCoro::Task<std::optional<T>> readPref(QString key) {
        static_assert(std::is_same_v<T, QString> || std::is_same_v<T, qint64> ||
                          std::is_same_v<T, double> || std::is_same_v<T, bool>,
                      "preferences hold text, integers, doubles and booleans");
        const PrefValue value = co_await readValue(key);
        if (std::holds_alternative<std::monostate>(value))
            co_return std::nullopt;
        if (const T *typed = std::get_if<T>(&value))
            co_return *typed;
        reportTypeMismatch(key);
        co_return std::nullopt;
    }

    // A boolean is stored as a boolean, anything else as its text. Returns whether it was stored.
    static QCoro::Task<bool> writePref(QString key, bool value);
    static QCoro::Task<bool> writePref(QString key, QString value);
    template <typename T>
    requires std::is_arithmetic_v<T> &&
        (!std::is_same_v<T, bool>)static QCoro::Task<bool> writePref(QString key, T value) {
        return writePref(std::move(key), QString::number(value));
    }

    // Writes the entries in their order: text, integer, double and boolean as such, no value
    // removes the key, a later entry for a key wins. All or nothing: an unknown key, a value
    // of another type ("Unsupported value type: <type>"), a token that cannot be sealed or a
    // file that cannot be saved leaves the file and the memory copy as they were.
    static QCoro::Task<WriteResult> writePrefs(PrefEntries values);

    // Where the store lives. The first call of the run uses the defaults (the user's data folder,
    // keyring on); tests point it at a folder of their own. Drops the memory copy.
    struct Location {
        QString filePath;
        SecretBox::Options secrets;
    };
    static Location defaultLocation();
    static void setLocation(Location location);
    [[nodiscard]] static Location location();

    // The keys kept sealed on disk.
    [[nodiscard]] static bool isProtectedKey(const QString &key);

private:
    static void reportTypeMismatch(const QString &key);
};
