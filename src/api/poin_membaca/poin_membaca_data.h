#pragma once

#include "api/api_response.h"
#include "api/poin_membaca/poin_membaca_model.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

namespace api::poin_membaca {

// Reports one page the member just left: whole seconds, the local moment of leaving.
QCoro::Task<APIResponse<Json>> postLaporanLiterasi(QString bukuId, qint64 durasi, int halaman,
                                                   QDateTime waktuMembaca);
// The body of that report, as sent.
Json laporanLiterasiBody(const QString &bukuId, qint64 durasi, int halaman,
                         const QDateTime &waktuMembaca);

QCoro::Task<APIResponse<StatusPoinMembaca>> checkStatusPoinMembaca(QString bukuId);
QCoro::Task<APIResponse<ResensiPoinMembaca>> getResensi(QString bukuId);
QCoro::Task<APIResponse<ResensiPoinMembaca>> postResensi(QString bukuId, QString resensi);

} // namespace api::poin_membaca
