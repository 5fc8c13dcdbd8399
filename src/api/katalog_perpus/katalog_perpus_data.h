/*
 * Declares the coroutine that fetches every catalogue category of one library.
 */
#pragma once

#include "api/api_response.h"
#include "api/katalog_perpus/katalog_perpus_model.h"

#include <qcoro/qcorotask.h>

namespace api::katalog_perpus {
QCoro::Task<APIResponse<KatalogPerpusAll>> getAllKatalogPerpus(QString perpustakaanId);
}
