/*
 * Sends the voucher requests: redeeming a code, which travels in the path with no body, and
 * fetching the list of voucher sellers. Each answer is read into its record.
 */
#include "api/voucher/voucher_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::voucher {

QCoro::Task<APIResponse<Redeem>> redeemVoucher(QString code) {
    co_return co_await APIClient::instance()->post(
        recordParam<Redeem>(APIPath::redeemVoucher(code)));
}

QCoro::Task<APIResponse<VoucherInfoAll>> getVoucherInfoAll() {
    co_return co_await APIClient::instance()->get(
        recordParam<VoucherInfoAll>(APIPath::listGetVoucher));
}

} // namespace api::voucher
