#pragma once

#include "api/api_response.h"
#include "api/auth/auth_model.h"
#include "api/auth/hash_string.h"

#include <qcoro/qcorotask.h>

// Sign-in endpoints. Every password argument is already the digest (hashString).
namespace api::auth {

QCoro::Task<APIResponse<AuthLogin>> login(QString idPerpustakaan, QString password,
                                          QString username);
// "register" is a reserved word.
QCoro::Task<APIResponse<AuthRegister>> registerUser(QString email, QString jenisKelamin,
                                                    QString kodePerpustakaan, QString nama,
                                                    QString noTelepon, QString password,
                                                    QString username);
QCoro::Task<APIResponse<AuthForgot>> forgotPassword(QString email);
QCoro::Task<APIResponse<AuthChangePassword>> changePassword(QString currentPassword,
                                                            QString newPassword);
QCoro::Task<APIResponse<AuthValidate>> authValidate();
QCoro::Task<APIResponse<AuthProfile>> authProfile();
// The answer is not read.
QCoro::Task<APIResponse<Json>> logout();

} // namespace api::auth
