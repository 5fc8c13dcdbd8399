#pragma once

#include "core/util.h"

#include <string>

namespace svc {

// Generated images of the demo world. "params" is the JSON stored with the asset.
[[nodiscard]] std::string renderImage(const std::string &kind, const json &params);

} // namespace svc
