#pragma once

#include "api_response.h"
#include "cancel_token.h"
#include "faq_model.h"
#include "voucher_model.h"
#include "wishlist_model.h"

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

namespace api::voucher {
QCoro::Task<APIResponse<Redeem>> redeemVoucher(QString code);
QCoro::Task<APIResponse<VoucherInfoAll>> getVoucherInfoAll();
} // namespace api::voucher

namespace api::faq {
QCoro::Task<APIResponse<ModelFaq>> getFaq();
}
