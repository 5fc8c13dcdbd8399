/*
 * Wraps three wishlist requests: listing a library's wishlist, adding an item and deleting it.
 * Adding and deleting use the same path and the same body naming the catalogue entry. Each call
 * passes its optional cancel token on to the client.
 */
#include "api/wishlist/wishlist_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::wishlist {

namespace {
// Shared by create and delete, so both always send the identical key.
Json itemBody(const QString &bukuPerpustakaanId) {
    Json body = Json::object();
    body["bukuPerpustakaanId"] = toJson(bukuPerpustakaanId);
    return body;
}
} // namespace

// The library id selects the list through the path, and no body is sent.
QCoro::Task<APIResponse<WishlistAll>> getAllWishlist(QString perpustakaanId,
                                                     std::optional<CancelToken> cancelToken) {
    co_return co_await APIClient::instance()->get(
        recordParam<WishlistAll>(APIPath::wishlist(perpustakaanId)), std::move(cancelToken));
}

QCoro::Task<APIResponse<Wishlist>> createOneWishlist(QString bukuPerpustakaanId,
                                                     std::optional<CancelToken> cancelToken) {
    co_return co_await APIClient::instance()->post(
        recordParam<Wishlist>(APIPath::wishlist(), itemBody(bukuPerpustakaanId)),
        std::move(cancelToken));
}

QCoro::Task<APIResponse<NoRecord>> deleteOneWishlist(QString bukuPerpustakaanId,
                                                     std::optional<CancelToken> cancelToken) {
    // Same path and body as createOneWishlist; only the HTTP method differs.
    APIParam<NoRecord> param;
    param.path = APIPath::wishlist();
    param.data = itemBody(bukuPerpustakaanId);
    co_return co_await APIClient::instance()->del(std::move(param), std::move(cancelToken));
}

} // namespace api::wishlist
