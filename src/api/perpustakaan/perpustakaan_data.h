#pragma once

#include "api/api_response.h"
#include "api/perpustakaan/perpustakaan_model.h"

#include <qcoro/qcorotask.h>

namespace api::perpustakaan {
// By the library's code (as typed at library sign-in, or as stored).
QCoro::Task<APIResponse<Perpustakaan>> getOnePerpustakaan(QString kode);
QCoro::Task<APIResponse<BannerDefault>> getBannerDefault();
} // namespace api::perpustakaan
