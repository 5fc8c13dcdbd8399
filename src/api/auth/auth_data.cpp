/*
 * Each sign-in endpoint builds its JSON body key by key and wraps it with recordParam for the
 * record type the answer is read into. It then awaits the shared APIClient instance's post, patch
 * or get. Success, HTTP status or connection failure reaches the caller unchanged as the
 * APIResponse. Password arguments are put into the body exactly as handed in.
 */
#include "api/auth/auth_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::auth {

QCoro::Task<APIResponse<AuthLogin>> login(QString idPerpustakaan, QString password,
                                          QString username) {
    Json body = Json::object();
    body["username"] = toJson(username);
    body["password"] = toJson(password);
    body["idPerpustakaan"] = toJson(idPerpustakaan);
    co_return co_await APIClient::instance()->post(recordParam<AuthLogin>(APIPath::login, body));
}

QCoro::Task<APIResponse<AuthRegister>> registerUser(QString email, QString jenisKelamin,
                                                    QString kodePerpustakaan, QString nama,
                                                    QString noTelepon, QString password,
                                                    QString username) {
    Json body = Json::object();
    body["username"] = toJson(username);
    body["email"] = toJson(email);
    body["password"] = toJson(password);
    body["nama"] = toJson(nama);
    body["jenisKelamin"] = toJson(jenisKelamin);
    body["kodePerpustakaan"] = toJson(kodePerpustakaan);
    // An empty phone number leaves the "noTelepon" key out of the body altogether instead of
    // sending an empty string.
    if (!noTelepon.isEmpty())
        body["noTelepon"] = toJson(noTelepon);
    co_return co_await APIClient::instance()->post(
        recordParam<AuthRegister>(APIPath::registerUser, body));
}

QCoro::Task<APIResponse<AuthForgot>> forgotPassword(QString email) {
    Json body = Json::object();
    body["email"] = toJson(email);
    co_return co_await APIClient::instance()->post(
        recordParam<AuthForgot>(APIPath::forgotPassword, body));
}

QCoro::Task<APIResponse<AuthChangePassword>> changePassword(QString currentPassword,
                                                            QString newPassword) {
    Json body = Json::object();
    body["currentPassword"] = toJson(currentPassword);
    body["newPassword"] = toJson(newPassword);
    // Of these calls, only the password change is sent as PATCH.
    co_return co_await APIClient::instance()->patch(
        recordParam<AuthChangePassword>(APIPath::changePassword, body));
}

QCoro::Task<APIResponse<AuthValidate>> authValidate() {
    // Validation is a POST, but recordParam gets only the path and no body argument.
    co_return co_await APIClient::instance()->post(recordParam<AuthValidate>(APIPath::validate));
}

QCoro::Task<APIResponse<AuthProfile>> authProfile() {
    co_return co_await APIClient::instance()->get(recordParam<AuthProfile>(APIPath::profile));
}

QCoro::Task<APIResponse<Json>> logout() {
    // rawParam and the Json type are used here because the logout answer is never read into a
    // record.
    co_return co_await APIClient::instance()->post(rawParam(APIPath::logout));
}

} // namespace api::auth
