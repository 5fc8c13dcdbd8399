/*
 * Builds the catalogue query and fetches catalogue pages and single library books, each fetch
 * awaiting the shared APIClient.
 */
#include "api/buku_perpustakaan/buku_perpustakaan_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::buku_perpustakaan {

std::optional<Json> CatalogueQuery::toJson() const {
    Json q = Json::object();
    // A text of blanks only counts as no search, yet a text that is sent keeps its blanks: " tales
    // " goes out as " tales ".
    const bool byTitle = !search.trimmed().isEmpty();
    if (byTitle && !filtersFirst)
        q[kJudulLike] = search.toStdString();
    if (katalogId)
        q[kKatalogId] = katalogId->toStdString();
    if (pinnedOnly)
        q[kIsPin] = true;
    // With filtersFirst set, the title filter is written after the category and pin filters
    // instead of before them.
    if (byTitle && filtersFirst)
        q[kJudulLike] = search.toStdString();
    if (promoOnly)
        q[kPromoNotNull] = "null";
    if (page > 1)
        q[kPage] = page;
    // When no key was set, for example an empty search, no category, no flags and page 1, nullopt
    // is returned so the request carries no query.
    if (q.empty())
        return std::nullopt;
    return q;
}

QCoro::Task<APIResponse<ModelAllBukuPerpustakaan>>
getAllBukuPerpustakaan(QString perpustakaanId, std::optional<Json> query,
                       std::optional<CancelToken> cancelToken) {
    auto param = recordParam<ModelAllBukuPerpustakaan>(APIPath::allBukuPerpus(perpustakaanId));
    param.queryParameters = std::move(query);
    co_return co_await APIClient::instance()->get(std::move(param), std::move(cancelToken));
}

QCoro::Task<APIResponse<BukuPerpustakaan>> getOneBukuPerpustakaan(QString bukuPerpustakaanId) {
    co_return co_await APIClient::instance()->get(
        recordParam<BukuPerpustakaan>(APIPath::oneBukuPerpus(bukuPerpustakaanId)));
}

} // namespace api::buku_perpustakaan
