#pragma once

#include <QCryptographicHash>
#include <QString>

namespace api::auth {

// Passwords never leave the device in clear: the SHA-256 digest of the UTF-8 bytes, as 64
// lowercase hexadecimal digits.
inline QString hashString(const QString &text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace api::auth
