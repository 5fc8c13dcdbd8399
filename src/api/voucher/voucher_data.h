/*
 * Declares the voucher calls, each an awaitable task yielding the client's response with its
 * record.
 */
#pragma once

#include "api/api_response.h"
#include "api/voucher/voucher_model.h"

#include <qcoro/qcorotask.h>

namespace api::voucher {
QCoro::Task<APIResponse<Redeem>> redeemVoucher(QString code);
QCoro::Task<APIResponse<VoucherInfoAll>> getVoucherInfoAll();
} // namespace api::voucher
