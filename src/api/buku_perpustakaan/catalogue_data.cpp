/*
 * Defines the catalogue query builder, the catalogue-page and library-book fetches, the
 * category-list fetch and the single-book fetch; each fetch builds request parameters for an
 * APIPath route and awaits the shared APIClient instance.
 */
#include "catalogue_data.h"

#include "api_call.h"
#include "api_path.h"

namespace api::buku_perpustakaan {

// This builder writes the title filter first whatever filtersFirst holds, then category, pin,
// promotion and page; a blank-only search adds no title key, and with no key set it returns
// nullopt.
std::optional<Json> CatalogueQuery::toJson() const {
    Json q = Json::object();
    if (!search.trimmed().isEmpty())
        q[kJudulLike] = search.toStdString();
    if (katalogId)
        q[kKatalogId] = katalogId->toStdString();
    if (pinnedOnly)
        q[kIsPin] = true;
    if (promoOnly)
        q[kPromoNotNull] = "null";
    if (page > 1)
        q[kPage] = page;
    if (q.empty())
        return std::nullopt;
    return q;
}

QCoro::Task<APIResponse<ModelAllBukuPerpustakaan>>
getAllBukuPerpustakaan(QString perpustakaanId, std::optional<Json> query,
                       std::optional<CancelToken> cancelToken) {
    auto param = recordParam<ModelAllBukuPerpustakaan>(APIPath::allBukuPerpus(perpustakaanId));
    // A nullopt query leaves the request without query parameters; the cancel token is handed on
    // to the client with the request.
    param.queryParameters = std::move(query);
    co_return co_await APIClient::instance()->get(std::move(param), std::move(cancelToken));
}

QCoro::Task<APIResponse<BukuPerpustakaan>> getOneBukuPerpustakaan(QString bukuPerpustakaanId) {
    co_return co_await APIClient::instance()->get(
        recordParam<BukuPerpustakaan>(APIPath::oneBukuPerpus(bukuPerpustakaanId)));
}

} // namespace api::buku_perpustakaan

namespace api::katalog_perpus {
QCoro::Task<APIResponse<KatalogPerpusAll>> getAllKatalogPerpus(QString perpustakaanId) {
    co_return co_await APIClient::instance()->get(
        recordParam<KatalogPerpusAll>(APIPath::katalogBukuPerpustakaan(perpustakaanId)));
}
} // namespace api::katalog_perpus

namespace api::buku {
QCoro::Task<APIResponse<ModelBuku>> getOneBuku(QString bukuId) {
    co_return co_await APIClient::instance()->get(recordParam<ModelBuku>(APIPath::oneBuku(bukuId)));
}
} // namespace api::buku
