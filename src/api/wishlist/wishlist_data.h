#pragma once

#include "api/api_response.h"
#include "api/cancel_token.h"
#include "api/wishlist/wishlist_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace api::wishlist {
QCoro::Task<APIResponse<WishlistAll>> getAllWishlist(QString perpustakaanId,
                                                     std::optional<CancelToken> cancelToken = {});
QCoro::Task<APIResponse<Wishlist>> createOneWishlist(QString bukuPerpustakaanId,
                                                     std::optional<CancelToken> cancelToken = {});
// The item goes in the body of the DELETE, not in the path; the answer is not read.
QCoro::Task<APIResponse<NoRecord>> deleteOneWishlist(QString bukuPerpustakaanId,
                                                     std::optional<CancelToken> cancelToken = {});
} // namespace api::wishlist
