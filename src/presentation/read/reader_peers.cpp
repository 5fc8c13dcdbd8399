#include "presentation/read/reader_peers.h"

#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"

QCoro::Task<QString> ReaderPeers::memberId() const {
    if (profileMemberId) {
        if (auto id = profileMemberId(); id && !id->isEmpty())
            co_return *id;
    }
    // Before the profile has arrived the stored id is the same member's: rows written now must
    // not be filed under nobody, or the offline library would never find them.
    const auto stored = co_await SharedPreferencesManager::readPref<QString>(PrefKey::idUser);
    co_return stored.value_or(QString());
}

QCoro::Task<> ReaderPeers::reload() const {
    if (reloadCollection)
        co_await reloadCollection();
}

ReaderPeers &ReaderPeers::application() {
    static ReaderPeers peers;
    return peers;
}
