#pragma once

#include "api/api_response.h"
#include "api/buku_perpustakaan/buku_perpustakaan_model.h"
#include "api/cancel_token.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace api::buku_perpustakaan {

// The filter keys of catalogue pages.
inline constexpr const char *kPage = "page";
inline constexpr const char *kIsPin = "isPin";
inline constexpr const char *kPromoNotNull = "buku[promo][noteql]";
inline constexpr const char *kJudulLike = "buku[judul][lke]";
inline constexpr const char *kKatalogId = "katalogBukuPerpustakaanId";

// The query of a catalogue page, keys in the order the lists send them. The first page goes
// without "page"; a search text of blanks only sends no title filter, any other text is sent as
// typed; the promotion filter carries the four letters "null".
struct CatalogueQuery {
    QString search;
    std::optional<QString> katalogId;
    bool pinnedOnly = false;
    bool promoOnly = false;
    // The category and pin filters go out before the title filter (the lists of one category
    // and of the recommendations put them first).
    bool filtersFirst = false;
    int page = 1;
    [[nodiscard]] std::optional<Json> toJson() const;
};

QCoro::Task<APIResponse<ModelAllBukuPerpustakaan>>
getAllBukuPerpustakaan(QString perpustakaanId, std::optional<Json> query = {},
                       std::optional<CancelToken> cancelToken = {});
QCoro::Task<APIResponse<BukuPerpustakaan>> getOneBukuPerpustakaan(QString bukuPerpustakaanId);

} // namespace api::buku_perpustakaan
