#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>
#include <variant>

// A value handed to the preference store. The store keeps text, integers, doubles and booleans;
// `std::monostate` stands for "no value" (the key is removed) and `UnsupportedPref` for a value
// the store cannot keep, named by its run-time type, so that the refusal reaches the caller as a
// message instead of a silent conversion.
struct UnsupportedPref {
    QString typeName;
    friend bool operator==(const UnsupportedPref &, const UnsupportedPref &) = default;
};

using PrefValue = std::variant<std::monostate, QString, qint64, double, bool, UnsupportedPref>;

// Entries in the order they are to be written.
using PrefEntries = QList<std::pair<QString, PrefValue>>;

// Maps a QVariant (what QML and generic callers hold) onto a preference value: null or invalid is
// "no value", any type the store cannot keep becomes UnsupportedPref with the variant's type name.
[[nodiscard]] inline PrefValue prefFromVariant(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return std::monostate{};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return qint64(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return UnsupportedPref{QString::fromLatin1(v.typeName())};
    }
}
