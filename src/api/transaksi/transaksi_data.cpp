/*
 * Posts the two transaction requests, borrowing and renting. Each sends a one-key JSON body and
 * reads the answer's result into its record.
 */
#include "api/transaksi/transaksi_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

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
