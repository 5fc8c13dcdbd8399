/*
 * Fetches one book by id with a GET, reading the answer into ModelBuku.
 */
#include "api/buku/buku_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::buku {
QCoro::Task<APIResponse<ModelBuku>> getOneBuku(QString bukuId) {
    co_return co_await APIClient::instance()->get(recordParam<ModelBuku>(APIPath::oneBuku(bukuId)));
}
} // namespace api::buku
