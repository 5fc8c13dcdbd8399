/*
 * Turns a library record into a route argument and back again, using the record's own JSON writer
 * and reader. Qt's JSON types carry the data in between.
 */
#include "presentation/auth/library_route_argument.h"

#include "api/record/record.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace LibraryRouteArgument {

QVariant toArgument(const api::perpustakaan::Perpustakaan &library) {
    const std::string json = api::writeRecord(library).dump();
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    // A JSON text that is not an object gives an empty map here.
    return doc.object().toVariantMap();
}

std::optional<api::perpustakaan::Perpustakaan> fromArgument(const QVariant &argument) {
    // Any other kind of argument, such as a string or a list, is refused before any parsing
    // starts.
    if (argument.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QByteArray json =
        QJsonDocument(QJsonObject::fromVariantMap(argument.toMap())).toJson(QJsonDocument::Compact);
    // A map that does not read as a library record gives nothing rather than an exception.
    try {
        return api::readRecord<api::perpustakaan::Perpustakaan>(
            api::parseJson(json.constData(), std::size_t(json.size())));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace LibraryRouteArgument
