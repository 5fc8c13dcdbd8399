#pragma once

#include "api/record/record.h"

#include <QByteArray>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>

#include <exception>
#include <optional>

// A record travels as a route argument (or a role value) in its JSON form: the record's writer
// gives the JSON object, which becomes a QVariantMap with the record's keys (dates as ISO-8601
// text, absent fields as null). The screen that receives it reads it back with the same
// record's reader.
namespace RecordArgument {

[[nodiscard]] inline QVariantMap toMap(const api::Json &object) {
    const std::string text = object.dump();
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().toVariantMap();
}

// An argument handed on by QML (a signal's parameter, a JavaScript object) may arrive as a
// script value; the records read plain maps.
[[nodiscard]] inline QVariant plain(const QVariant &argument) {
    return argument.metaType() == QMetaType::fromType<QJSValue>()
               ? argument.value<QJSValue>().toVariant()
               : argument;
}

template <api::Record R> [[nodiscard]] QVariantMap toArgument(const R &record) {
    return toMap(api::writeRecord(record));
}

// Nothing when the argument is no map or does not read as an R.
template <api::Record R> [[nodiscard]] std::optional<R> fromArgument(const QVariant &argument) {
    if (argument.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QByteArray json =
        QJsonDocument(QJsonObject::fromVariantMap(argument.toMap())).toJson(QJsonDocument::Compact);
    try {
        return api::readRecord<R>(api::parseJson(json.constData(), std::size_t(json.size())));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace RecordArgument
