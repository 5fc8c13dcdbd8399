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
// the disk and opened when read; callers see plain text. An empty token (the signed-out state)
// holds no secret and is kept as it is, so that signing out never depends on the sealing key.
//
// A sign-out holds: once it has started, no token is stored again until the next sign-in (a
// write that sets "isLogin" to true), and a write made for an older sign-in (a token refresh
// that was on its way) is refused. A sign-out whose write does not reach the disk is still the
// state of the rest of the run, and is written again at the next start.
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

    // Same, for an answer that belongs to the sign-in `signIn` (signInGeneration() when its
    // request left): refused, with nothing written, when a sign-out has started or another
    // sign-in has been stored since.
    static QCoro::Task<WriteResult> writePrefsFor(quint64 signIn, PrefEntries values);

    // Which sign-in the stored tokens belong to; it moves on when a sign-out starts and when a
    // sign-in is stored.
    [[nodiscard]] static quint64 signInGeneration();
    // A sign-out has started: from now on tokens are not stored again until the next sign-in.
    static void beginSignOut();
    [[nodiscard]] static bool isSigningOut();
    // Stores the signed-out state: "isLogin" false, "access" and "refresh" empty; no other key
    // changes. Reports whether it reached the disk. When it did not, the rest of the run reads
    // the signed-out state all the same and signOutPending() asks the next start to write it.
    static QCoro::Task<WriteResult> writeSignedOut();
    // A sign-out did not reach the disk (a failed write, or the program ended half-way).
    [[nodiscard]] static bool signOutPending();
    // Writes the signed-out state again when a sign-out is pending; ok when none is.
    static QCoro::Task<WriteResult> retryPendingSignOut();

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
    static QCoro::Task<WriteResult> write(PrefEntries values, std::optional<quint64> signIn);
};
