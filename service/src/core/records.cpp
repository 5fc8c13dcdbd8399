/*
 * Turns database rows into the JSON records the client reads. Each builder selects one row by id
 * with a parameterised query, returns JSON null when no row matches, and reads columns by
 * position, so the select list and the indexes passed to text or integer must change together.
 * Related rows come from further builders, one query each: a library brings its logo and banners,
 * a book its language, category, publisher and promo, a catalogue entry its book and catalogue, a
 * user optionally the library. page wraps any list in the shared pagination envelope.
 */
#include "core/records.h"

namespace svc::rec {

// A NULL column becomes JSON null instead of an empty string.
static json textOrNull(const Stmt &s, int col) {
    if (s.isNull(col))
        return nullptr;
    return s.text(col);
}

// Returns null both when no id is given and when the id matches no asset row. The short form holds
// only id and originalName; full adds the timestamps and size.
json assetRef(Db &db, const std::optional<std::string> &assetId, bool full) {
    if (!assetId)
        return nullptr;
    auto s = db.query("SELECT id, original_name, created_at, kind, seed FROM asset WHERE id = ?",
                      *assetId);
    if (!s.step())
        return nullptr;
    json j;
    j["id"] = s.text(0);
    if (full) {
        j["createdAt"] = isoUtc(s.integer(2));
        // The asset table has only created_at, so updatedAt repeats it.
        j["updatedAt"] = isoUtc(s.integer(2));
    }
    j["originalName"] = s.text(1);
    if (full) {
        // Images are generated on demand; the size is an estimate the client never relies on.
        j["size"] = 2048;
    }
    return j;
}

// year decides whether tahunBerdiri is written as a number or as its decimal string, for example
// 1998 or "1998"; a NULL year stays null in both forms.
json library(Db &db, const std::string &id, Year year) {
    auto s = db.query("SELECT id, created_at, updated_at, nama, kode, no_telepon, deskripsi, "
                      "tahun_berdiri, warna_dasar, email, nama_pic, contact_person_pic, npsn, "
                      "asset_logo_id, is_aktif, detail_alamat, kelurahan, kecamatan, "
                      "kabupaten_kota, provinsi, kode_pos FROM perpustakaan WHERE id = ?",
                      id);
    if (!s.step())
        return nullptr;
    json j;
    j["id"] = s.text(0);
    j["createdAt"] = isoUtc(s.integer(1));
    j["updatedAt"] = isoUtc(s.integer(2));
    j["nama"] = s.text(3);
    j["kode"] = s.text(4);
    j["noTelepon"] = textOrNull(s, 5);
    j["deskripsi"] = textOrNull(s, 6);
    if (s.isNull(7))
        j["tahunBerdiri"] = nullptr;
    else if (year == Year::Integer)
        j["tahunBerdiri"] = s.integer(7);
    else
        j["tahunBerdiri"] = std::to_string(s.integer(7));
    j["warnaDasar"] = textOrNull(s, 8);
    j["email"] = textOrNull(s, 9);
    j["namaPIC"] = textOrNull(s, 10);
    j["contactPersonPIC"] = textOrNull(s, 11);
    j["NPSN"] = textOrNull(s, 12);
    // NPSN and nomorIndukSekolah both carry the npsn column.
    j["nomorIndukSekolah"] = textOrNull(s, 12);
    j["assetLogo"] = assetRef(db, s.optText(13), true);
    json banners = json::array();
    // Banners come in urutan order; a banner whose asset row is missing is left out rather than
    // written as null.
    auto b = db.query("SELECT asset_id FROM perpustakaan_banner WHERE perpustakaan_id = ? "
                      "ORDER BY urutan",
                      id);
    while (b.step()) {
        json ref = assetRef(db, b.text(0), false);
        if (!ref.is_null())
            banners.push_back(ref);
    }
    j["banner"] = banners;
    j["isAktif"] = s.boolean(14);
    // The address columns are grouped into one nested object; each part may be null.
    j["alamat"] = {{"detailAlamat", textOrNull(s, 15)}, {"kelurahan", textOrNull(s, 16)},
                   {"kecamatan", textOrNull(s, 17)},    {"kabupatenKota", textOrNull(s, 18)},
                   {"provinsi", textOrNull(s, 19)},     {"kodePos", textOrNull(s, 20)}};
    return j;
}

// Whole tokens written with two zero decimals: 150 becomes "150.00".
std::string balanceText(std::int64_t tokens) {
    return std::to_string(tokens) + ".00";
}

// form.balance picks how the token column appears: Text gives "150.00", Integer gives 150, and
// None leaves the key out. perpustakaanId is used only for the nested library and is looked up
// exactly as given.
json user(Db &db, const std::string &userId, const std::string &perpustakaanId, UserForm form) {
    auto s = db.query("SELECT id, created_at, updated_at, username, password_updated_at, email, "
                      "nama, jenis_kelamin, no_telepon, role, token, is_aktif, profil_id "
                      "FROM users WHERE id = ?",
                      userId);
    if (!s.step())
        return nullptr;
    json j;
    j["id"] = s.text(0);
    j["createdAt"] = isoUtc(s.integer(1));
    j["updatedAt"] = isoUtc(s.integer(2));
    j["username"] = s.text(3);
    j["passwordUpdatedAt"] = isoUtc(s.integer(4));
    j["email"] = s.text(5);
    j["nama"] = textOrNull(s, 6);
    j["jenisKelamin"] = textOrNull(s, 7);
    j["noTelepon"] = textOrNull(s, 8);
    // urlFotoProfil and tokenForgotPasswordExpiredAt are always null here; the keys stay so the
    // record keeps its shape.
    j["urlFotoProfil"] = nullptr;
    // The reset reference stays inside the service: handing it out would let anyone who knows
    // an e-mail address take over the account.
    j["tokenForgotPassword"] = nullptr;
    j["tokenForgotPasswordExpiredAt"] = nullptr;
    if (form.balance == Balance::Text)
        j["token"] = balanceText(s.integer(10));
    else if (form.balance == Balance::Integer)
        j["token"] = s.integer(10);
    j["role"] = {{"nama", s.text(9)}};
    // The profile reuses the user's own timestamps; only its id comes from profil_id.
    j["profil"] = {{"id", s.text(12)},
                   {"createdAt", isoUtc(s.integer(1))},
                   {"updatedAt", isoUtc(s.integer(2))}};
    // The nested library takes form.year, so the caller chooses the founding-year type for it as
    // well.
    if (form.withLibrary)
        j["perpustakaan"] = library(db, perpustakaanId, form.year);
    j["penerbit"] = nullptr;
    j["isAktif"] = s.boolean(11);
    return j;
}

// Every publisher field but id and timestamps may be null; tahun_berdiri is a TEXT column here, so
// it is always a string, unlike the library's. warnaDasar and NPSN are fixed null and isAktif
// fixed true.
static json penerbit(Db &db, const std::optional<std::string> &id) {
    if (!id)
        return nullptr;
    auto s = db.query("SELECT id, created_at, updated_at, nama, kode, no_telepon, deskripsi, "
                      "email, nama_pic, contact_person_pic, tahun_berdiri FROM penerbit "
                      "WHERE id = ?",
                      *id);
    if (!s.step())
        return nullptr;
    return {{"id", s.text(0)},
            {"createdAt", isoUtc(s.integer(1))},
            {"updatedAt", isoUtc(s.integer(2))},
            {"nama", textOrNull(s, 3)},
            {"kode", textOrNull(s, 4)},
            {"noTelepon", textOrNull(s, 5)},
            {"deskripsi", textOrNull(s, 6)},
            {"email", textOrNull(s, 7)},
            {"namaPIC", textOrNull(s, 8)},
            {"contactPersonPIC", textOrNull(s, 9)},
            {"tahunBerdiri", textOrNull(s, 10)},
            {"warnaDasar", nullptr},
            {"NPSN", nullptr},
            {"isAktif", true}};
}

// Same pattern as penerbit: no id or no row gives null, and deletedAt is always null.
static json bahasa(Db &db, const std::optional<std::string> &id) {
    if (!id)
        return nullptr;
    auto s = db.query("SELECT id, bahasa_resmi, negara FROM bahasa WHERE id = ?", *id);
    if (!s.step())
        return nullptr;
    return {{"id", s.text(0)},
            {"bahasaResmi", textOrNull(s, 1)},
            {"negara", textOrNull(s, 2)},
            {"deletedAt", nullptr}};
}

// Same pattern as bahasa, with both timestamps converted to ISO text.
static json kategori(Db &db, const std::optional<std::string> &id) {
    if (!id)
        return nullptr;
    auto s = db.query("SELECT id, nama, created_at, updated_at FROM kategori WHERE id = ?", *id);
    if (!s.step())
        return nullptr;
    return {{"id", s.text(0)},
            {"nama", textOrNull(s, 1)},
            {"createdAt", isoUtc(s.integer(2))},
            {"updatedAt", isoUtc(s.integer(3))},
            {"deletedAt", nullptr}};
}

// mulai and batas become mulaiPromo and batasPromo as ISO times; jumlah stays a number.
static json promo(Db &db, const std::optional<std::string> &id) {
    if (!id)
        return nullptr;
    auto s = db.query("SELECT id, created_at, updated_at, mulai, batas, tipe, jumlah FROM promo "
                      "WHERE id = ?",
                      *id);
    if (!s.step())
        return nullptr;
    return {{"id", s.text(0)},
            {"createdAt", isoUtc(s.integer(1))},
            {"updatedAt", isoUtc(s.integer(2))},
            {"mulaiPromo", isoUtc(s.integer(3))},
            {"batasPromo", isoUtc(s.integer(4))},
            {"tipe", s.text(5)},
            {"jumlah", s.integer(6)}};
}

// Four optional foreign keys each cost one further query; an unset key, or one matching no row,
// yields null for that nested object.
json book(Db &db, const std::string &bukuId) {
    auto s = db.query("SELECT id, created_at, updated_at, judul, sinopsis, jumlah_halaman, "
                      "tahun_terbit, isbn, e_isbn, ilustrator, penulis, harga_beli, harga_sewa, "
                      "asset_sampul_id, asset_buku_id, nama_penerbit_real, peringatan, "
                      "keterangan, bahasa_id, kategori_id, penerbit_id, promo_id "
                      "FROM buku WHERE id = ?",
                      bukuId);
    if (!s.step())
        return nullptr;
    json j;
    j["id"] = s.text(0);
    j["createdAt"] = isoUtc(s.integer(1));
    j["updatedAt"] = isoUtc(s.integer(2));
    j["judul"] = s.text(3);
    j["sinopsis"] = textOrNull(s, 4);
    j["jumlahHalaman"] = s.integer(5);
    j["tahunTerbit"] = textOrNull(s, 6);
    j["isbn"] = textOrNull(s, 7);
    j["eIsbn"] = textOrNull(s, 8);
    j["ilustrator"] = textOrNull(s, 9);
    j["penulis"] = textOrNull(s, 10);
    j["hargaBeli"] = s.integer(11);
    j["hargaSewa"] = s.integer(12);
    j["assetSampulId"] = textOrNull(s, 13);
    // asset_buku_id is NOT NULL in the schema, so it is read as plain text, while the cover id can
    // be absent and becomes null.
    j["assetBukuId"] = s.text(14);
    j["namaPenerbitReal"] = textOrNull(s, 15);
    j["peringatan"] = s.boolean(16);
    j["keterangan"] = textOrNull(s, 17);
    j["bahasa"] = bahasa(db, s.optText(18));
    j["kategori"] = kategori(db, s.optText(19));
    j["penerbit"] = penerbit(db, s.optText(20));
    j["promo"] = promo(db, s.optText(21));
    return j;
}

// The icon uses the short asset form, id and originalName only.
json katalog(Db &db, const std::string &katalogId) {
    auto s = db.query("SELECT id, created_at, updated_at, nama, urutan, icon_asset_id "
                      "FROM katalog WHERE id = ?",
                      katalogId);
    if (!s.step())
        return nullptr;
    return {{"id", s.text(0)},
            {"createdAt", isoUtc(s.integer(1))},
            {"updatedAt", isoUtc(s.integer(2))},
            {"nama", s.text(3)},
            {"urutanDitampilkan", s.integer(4)},
            {"icon", assetRef(db, s.optText(5), false)},
            {"deletedAt", nullptr}};
}

json entry(Db &db, const std::string &bukuPerpustakaanId, bool withLibrary) {
    auto s = db.query("SELECT id, created_at, updated_at, buku_id, jumlah_soft_copy, "
                      "jumlah_siap_pinjam, is_pin, is_visible, katalog_id, perpustakaan_id "
                      "FROM buku_perpustakaan WHERE id = ?",
                      bukuPerpustakaanId);
    if (!s.step())
        return nullptr;
    json j;
    j["id"] = s.text(0);
    j["createdAt"] = isoUtc(s.integer(1));
    j["updatedAt"] = isoUtc(s.integer(2));
    if (withLibrary)
        j["perpustakaan"] = library(db, s.text(9));
    j["buku"] = book(db, s.text(3));
    j["jumlahSoftCopy"] = s.integer(4);
    j["jumlahSiapPinjam"] = s.integer(5);
    // bukuId repeats the book's id next to the full nested book.
    j["bukuId"] = s.text(3);
    j["isPin"] = s.boolean(6);
    j["isVisible"] = s.boolean(7);
    // An unset katalog_id is null; a set one that matches no row also ends as null through
    // katalog.
    j["katalogBukuPerpustakaan"] = s.isNull(8) ? json(nullptr) : katalog(db, s.text(8));
    return j;
}

// Unlike book, this is a flat record from one query that joins the book and its category,
// publisher and language names. The inner join means a buku_anggota row whose book row is gone
// yields null; the left joins let missing names come out as null.
json bukuAnggota(Db &db, const std::string &bukuAnggotaId) {
    auto s =
        db.query("SELECT ba.id, ba.created_at, ba.updated_at, b.judul, b.sinopsis, b.tahun_terbit, "
                 "b.isbn, b.e_isbn, b.penulis, b.ilustrator, b.asset_sampul_id, b.asset_buku_id, "
                 "b.jumlah_halaman, k.nama, p.nama, bh.bahasa_resmi "
                 "FROM buku_anggota ba JOIN buku b ON b.id = ba.buku_id "
                 "LEFT JOIN kategori k ON k.id = b.kategori_id "
                 "LEFT JOIN penerbit p ON p.id = b.penerbit_id "
                 "LEFT JOIN bahasa bh ON bh.id = b.bahasa_id WHERE ba.id = ?",
                 bukuAnggotaId);
    if (!s.step())
        return nullptr;
    json j;
    j["id"] = s.text(0);
    j["createdAt"] = isoUtc(s.integer(1));
    j["updatedAt"] = isoUtc(s.integer(2));
    j["namaKategori"] = textOrNull(s, 13);
    j["namaPenerbit"] = textOrNull(s, 14);
    j["judul"] = s.text(3);
    j["sinopsis"] = textOrNull(s, 4);
    j["tahunTerbit"] = textOrNull(s, 5);
    j["isbn"] = textOrNull(s, 6);
    j["eIsbn"] = textOrNull(s, 7);
    j["bahasa"] = textOrNull(s, 15);
    j["penulis"] = textOrNull(s, 8);
    j["ilustrator"] = textOrNull(s, 9);
    j["assetSampulId"] = textOrNull(s, 10);
    j["assetBukuId"] = s.text(11);
    j["jumlahHalaman"] = s.integer(12);
    return j;
}

json koleksi(Db &db, const std::string &koleksiId) {
    auto s = db.query("SELECT id, created_at, updated_at, tipe, harga, waktu_habis, "
                      "buku_anggota_id, buku_id FROM koleksi WHERE id = ?",
                      koleksiId);
    if (!s.step())
        return nullptr;
    // harga is sent as a decimal string and waktuHabis as an ISO time, with the member's book
    // nested in full.
    return {{"id", s.text(0)},
            {"createdAt", isoUtc(s.integer(1))},
            {"updatedAt", isoUtc(s.integer(2))},
            {"tipe", s.text(3)},
            {"harga", std::to_string(s.integer(4))},
            {"waktuHabis", isoUtc(s.integer(5))},
            {"bukuAnggota", bukuAnggota(db, s.text(6))},
            {"bukuId", s.text(7)}};
}

// totalPage is the ceiling of total / limit: 45 rows at limit 20 give (45 + 19) / 20 = 3. lastPage
// is at least 1, so an empty list still reports page 1 as last. On page 3 of 3 nextPage is null
// and previousPage is 2; on page 1 previousPage is null. totalData counts what this page actually
// holds.
json page(std::int64_t total, std::int64_t limit, std::int64_t current, json payload) {
    const std::int64_t totalPage = total == 0 ? 0 : (total + limit - 1) / limit;
    const std::int64_t last = totalPage == 0 ? 1 : totalPage;
    json j;
    j["totalAllData"] = total;
    j["totalData"] = static_cast<std::int64_t>(payload.size());
    j["limit"] = limit;
    j["totalPage"] = totalPage;
    j["currentPage"] = current;
    j["lastPage"] = last;
    j["nextPage"] = current < last ? json(current + 1) : json(nullptr);
    j["previousPage"] = current > 1 ? json(current - 1) : json(nullptr);
    j["payload"] = std::move(payload);
    return j;
}

} // namespace svc::rec
