#pragma once

#include <qcoro/qcorotask.h>

// The text size chosen under "Akun", kept in the preferences of this computer.
namespace TextSize {

// Applies the stored size (100 % when none is stored or the stored one is not offered).
QCoro::Task<> applyStored();
// Applies `percent` at once and keeps it; false when it is not offered or cannot be kept.
QCoro::Task<bool> choose(int percent);

} // namespace TextSize
