/*
 * Declares the coroutine that fetches one book by its id.
 */
#pragma once

#include "api/api_response.h"
#include "api/buku/buku_model.h"

#include <qcoro/qcorotask.h>

namespace api::buku {
QCoro::Task<APIResponse<ModelBuku>> getOneBuku(QString bukuId);
}
