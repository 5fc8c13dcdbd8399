/*
 * Reads the refresh answer with the client's own record reading, then keeps the pair only when
 * both tokens are filled.
 */
#include "api/auth/refresh_answer.h"

namespace api::auth {

std::optional<signin::Token> readRefreshAnswer(const HttpResult &answer) {
    if (!answer.isSuccess())
        return std::nullopt;
    const auto response = APIClient::toResponse<RefreshAnswer>(answer, {});
    if (!response.data || !response.data->token)
        return std::nullopt;
    const signin::Token &pair = *response.data->token;
    // An empty string is refused just like a missing token.
    const auto filled = [](const std::optional<QString> &text) { return text && !text->isEmpty(); };
    if (!filled(pair.accessToken) || !filled(pair.refreshToken))
        return std::nullopt;
    return pair;
}

} // namespace api::auth
