#include "theme/text_size.h"

#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "theme/app_text_style.h"

namespace TextSize {

QCoro::Task<> applyStored() {
    // Kept as text, as the preferences keep every number written one at a time.
    const std::optional<QString> stored =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::ukuranTeks);
    if (!stored || !AppTextStyle::setPercent(stored->toInt()))
        AppTextStyle::setPercent(100);
}

QCoro::Task<bool> choose(int percent) {
    if (!AppTextStyle::setPercent(percent))
        co_return false;
    co_return co_await SharedPreferencesManager::writePref(PrefKey::ukuranTeks,
                                                           QString::number(percent));
}

} // namespace TextSize
