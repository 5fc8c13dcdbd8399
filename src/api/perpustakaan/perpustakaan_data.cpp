/*
 * Fetches one library by its code and the default banner list, each a GET through the shared API
 * client typed by its record.
 */
#include "api/perpustakaan/perpustakaan_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::perpustakaan {

QCoro::Task<APIResponse<Perpustakaan>> getOnePerpustakaan(QString kode) {
    co_return co_await APIClient::instance()->get(
        recordParam<Perpustakaan>(APIPath::perpustakaanGetOne(kode)));
}

QCoro::Task<APIResponse<BannerDefault>> getBannerDefault() {
    co_return co_await APIClient::instance()->get(
        recordParam<BannerDefault>(APIPath::defaultBanner));
}

} // namespace api::perpustakaan
