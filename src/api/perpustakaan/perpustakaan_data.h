#pragma once

#include "api_response.h"
#include "hak_akses_model.h"
#include "perpustakaan_model.h"

#include <qcoro/qcorotask.h>

namespace api::perpustakaan {
// By the library's code (as typed at library sign-in, or as stored).
QCoro::Task<APIResponse<Perpustakaan>> getOnePerpustakaan(QString kode);
QCoro::Task<APIResponse<BannerDefault>> getBannerDefault();
} // namespace api::perpustakaan

// The member is named by the bearer token; none of these sends a body.
namespace api::hak_akses {
QCoro::Task<APIResponse<ModelAllAccess>> getAllAccess();
QCoro::Task<APIResponse<ModelLastAccess>> getLastAccess();
QCoro::Task<APIResponse<ModelChangeAccess>> changeAccess(QString perpustakaanId);
QCoro::Task<APIResponse<ModelCheckAccess>> checkAccess(QString perpustakaanId);
QCoro::Task<APIResponse<ModelSetDefaultAccessRight>> setDefaultAccessRight();
} // namespace api::hak_akses
