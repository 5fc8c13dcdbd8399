#pragma once

#include "api_response.h"
#include "cancel_token.h"
#include "koleksi_model.h"
#include "transaksi_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace api::transaksi {
// Borrowing names the catalogue entry, renting names the book; the member is the token's.
QCoro::Task<APIResponse<ModelPinjam>> pinjamCreateOne(QString bukuPerpustakaanId);
QCoro::Task<APIResponse<ModelSewa>> sewaCreateOne(QString bukuId);
} // namespace api::transaksi

namespace api::koleksi {
// Any success means the book is in the collection; the answer is kept as received.
QCoro::Task<APIResponse<Json>> checkCollection(QString bukuId);
QCoro::Task<APIResponse<ModelKoleksi>> getCollections(QString perpustakaanId,
                                                      std::optional<Json> query = {},
                                                      std::optional<CancelToken> cancelToken = {});
QCoro::Task<APIResponse<BukuAnggota>> getOneBukuAnggota(QString bukuAnggotaId);
} // namespace api::koleksi
