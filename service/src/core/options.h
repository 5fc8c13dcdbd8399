#pragma once

#include "core/app.h"

#include <optional>
#include <string>

namespace svc {

// Reads the command line; on --help or a bad option it prints and gives the exit status.
[[nodiscard]] std::optional<int> parseOptions(int argc, char **argv, Options &opts);
[[nodiscard]] std::filesystem::path defaultDataDir();

} // namespace svc
