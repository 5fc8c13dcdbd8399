#pragma once

#include "api/api_client.h"
#include "api/auth/auth_model.h"

#include <optional>

namespace api::auth {

// The new token pair of an answer to "/auth/refresh". Only a 2xx answer whose "result" holds
// both tokens as non-empty text counts: a "{}" from a proxy or half a pair must never replace
// the pair that is stored.
[[nodiscard]] std::optional<signin::Token> readRefreshAnswer(const HttpResult &answer);

} // namespace api::auth
