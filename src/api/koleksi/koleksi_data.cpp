/*
 * Issues the collection requests: a membership check whose answer stays raw Json, a paged
 * collection list with optional query and cancel token, and one member book by id.
 */
#include "api/koleksi/koleksi_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::koleksi {

QCoro::Task<APIResponse<Json>> checkCollection(QString bukuId) {
    // rawParam names no record type, and the answer comes back as Json.
    co_return co_await APIClient::instance()->get(rawParam(APIPath::koleksiCheck(bukuId)));
}

QCoro::Task<APIResponse<ModelKoleksi>> getCollections(QString perpustakaanId,
                                                      std::optional<Json> query,
                                                      std::optional<CancelToken> cancelToken) {
    auto param = recordParam<ModelKoleksi>(APIPath::koleksi(perpustakaanId));
    param.queryParameters = std::move(query);
    co_return co_await APIClient::instance()->get(std::move(param), std::move(cancelToken));
}

QCoro::Task<APIResponse<BukuAnggota>> getOneBukuAnggota(QString bukuAnggotaId) {
    co_return co_await APIClient::instance()->get(
        recordParam<BukuAnggota>(APIPath::oneBukuAnggota(bukuAnggotaId)));
}

} // namespace api::koleksi
