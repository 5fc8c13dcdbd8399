// Arbitrary bytes fed to everything that reads what the server or the disk hands the client:
//  - the whole body of an answer, through APIClient::toResponse at several statuses, for every
//    record reader and for the refresh answer;
//  - the JSON of the bytes as an answer's "result", to every record reader;
//  - a JSON object of the bytes as a row of the local database, to the row readers.
// A reader may refuse what it is given, never crash or hang.
#include "api/api_client.h"
#include "api/auth/refresh_answer.h"
#include "api/record/all_readers.h"
#include "sql/books/model_buku_sql.h"
#include "sql/stared_pages/model_stared_pages_sql.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// A column value as SQLite hands it over: NULL, an integer, a real, text or a blob.
QVariant columnValue(const api::Json &value) {
    if (value.is_null())
        return {};
    if (value.is_boolean())
        return QVariant::fromValue(qint64(value.get<bool>() ? 1 : 0));
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        return QVariant::fromValue(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return QVariant::fromValue(value.get<qint64>());
    if (value.is_number_float())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QByteArray::fromStdString(value.dump());
}

void readAnswer(const QByteArray &body) {
    for (const int status : {200, 204, 400, 401, 500}) {
        HttpResult answer;
        answer.responded = true;
        answer.statusCode = status;
        answer.body = body;
        (void)APIClient::toResponse<ordered_json>(answer, {}).message();
        (void)APIClient::toResponse<NoRecord>(answer, {});
        (void)api::auth::readRefreshAnswer(answer);
    }
    HttpResult success;
    success.responded = true;
    success.statusCode = 200;
    success.body = body;
    for (const auto &reader : api::allRecordReaders()) {
        const auto response = APIClient::toResponse<api::Json>(
            success, [&](const api::Json &result) -> std::optional<api::Json> {
                return reader.readAndWrite(result);
            });
        if (response.data)
            (void)response.data->dump();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Refusals are logged; a million of them say nothing here.
    QLoggingCategory::setFilterRules(QStringLiteral("toravi.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    readAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const api::Json result = api::parseJson(data, size);
    if (result.is_discarded())
        return 0;
    for (const auto &reader : api::allRecordReaders()) {
        try {
            (void)reader.readAndWrite(result).dump();
        } catch (const api::RecordReadError &) {
        }
    }
    if (result.is_object()) {
        QVariantMap row;
        for (const auto &[column, value] : result.items())
            row.insert(QString::fromStdString(column), columnValue(value));
        if (const auto book = ModelBukuSql::fromMap(row); book.ok())
            (void)book.value().toMap();
        if (const auto page = ModelStaredPagesSql::fromMap(row); page.ok())
            (void)page.value().toMap();
    }
    return 0;
}
