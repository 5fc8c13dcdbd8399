#pragma once

#include "core/http.h"

#include <string>

namespace svc {

// Refuses (403) a library the member has no right to, or one that is not active.
void requireLibraryAccess(Ctx &ctx, const std::string &perpustakaanId);

} // namespace svc
