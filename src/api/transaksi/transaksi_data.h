#pragma once

#include "api/api_response.h"
#include "api/transaksi/transaksi_model.h"

#include <qcoro/qcorotask.h>

namespace api::transaksi {
// Borrowing names the catalogue entry, renting names the book; the member is the token's.
QCoro::Task<APIResponse<ModelPinjam>> pinjamCreateOne(QString bukuPerpustakaanId);
QCoro::Task<APIResponse<ModelSewa>> sewaCreateOne(QString bukuId);
} // namespace api::transaksi
