/*
 * Builds the reading-points requests and hands each to the application's client: a reading report
 * for one page, a book's reading status, and reading or posting a review. Each function describes
 * a path and, for posts, a JSON body, and returns the client's response. The report's answer is
 * kept raw, while the others are read into the records of the model header.
 */
#include "api/poin_membaca/poin_membaca_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::poin_membaca {

Json laporanLiterasiBody(const QString &bukuId, qint64 durasi, int halaman,
                         const QDateTime &waktuMembaca) {
    // Device local time, ISO-8601 with fractional seconds and no zone suffix.
    const QString moment =
        waktuMembaca.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    Json page = Json::object();
    page["halaman"] = halaman;
    page["durasi"] = durasi;
    page["waktuMembaca"] = moment.toStdString();
    Json body = Json::object();
    body["bukuId"] = toJson(bukuId);
    // The single page sits in a one-element array. For example, halaman 12 and durasi 45 give
    // {"bukuId": ..., "durasiHalaman": [{"halaman": 12, "durasi": 45, "waktuMembaca": "..."}]}.
    body["durasiHalaman"] = Json::array({page});
    return body;
}

QCoro::Task<APIResponse<Json>> postLaporanLiterasi(QString bukuId, qint64 durasi, int halaman,
                                                   QDateTime waktuMembaca) {
    co_return co_await APIClient::instance()->post(rawParam(
        APIPath::durasiMembaca, laporanLiterasiBody(bukuId, durasi, halaman, waktuMembaca)));
}

QCoro::Task<APIResponse<StatusPoinMembaca>> checkStatusPoinMembaca(QString bukuId) {
    Json body = Json::object();
    body["bukuId"] = toJson(bukuId);
    // The book id is sent twice, once in the path and once in the body.
    co_return co_await APIClient::instance()->post(
        recordParam<StatusPoinMembaca>(APIPath::statusPoinMembaca(bukuId), body));
}

QCoro::Task<APIResponse<ResensiPoinMembaca>> getResensi(QString bukuId) {
    co_return co_await APIClient::instance()->get(
        recordParam<ResensiPoinMembaca>(APIPath::resensiPoinMembaca(bukuId)));
}

// Posts to the same path that getResensi reads, so the answer is read into the same record.
QCoro::Task<APIResponse<ResensiPoinMembaca>> postResensi(QString bukuId, QString resensi) {
    Json body = Json::object();
    body["resensi"] = toJson(resensi);
    co_return co_await APIClient::instance()->post(
        recordParam<ResensiPoinMembaca>(APIPath::resensiPoinMembaca(bukuId), body));
}

} // namespace api::poin_membaca
