#pragma once

#include <QString>

#include <array>
#include <optional>

// Every key the application keeps in its preferences, and whether its value is sealed before it
// reaches the disk. The store refuses any other key, so a mistyped key can neither store a token
// in clear nor read one back.
namespace PrefKey {

struct Key {
    const char16_t *name;
    bool sealed;
};

inline constexpr std::array<Key, 11> all{{
    {u"isLogin", false},
    {u"access", true},  // access token
    {u"refresh", true}, // refresh token
    {u"username", false},
    {u"idUser", false},
    {u"kodePerpustakaan", false},
    {u"idPerpustakaan", false},
    {u"color", false},
    {u"ukuranTeks", false},   // text size in percent; the computer's, not the member's
    {u"modeBaca", false},     // each member's page colouring in the reader, by member id
    {u"tampilanBaca", false}, // how each member shows each book: one page, width, scrolled
}};

inline const QString isLogin = QStringLiteral("isLogin");
inline const QString access = QStringLiteral("access");
inline const QString refresh = QStringLiteral("refresh");
inline const QString username = QStringLiteral("username");
inline const QString idUser = QStringLiteral("idUser");
inline const QString kodePerpustakaan = QStringLiteral("kodePerpustakaan");
inline const QString idPerpustakaan = QStringLiteral("idPerpustakaan");
inline const QString color = QStringLiteral("color");
inline const QString ukuranTeks = QStringLiteral("ukuranTeks");
inline const QString modeBaca = QStringLiteral("modeBaca");
inline const QString tampilanBaca = QStringLiteral("tampilanBaca");

// The declaration of `name`, or nothing for a key the application does not keep.
[[nodiscard]] inline std::optional<Key> find(const QString &name) {
    for (const Key &k : all)
        if (name == QStringView(k.name))
            return k;
    return std::nullopt;
}

} // namespace PrefKey
