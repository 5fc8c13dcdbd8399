#include "transaksi_data.h"

#include "api_call.h"
#include "api_path.h"

namespace api::transaksi {

QCoro::Task<APIResponse<ModelPinjam>> pinjamCreateOne(QString bukuPerpustakaanId) {
    Json body = Json::object();
    body["bukuPerpustakaanId"] = toJson(bukuPerpustakaanId);
    co_return co_await APIClient::instance()->post(recordParam<ModelPinjam>(APIPath::pinjam, body));
}

QCoro::Task<APIResponse<ModelSewa>> sewaCreateOne(QString bukuId) {
    Json body = Json::object();
    body["bukuId"] = toJson(bukuId);
    co_return co_await APIClient::instance()->post(recordParam<ModelSewa>(APIPath::sewa, body));
}

} // namespace api::transaksi

namespace api::koleksi {

QCoro::Task<APIResponse<Json>> checkCollection(QString bukuId) {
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
