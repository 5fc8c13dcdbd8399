/*
 * Fetches a library's catalogue categories from the route built from its id, awaiting the shared
 * API client.
 */
#include "api/katalog_perpus/katalog_perpus_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::katalog_perpus {
QCoro::Task<APIResponse<KatalogPerpusAll>> getAllKatalogPerpus(QString perpustakaanId) {
    co_return co_await APIClient::instance()->get(
        recordParam<KatalogPerpusAll>(APIPath::katalogBukuPerpustakaan(perpustakaanId)));
}
} // namespace api::katalog_perpus
