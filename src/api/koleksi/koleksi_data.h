#pragma once

#include "api/api_response.h"
#include "api/cancel_token.h"
#include "api/koleksi/koleksi_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace api::koleksi {
// Any success means the book is in the collection; the answer is kept as received.
QCoro::Task<APIResponse<Json>> checkCollection(QString bukuId);
QCoro::Task<APIResponse<ModelKoleksi>> getCollections(QString perpustakaanId,
                                                      std::optional<Json> query = {},
                                                      std::optional<CancelToken> cancelToken = {});
QCoro::Task<APIResponse<BukuAnggota>> getOneBukuAnggota(QString bukuAnggotaId);
} // namespace api::koleksi
