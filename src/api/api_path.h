#pragma once

#include <QString>

#include <optional>

// Every address of the library service. Paths are relative to the API root and are joined to it
// by APIClient; only the two asset builders give full URLs, because image loaders and the
// downloader take them as they are.
//
// Ids that come from the service's own records go in unchanged. The two texts a member types
// (a library code, a voucher code) go in as one percent-encoded path segment, so a slash, a
// question mark or dots cannot reach another path.
class APIPath {
public:
    // The API root, without a trailing slash. The application hands it over from its settings
    // when it starts (and again when they change); until then it is empty.
    [[nodiscard]] static QString baseUrl();
    static void setBaseUrl(const QString &root);

    // One path segment holding `text` whatever it contains.
    [[nodiscard]] static QString segment(const QString &text);

    [[nodiscard]] static QString perpustakaanGetOne(const QString &kode);
    [[nodiscard]] static QString changeAccess(const QString &id);
    [[nodiscard]] static QString checkAccess(const QString &id);
    [[nodiscard]] static QString allBukuPerpus(const QString &id);
    [[nodiscard]] static QString oneBukuPerpus(const QString &id);
    [[nodiscard]] static QString katalogBukuPerpustakaan(const QString &id);
    [[nodiscard]] static QString oneBuku(const QString &id);
    [[nodiscard]] static QString koleksiCheck(const QString &id);
    [[nodiscard]] static QString koleksi(const QString &id);
    [[nodiscard]] static QString oneBukuAnggota(const QString &id);
    [[nodiscard]] static QString statusPoinMembaca(const QString &id);
    [[nodiscard]] static QString resensiPoinMembaca(const QString &id);
    [[nodiscard]] static QString redeemVoucher(const QString &code);
    [[nodiscard]] static QString wishlist(const std::optional<QString> &id = std::nullopt);
    [[nodiscard]] static QString publicAsset(const QString &id);
    [[nodiscard]] static QString asset(const QString &id);

    static inline const QString login = QStringLiteral("/auth/login");
    static inline const QString registerUser = QStringLiteral("/auth/register");
    static inline const QString forgotPassword = QStringLiteral("/auth/forgot-password");
    static inline const QString changePassword = QStringLiteral("/auth/change-password");
    static inline const QString validate = QStringLiteral("/auth/validate");
    static inline const QString profile = QStringLiteral("/auth/profile");
    static inline const QString logout = QStringLiteral("/auth/logout");
    static inline const QString refresh = QStringLiteral("/auth/refresh");
    static inline const QString defaultBanner = QStringLiteral("/perpustakaan/default/banner");
    static inline const QString allAccess = QStringLiteral("/hak-akses/all-access");
    static inline const QString lastAccess = QStringLiteral("/hak-akses/last-access");
    static inline const QString setDefaultAccessRight =
        QStringLiteral("/hak-akses/set-default-access-right");
    static inline const QString pinjam = QStringLiteral("/pinjam");
    static inline const QString sewa = QStringLiteral("/sewa");
    static inline const QString durasiMembaca = QStringLiteral("/laporan-literasi/durasi-membaca");
    static inline const QString listGetVoucher = QStringLiteral("/list-get-voucher");
    static inline const QString faq = QStringLiteral("/faq");
};
