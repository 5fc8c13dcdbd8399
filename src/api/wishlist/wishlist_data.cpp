#include "wishlist_data.h"

#include "api_call.h"
#include "api_path.h"

namespace api::wishlist {

namespace {
Json itemBody(const QString &bukuPerpustakaanId) {
    Json body = Json::object();
    body["bukuPerpustakaanId"] = toJson(bukuPerpustakaanId);
    return body;
}
} // namespace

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
    APIParam<NoRecord> param;
    param.path = APIPath::wishlist();
    param.data = itemBody(bukuPerpustakaanId);
    co_return co_await APIClient::instance()->del(std::move(param), std::move(cancelToken));
}

} // namespace api::wishlist

namespace api::voucher {

QCoro::Task<APIResponse<Redeem>> redeemVoucher(QString code) {
    co_return co_await APIClient::instance()->post(recordParam<Redeem>(APIPath::redeemVoucher(code)));
}

QCoro::Task<APIResponse<VoucherInfoAll>> getVoucherInfoAll() {
    co_return co_await APIClient::instance()->get(
        recordParam<VoucherInfoAll>(APIPath::listGetVoucher));
}

} // namespace api::voucher

namespace api::faq {
QCoro::Task<APIResponse<ModelFaq>> getFaq() {
    co_return co_await APIClient::instance()->get(recordParam<ModelFaq>(APIPath::faq));
}
} // namespace api::faq
