#pragma once

// Server records are declared once: a plain struct plus one field table. The reader and the writer
// below walk that table, so adding a record never means writing parsing code.
//
//   struct Role {
//       std::optional<QString> nama;
//       static constexpr auto fields() { return std::tuple{api::field("nama", &Role::nama)}; }
//   };
//   Role r = api::readRecord<Role>(json);   // throws api::RecordReadError on a wrong JSON type
//   Json j = api::writeRecord(r);           // same keys, same order, absent fields as null
//
// Reading conventions: every key is optional; an absent key or a JSON null leaves the field
// empty (an array field becomes an empty list); a value of another JSON type than the field's,
// or a timestamp that does not parse, fails the whole read.

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include "api/api_response.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

namespace api {

using Json = nlohmann::ordered_json;

// The client turns this failure into a response without a record.
using RecordReadError = ::RecordReadError;

template <class R, class M> struct Field {
    const char *key;
    M R::*member;
};

template <class R, class M> constexpr Field<R, M> field(const char *key, M R::*member) {
    return {key, member};
}

// In a record whose `Self` names it: a field whose JSON key is the member's name.
#define TORAVI_FIELD(name) ::api::field(#name, &Self::name)

template <class T>
concept Record = requires {
    T::fields();
};

namespace detail {

[[noreturn]] inline void wrongType(const char *key, const char *expected, const Json &v) {
    throw RecordReadError(std::string("\"") + key + "\" should be " + expected + ", not " +
                          v.type_name());
}

inline QDateTime parseTimestamp(const QString &text) {
    // Fractions beyond milliseconds are cut, since QDateTime holds milliseconds.
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
        QString trimmed = text;
        trimmed.replace(longFraction, QStringLiteral("\\1"));
        t = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    }
    return t;
}

template <class T> struct Codec;

template <> struct Codec<QString> {
    static QString read(const Json &v, const char *key) {
        if (!v.is_string())
            wrongType(key, "text", v);
        return QString::fromStdString(v.get_ref<const std::string &>());
    }
    static Json write(const QString &s) { return s.toStdString(); }
};

template <> struct Codec<qint64> {
    static qint64 read(const Json &v, const char *key) {
        if (!v.is_number_integer())
            wrongType(key, "an integer", v);
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            wrongType(key, "an integer in range", v);
        return v.get<qint64>();
    }
    static Json write(qint64 i) { return i; }
};

template <> struct Codec<bool> {
    static bool read(const Json &v, const char *key) {
        if (!v.is_boolean())
            wrongType(key, "a boolean", v);
        return v.get<bool>();
    }
    static Json write(bool b) { return b; }
};

template <> struct Codec<double> {
    static double read(const Json &v, const char *key) {
        if (!v.is_number())
            wrongType(key, "a number", v);
        return v.get<double>();
    }
    static Json write(double d) { return d; }
};

template <> struct Codec<QDateTime> {
    static QDateTime read(const Json &v, const char *key) {
        if (!v.is_string())
            wrongType(key, "a date-time text", v);
        const QDateTime t =
            parseTimestamp(QString::fromStdString(v.get_ref<const std::string &>()));
        if (!t.isValid())
            throw RecordReadError(std::string("\"") + key + "\" is not an ISO-8601 date-time");
        return t;
    }
    static Json write(const QDateTime &t) { return t.toString(Qt::ISODateWithMs).toStdString(); }
};

// "any": kept exactly as received.
template <> struct Codec<Json> {
    static Json read(const Json &v, const char *) { return v; }
    static Json write(const Json &v) { return v; }
};

template <class R> R readObject(const Json &v, const char *key);
template <class R> Json writeObject(const R &r);

template <Record R> struct Codec<R> {
    static R read(const Json &v, const char *key) { return readObject<R>(v, key); }
    static Json write(const R &r) { return writeObject(r); }
};

template <class T> struct Codec<QList<T>> {
    static QList<T> read(const Json &v, const char *key) {
        if (!v.is_array())
            wrongType(key, "an array", v);
        QList<T> out;
        out.reserve(qsizetype(v.size()));
        for (const auto &e : v)
            out.append(Codec<T>::read(e, key));
        return out;
    }
    static Json write(const QList<T> &list) {
        Json a = Json::array();
        for (const auto &e : list)
            a.push_back(Codec<T>::write(e));
        return a;
    }
};

template <class R, class T>
void readField(const Json &obj, R &r, const Field<R, std::optional<T>> &f) {
    const auto it = obj.find(f.key);
    if (it == obj.end() || it->is_null())
        return;
    r.*f.member = Codec<T>::read(*it, f.key);
}

template <class R, class T> void readField(const Json &obj, R &r, const Field<R, QList<T>> &f) {
    const auto it = obj.find(f.key);
    if (it == obj.end() || it->is_null())
        return;
    r.*f.member = Codec<QList<T>>::read(*it, f.key);
}

template <class R, class T> Json writeField(const R &r, const Field<R, std::optional<T>> &f) {
    const auto &value = r.*f.member;
    return value ? Codec<T>::write(*value) : Json(nullptr);
}

template <class R, class T> Json writeField(const R &r, const Field<R, QList<T>> &f) {
    return Codec<QList<T>>::write(r.*f.member);
}

template <class R> R readObject(const Json &v, const char *key) {
    if (!v.is_object())
        wrongType(key, "an object", v);
    R r{};
    std::apply([&](const auto &...f) { (readField(v, r, f), ...); }, R::fields());
    return r;
}

template <class R> Json writeObject(const R &r) {
    Json o = Json::object();
    std::apply([&](const auto &...f) { ((o[f.key] = writeField(r, f)), ...); }, R::fields());
    return o;
}

template <class R> R readByFields(const Json &object) {
    return readObject<R>(object, "result");
}

} // namespace detail

// Parses an answer body. Documents nested deeper than the records can ever be are refused (the
// result is "discarded"), since copying such a value would recurse once per level.
inline Json parseJson(const void *bytes, std::size_t size, int maxDepth = 128) {
    const auto *begin = static_cast<const char *>(bytes);
    bool tooDeep = false;
    Json j = Json::parse(
        begin, begin + size,
        [&](int depth, Json::parse_event_t, Json &) {
            if (depth > maxDepth)
                tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep)
        return Json(Json::value_t::discarded);
    return j;
}

// Reads a record from a JSON object; throws RecordReadError when the value does not fit.
template <Record R> R readRecord(const Json &object) {
    return detail::readObject<R>(object, "result");
}

// Writes a record back: the same keys in the same order, absent fields as null.
template <Record R> Json writeRecord(const R &record) {
    return detail::writeObject(record);
}

// Carries a record into another record type of the same shape through the JSON form: the keys
// both know are kept, the others dropped.
template <Record To, Record From> To convertRecord(const From &from) {
    return readRecord<To>(writeRecord(from));
}

} // namespace api
