/*
 * Builds the service's request paths from ids and a stored API root. setBaseUrl trims the root,
 * strips its trailing slashes and keeps it in a function-local static; baseUrl returns it, and the
 * two asset builders prepend it. Only library codes and voucher codes go through segment; every
 * other builder appends its id unencoded.
 */
#include "api/api_path.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
QString &apiRoot() {
    static QString root;
    return root;
}
} // namespace

QString APIPath::baseUrl() {
    return apiRoot();
}

void APIPath::setBaseUrl(const QString &root) {
    QString trimmed = root.trimmed();
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    apiRoot() = trimmed;
}

// Everything but letters, digits, '-', '_' and '~' is percent-encoded, dots included: "a/b"
// becomes "a%2Fb" and ".." becomes "%2E%2E".
QString APIPath::segment(const QString &text) {
    // Dots are encoded too: a segment of "." or ".." would otherwise be folded away by URL
    // normalisation and leave the intended path.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, {}, "."));
}

QString APIPath::perpustakaanGetOne(const QString &kode) {
    return u"/perpustakaan"_s + u'/' + segment(kode);
}
QString APIPath::changeAccess(const QString &id) {
    return u"/hak-akses"_s + u"/change-access/" + id;
}
QString APIPath::checkAccess(const QString &id) {
    return u"/hak-akses"_s + u"/check-access-right/" + id;
}
QString APIPath::allBukuPerpus(const QString &id) {
    return u"/buku-perpustakaan/by-id/"_s + id;
}
QString APIPath::oneBukuPerpus(const QString &id) {
    return u"/buku-perpustakaan/"_s + id;
}
QString APIPath::katalogBukuPerpustakaan(const QString &id) {
    return u"/katalog-buku-perpustakaan/"_s + id;
}
QString APIPath::oneBuku(const QString &id) {
    return u"/buku/"_s + id;
}
QString APIPath::koleksiCheck(const QString &id) {
    return u"/koleksi/check/"_s + id;
}
QString APIPath::koleksi(const QString &id) {
    return u"/koleksi/"_s + id;
}
QString APIPath::oneBukuAnggota(const QString &id) {
    return u"/buku-anggota/"_s + id;
}
QString APIPath::statusPoinMembaca(const QString &id) {
    return u"/poin-membaca/cek-status/"_s + id;
}
QString APIPath::resensiPoinMembaca(const QString &id) {
    return u"/poin-membaca/resensi/"_s + id;
}
QString APIPath::redeemVoucher(const QString &code) {
    return u"/voucher/redeem/"_s + segment(code);
}
QString APIPath::wishlist(const std::optional<QString> &id) {
    // Without an id the result is the bare "/wishlist"; with one, the id is appended unencoded as
    // one more segment.
    return id ? u"/wishlist"_s + u'/' + *id : u"/wishlist"_s;
}
QString APIPath::publicAsset(const QString &id) {
    // While the root is still empty this yields only the relative "/asset/public/<id>" rather than
    // a full URL.
    return baseUrl() + u"/asset/public/" + id;
}
QString APIPath::asset(const QString &id) {
    return baseUrl() + u"/asset/" + id;
}
