#pragma once

#include "api/api_response.h"
#include "api/hak_akses/hak_akses_model.h"

#include <qcoro/qcorotask.h>

// The member is named by the bearer token; none of these sends a body.
namespace api::hak_akses {
QCoro::Task<APIResponse<ModelAllAccess>> getAllAccess();
QCoro::Task<APIResponse<ModelLastAccess>> getLastAccess();
QCoro::Task<APIResponse<ModelChangeAccess>> changeAccess(QString perpustakaanId);
QCoro::Task<APIResponse<ModelCheckAccess>> checkAccess(QString perpustakaanId);
QCoro::Task<APIResponse<ModelSetDefaultAccessRight>> setDefaultAccessRight();
} // namespace api::hak_akses
