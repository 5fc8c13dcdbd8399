/*
 * Sends the five access-right requests: the two reads use GET and the change, check and
 * set-default calls use POST, each without a body and each awaiting the shared API client with a
 * record type for its answer.
 */
#include "api/hak_akses/hak_akses_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::hak_akses {

QCoro::Task<APIResponse<ModelAllAccess>> getAllAccess() {
    co_return co_await APIClient::instance()->get(recordParam<ModelAllAccess>(APIPath::allAccess));
}

QCoro::Task<APIResponse<ModelLastAccess>> getLastAccess() {
    co_return co_await APIClient::instance()->get(
        recordParam<ModelLastAccess>(APIPath::lastAccess));
}

// perpustakaanId only shapes the route; it is taken by value so it stays valid while the coroutine
// is suspended.
QCoro::Task<APIResponse<ModelChangeAccess>> changeAccess(QString perpustakaanId) {
    co_return co_await APIClient::instance()->post(
        recordParam<ModelChangeAccess>(APIPath::changeAccess(perpustakaanId)));
}

QCoro::Task<APIResponse<ModelCheckAccess>> checkAccess(QString perpustakaanId) {
    co_return co_await APIClient::instance()->post(
        recordParam<ModelCheckAccess>(APIPath::checkAccess(perpustakaanId)));
}

QCoro::Task<APIResponse<ModelSetDefaultAccessRight>> setDefaultAccessRight() {
    co_return co_await APIClient::instance()->post(
        recordParam<ModelSetDefaultAccessRight>(APIPath::setDefaultAccessRight));
}

} // namespace api::hak_akses
