/*
 * Fills an empty database with a demo world: four libraries with logos and banners, four members
 * with their library rights, a store of 180 books with publishers, languages, categories and
 * promos, a catalogue per library, and vouchers, voucher shops and FAQ entries. Seeder::run drives
 * it inside one transaction, and the order matters: libraries returns the ids that members and
 * catalogue need, and books returns the ids catalogue places. Assets are rows holding a kind and
 * JSON parameters; no image or PDF bytes are stored. isSeeded checks the 'seeded' meta key that
 * run writes last.
 */
#include "core/seed.h"

#include "core/demo_text.h"
#include "core/password.h"
#include "core/util.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <map>

namespace svc {

namespace {

// One day in milliseconds, matching the schema's time unit.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;
constexpr int kBooks = 180;

// warna is stored as warna_dasar, hue colours the logo, banners and catalogue icons, and aktif
// becomes is_aktif.
struct LibrarySeed {
    const char *kode;
    const char *nama;
    const char *warna;
    double hue;
    bool aktif;
    int tahun;
    const char *kota;
    const char *provinsi;
};

// Order matters: catalogue indexes this array by each library id's position, and run leaves the
// last entry, the inactive one, out of the catalogue.
const std::array<LibrarySeed, 4> kLibraries = {{
    {"TORAVI01", "Perpustakaan SMA Toravi Nusantara", "Zodedo", 187, true, 1998, "Kota Bandung",
     "Jawa Barat"},
    {"HARAPAN02", "Perpustakaan SMP Harapan Bangsa", "Vovad", 127, true, 2004, "Kota Malang",
     "Jawa Timur"},
    {"CENDEKIA03", "Perpustakaan SD Cendekia Mandiri", "Blue", 207, true, 2011, "Kota Medan",
     "Sumatera Utara"},
    {"NONAKTIF04", "Perpustakaan SMK Lama (Nonaktif)", "Red", 4, false, 1990, "Kota Semarang",
     "Jawa Tengah"},
}};

const std::array<const char *, 10> kCategories = {"Fiksi",    "Sains",     "Sejarah", "Matematika",
                                                  "Bahasa",   "Teknologi", "Seni",    "Biografi",
                                                  "Geografi", "Kesehatan"};

const std::array<std::pair<const char *, const char *>, 10> kFaq = {{
    {"Bagaimana cara meminjam buku?",
     "Buka halaman buku, pilih \"Baca Buku\", lalu pilih \"Pinjam\". Peminjaman gratis selama "
     "stok buku masih tersedia dan berlaku 7 hari."},
    {"Apa bedanya meminjam dan menyewa?",
     "Meminjam gratis tetapi tergantung stok perpustakaan. Menyewa menggunakan Token TORAVI dan "
     "selalu tersedia."},
    {"Bagaimana cara mengisi Token TORAVI?",
     "Buka menu Isi Token, masukkan kode voucher yang Anda dapatkan, lalu tekan Tukar."},
    {"Di mana saya bisa mendapatkan voucher?",
     "Daftar tempat penjualan voucher ada di halaman Isi Token."},
    {"Apakah buku bisa dibaca tanpa internet?",
     "Bisa. Buku di koleksi yang sudah pernah dibuka dapat dibaca di Perpustakaan Offline."},
    {"Mengapa saya harus login ulang?",
     "Demi keamanan, sesi login berakhir setelah beberapa waktu atau setelah Anda mengubah "
     "password."},
    {"Bagaimana cara mengganti perpustakaan?",
     "Jika akun Anda terdaftar di beberapa perpustakaan, pilih nama perpustakaan di beranda."},
    {"Kapan saya bisa memberi resensi?",
     "Resensi dapat ditulis setelah Anda membaca lebih dari 80% halaman buku."},
    {"Saya lupa password, apa yang harus dilakukan?",
     "Gunakan menu Lupa Password di halaman login atau hubungi pustakawan sekolah Anda."},
    {"Siapa yang bisa menggunakan aplikasi ini?",
     "Anggota perpustakaan sekolah yang sudah terdaftar di layanan VELANTO TORAVI."},
}};

// now is taken once at construction, so every past() offset and asset time is relative to the same
// instant. rng starts from a fixed seed and feeds names, titles, page counts, stock and the
// catalogue shuffle.
struct Seeder {
    Db &db;
    std::int64_t now = nowMs();
    demo::Rng rng{20241107};

    // Inserts an asset row and returns its new id. params is stored as JSON text in the seed
    // column, and every asset is dated 60 days before now.
    std::string asset(const char *kind, bool isPublic, const std::string &name,
                      const json &params) {
        const std::string id = newId();
        db.run("INSERT INTO asset(id, kind, is_public, original_name, seed, created_at) "
               "VALUES(?,?,?,?,?,?)",
               id, kind, isPublic, name, params.dump(), now - 60 * kDay);
        return id;
    }

    // past(10) is ten days before now, in milliseconds.
    std::int64_t past(int days) { return now - static_cast<std::int64_t>(days) * kDay; }

    void run();
    std::vector<std::string> libraries();
    void members(const std::vector<std::string> &libs);
    std::vector<std::string> books();
    void catalogue(const std::vector<std::string> &libs, const std::vector<std::string> &books);
    void extras();
};

std::vector<std::string> Seeder::libraries() {
    std::vector<std::string> ids;
    // n is the library's position and varies phone, e-mail, NPSN, address and postcode: the second
    // library (n 1) gets phone 022-555-0111 and postcode 41111.
    int n = 0;
    for (const auto &l : kLibraries) {
        const std::string id = newId();
        // The logo's text parameter is the first three letters of the code, for example "TOR".
        const std::string logo =
            asset("logo", true, std::string("logo-") + l.kode + ".png",
                  {{"hue", l.hue}, {"text", std::string(l.kode).substr(0, 3)}});
        db.run("INSERT INTO perpustakaan(id, created_at, updated_at, nama, kode, no_telepon, "
               "deskripsi, tahun_berdiri, warna_dasar, email, nama_pic, contact_person_pic, npsn, "
               "asset_logo_id, is_aktif, detail_alamat, kelurahan, kecamatan, kabupaten_kota, "
               "provinsi, kode_pos) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
               id, past(400 - n), past(10), l.nama, l.kode, "022-555-01" + std::to_string(10 + n),
               std::string(l.nama) +
                   " melayani siswa dan guru dengan koleksi buku digital yang bisa dibaca kapan "
                   "saja. (Data contoh.)",
               l.tahun, l.warna, std::string("perpus") + std::to_string(n + 1) + "@sekolah.example",
               demo::personName(rng), "0812-0000-00" + std::to_string(10 + n),
               std::to_string(20200000 + n * 1111), logo, l.aktif,
               "Jl. Pendidikan No. " + std::to_string(10 + n * 7), "Sukamaju", "Cendana", l.kota,
               l.provinsi, std::to_string(40111 + n * 1000));
        // Three banners per library, urutan 0 to 2, each shifting the hue by 25 degrees.
        for (int b = 0; b < 3; ++b) {
            const std::string banner =
                asset("banner", true,
                      std::string("banner-") + l.kode + "-" + std::to_string(b + 1) + ".png",
                      {{"hue", l.hue + b * 25},
                       {"text", b == 0   ? std::string("Selamat membaca")
                                : b == 1 ? std::string("Buku baru")
                                         : std::string(l.kode)}});
            db.run("INSERT INTO perpustakaan_banner(perpustakaan_id, asset_id, urutan) "
                   "VALUES(?,?,?)",
                   id, banner, b);
        }
        ids.push_back(id);
        ++n;
    }
    // The default banners go to banner_default rather than to any library.
    const std::array<const char *, 3> defaults = {"Ayo membaca", "Token TORAVI", "Pinjam gratis"};
    for (int b = 0; b < 3; ++b) {
        const std::string banner =
            asset("banner", true, "banner-default-" + std::to_string(b + 1) + ".png",
                  {{"hue", 20 + b * 100}, {"text", defaults[static_cast<size_t>(b)]}});
        db.run("INSERT INTO banner_default(asset_id, urutan) VALUES(?,?)", banner, b);
    }
    return ids;
}

void Seeder::members(const std::vector<std::string> &libs) {
    struct M {
        const char *username;
        const char *nama;
        const char *jk;
        const char *role;
        int token;
        std::vector<size_t> libs;
    };
    // libs holds indexes into the library id list; the first becomes last_perpustakaan_id and each
    // gets a hak_akses row with urutan in list order. Only siswa starts with tokens (150) and
    // belongs to two libraries; tamu belongs only to the inactive fourth library.
    const std::vector<M> list = {
        {"siswa", "Sinta Lestari", "Perempuan", "Anggota", 150, {0, 1}},
        {"andi", "Andi Pratama", "Laki-laki", "Anggota", 0, {0}},
        {"pustakawan", "Rina Wulandari", "Perempuan", "Pustakawan", 0, {0}},
        {"tamu", "Tamu Sekolah Lama", "Laki-laki", "Anggota", 0, {3}},
    };
    // Every member gets the same password: the stored hash is argon2idHash of the hex SHA-256
    // digest of kDemoPassword, not of the password text itself. The digest is computed once, while
    // argon2idHash runs once per member.
    const std::string digest = sha256Hex(kDemoPassword);
    for (const auto &m : list) {
        const std::string id = newId();
        db.run("INSERT INTO users(id, created_at, updated_at, username, password_hash, "
               "password_updated_at, email, nama, jenis_kelamin, no_telepon, role, token, "
               "is_aktif, profil_id, last_perpustakaan_id) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,1,?,?)",
               id, past(200), past(5), m.username, argon2idHash(digest), past(200),
               std::string(m.username) + "@sekolah.example", m.nama, m.jk, "0813-1111-2222", m.role,
               m.token, newId(), libs[m.libs.front()]);
        int order = 0;
        for (size_t l : m.libs)
            db.run("INSERT INTO hak_akses(id, user_id, perpustakaan_id, hak_akses, urutan, "
                   "created_at) VALUES(?,?,?,1,?,?)",
                   newId(), id, libs[l], order++, past(200));
    }
}

// Creates the reference rows first, since each book row points at a publisher, a language, a
// category and optionally a promo.
std::vector<std::string> Seeder::books() {
    std::vector<std::string> publishers;
    const std::array<const char *, 5> pubNames = {"Penerbit Cahaya Ilmu", "Pustaka Nusantara Muda",
                                                  "Lentera Aksara", "Sinar Pelajar",
                                                  "Rumah Baca Kita"};
    for (size_t i = 0; i < pubNames.size(); ++i) {
        const std::string id = newId();
        db.run("INSERT INTO penerbit(id, created_at, updated_at, nama, kode, no_telepon, "
               "deskripsi, email, nama_pic, contact_person_pic, tahun_berdiri) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?)",
               id, past(900), past(30), pubNames[i], "PNB" + std::to_string(i + 1),
               "021-777-00" + std::to_string(i), "Penerbit buku pelajaran dan bacaan anak.",
               "redaksi" + std::to_string(i + 1) + "@penerbit.example", demo::personName(rng),
               "0811-2222-33" + std::to_string(i), std::to_string(1985 + i * 5));
        publishers.push_back(id);
    }
    const std::string indo = newId();
    const std::string english = newId();
    db.run("INSERT INTO bahasa(id, bahasa_resmi, negara) VALUES(?,?,?)", indo, "Bahasa Indonesia",
           "Indonesia");
    db.run("INSERT INTO bahasa(id, bahasa_resmi, negara) VALUES(?,?,?)", english, "Bahasa Inggris",
           "Inggris");
    std::vector<std::string> kategori;
    for (const char *k : kCategories) {
        const std::string id = newId();
        db.run("INSERT INTO kategori(id, nama, created_at, updated_at) VALUES(?,?,?,?)", id, k,
               past(900), past(900));
        kategori.push_back(id);
    }

    // Rental prices cycle with the book index: book i rents for prices[i % 10], so books 9, 19, 29
    // and so on rent for 0, and the purchase price is always three times the rental.
    const std::array<int, 10> prices = {500, 1000, 1500, 2000, 2500, 3000, 5000, 199, 250, 0};
    std::vector<std::string> ids;
    for (int i = 0; i < kBooks; ++i) {
        const size_t cat = static_cast<size_t>(i) % kCategories.size();
        // Book 0 is fixed: its title and 500 pages here, and in catalogue it is never skipped,
        // always pinned and visible, and placed first.
        std::string title = i == 0 ? std::string("Ensiklopedia Mini Nusantara")
                                   : demo::bookTitle(rng, kCategories[cat]);
        if (i > 0)
            title += " " + std::to_string(i); // keeps every title distinct in searches
        const std::string author = demo::personName(rng);
        int pages = demo::between(rng, 12, 120);
        if (i == 0)
            pages = 500;
        else if (i % 25 == 3)
            pages = demo::between(rng, 4, 8); // shorter than a sample
        const std::string pdf =
            asset("pdf", false, "buku-" + std::to_string(i + 1) + ".pdf", {{"seed", 1000 + i}});
        std::optional<std::string> coverId;
        // Books with i % 37 == 5 (5, 42, 79, ...) get no cover, so asset_sampul_id stays NULL.
        if (i % 37 != 5)
            coverId = asset("cover", true, "sampul-" + std::to_string(i + 1) + ".png",
                            {{"hue", (i * 47) % 360},
                             {"pattern", i % 7},
                             {"title", title},
                             {"author", author}});
        std::optional<std::string> promoId;
        // Every ninth book, starting with book 0, gets its own promo of type Diskon with jumlah
        // 20, running from three days ago to 30 days ahead.
        if (i % 9 == 0) {
            promoId = newId();
            db.run("INSERT INTO promo(id, created_at, updated_at, mulai, batas, tipe, jumlah) "
                   "VALUES(?,?,?,?,?,?,?)",
                   *promoId, past(3), past(3), past(3), now + 30 * kDay, "Diskon", 20);
        }
        const int price = prices[static_cast<size_t>(i) % prices.size()];
        const std::string id = newId();
        // past(300 - i) spreads creation dates one day apart, ISBNs differ by book index, books
        // with i % 13 == 6 are in English, and those with i % 17 == 4 carry the keterangan "Edisi
        // revisi".
        db.run("INSERT INTO buku(id, created_at, updated_at, judul, sinopsis, jumlah_halaman, "
               "tahun_terbit, isbn, e_isbn, ilustrator, penulis, harga_beli, harga_sewa, "
               "asset_sampul_id, asset_buku_id, nama_penerbit_real, peringatan, keterangan, "
               "bahasa_id, kategori_id, penerbit_id, promo_id) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
               id, past(300 - i), past(100 - i / 2), title, demo::synopsis(rng, title), pages,
               std::to_string(2010 + i % 15), "978-602-" + std::to_string(10000 + i * 37),
               "978-623-" + std::to_string(20000 + i * 41), demo::personName(rng), author,
               price * 3, price, coverId, pdf, pubNames[static_cast<size_t>(i) % pubNames.size()],
               false, i % 17 == 4 ? std::optional<std::string>("Edisi revisi") : std::nullopt,
               i % 13 == 6 ? english : indo, kategori[cat],
               publishers[static_cast<size_t>(i) % publishers.size()], promoId);
        ids.push_back(id);
    }
    return ids;
}

// libs here excludes the inactive library, so kLibraries[l] lines up with libs[l]. Each library
// gets its own ten catalogues, one per category, and books are spread over them by index modulo
// 10.
void Seeder::catalogue(const std::vector<std::string> &libs,
                       const std::vector<std::string> &books) {
    for (size_t l = 0; l < libs.size(); ++l) {
        const double hue = kLibraries[l].hue;
        std::vector<std::string> katalog;
        for (size_t c = 0; c < kCategories.size(); ++c) {
            const std::string icon =
                asset("icon", true, std::string("ikon-") + kCategories[c] + ".png",
                      {{"hue", hue + static_cast<double>(c) * 36},
                       {"text", std::string(kCategories[c]).substr(0, 2)}});
            const std::string id = newId();
            db.run("INSERT INTO katalog(id, perpustakaan_id, created_at, updated_at, nama, urutan, "
                   "icon_asset_id) VALUES(?,?,?,?,?,?,?)",
                   id, libs[l], past(300), past(300), kCategories[c], static_cast<int>(c + 1),
                   icon);
            katalog.push_back(id);
        }
        std::vector<int> order(books.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Shuffling from the second element keeps book 0 at position 0; pos becomes urutan, so the
        // shuffle sets each library's display order.
        std::shuffle(order.begin() + 1, order.end(), rng);
        for (size_t pos = 0; pos < order.size(); ++pos) {
            const int i = order[pos];
            const int li = static_cast<int>(l);
            // For library 0 this drops books 12, 24, 36 and so on; for library 1 it drops 5, 17,
            // 29, since (i + 7) % 12 == 0.
            if (i != 0 && (i + li * 7) % 12 == 0)
                continue; // each library leaves out a few store books
            // Pins books whose index plus library index is a multiple of 11; visible hides a few
            // where (i + 3 * li) % 23 == 7.
            const bool pinned = i == 0 || (i + li) % 11 == 0;
            const bool visible = i == 0 || (i + 3 * li) % 23 != 7;
            int soft = demo::between(rng, 1, 5);
            int ready = soft;
            // Some books get no ready copies: in library 0 book 2 keeps 2 soft copies but 0 ready,
            // while an odd index such as 15 gets 0 of both.
            if (i != 0 && (i + li) % 13 == 2) {
                ready = 0;
                soft = i % 2 ? 0 : 2;
            }
            db.run("INSERT INTO buku_perpustakaan(id, perpustakaan_id, buku_id, katalog_id, "
                   "created_at, updated_at, jumlah_soft_copy, jumlah_siap_pinjam, is_pin, "
                   "is_visible, urutan) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                   newId(), libs[l], books[static_cast<size_t>(i)],
                   katalog[static_cast<size_t>(i) % katalog.size()], past(200), past(20), soft,
                   ready, pinned, visible, static_cast<int>(pos));
        }
    }
}

void Seeder::extras() {
    // Vouchers start unredeemed: redeemed_by and redeemed_at are left NULL.
    const std::vector<std::pair<std::string, int>> vouchers = {
        {"TORAVI-100", 100}, {"TORAVI-25", 25}, {"TORAVI-50", 50}, {"TORAVI-10", 10}};
    for (const auto &[kode, jumlah] : vouchers)
        db.run("INSERT INTO voucher(kode, jumlah) VALUES(?,?)", kode, jumlah);

    const std::vector<std::pair<std::string, std::string>> places = {
        {"Koperasi Sekolah", "https://koperasi.sekolah.example/voucher-toravi"},
        {"Toko Buku Mitra TORAVI", "https://mitra.toravi.example/voucher"},
        {"Situs Resmi TORAVI", "https://toravi.example/beli-voucher"}};
    // n drives the icon hue, file name and urutan; judul.substr(0, 2) gives the icon's two-letter
    // text.
    int n = 0;
    for (const auto &[judul, link] : places) {
        const std::string icon =
            asset("voucher_icon", true, "voucher-" + std::to_string(n + 1) + ".png",
                  {{"hue", 30 + n * 110}, {"text", judul.substr(0, 2)}});
        db.run("INSERT INTO tempat_voucher(id, created_at, updated_at, judul, link, icon_asset_id, "
               "urutan) VALUES(?,?,?,?,?,?,?)",
               newId(), past(50), past(50), judul, link, icon, n);
        ++n;
    }
    // FAQ urutan follows the kFaq order, counting again from 0.
    n = 0;
    for (const auto &[q, a] : kFaq) {
        db.run("INSERT INTO faq(id, created_at, updated_at, pertanyaan, jawaban, urutan) "
               "VALUES(?,?,?,?,?,?)",
               newId(), past(90), past(30), q, a, n++);
    }
}

// All inserts run in one transaction and the 'seeded' marker is written in it just before commit,
// so marker and data are committed together. INSERT OR REPLACE keeps a single marker row if one
// already exists.
void Seeder::run() {
    Transaction tx(db);
    const auto libs = libraries();
    members(libs);
    const auto store = books();
    // Drops the last library, the inactive one, so it gets no catalogue.
    catalogue(std::vector<std::string>(libs.begin(), libs.end() - 1), store);
    extras();
    db.run("INSERT OR REPLACE INTO meta(key, value) VALUES('seeded', ?)", isoUtc(now));
    tx.commit();
}

} // namespace

// Hashes the bytes of text with libsodium's SHA-256 and returns the 32-byte result as hex through
// toHex.
std::string sha256Hex(const std::string &text) {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char *>(text.data()), text.size());
    return toHex(h, sizeof h);
}

// Only the presence of the row counts, not its value.
bool isSeeded(Db &db) {
    return db.scalarText("SELECT value FROM meta WHERE key = 'seeded'").has_value();
}

// Expects an unseeded database: it does not check isSeeded, and the fixed library codes, usernames
// and e-mails are UNIQUE in the schema, so a second run cannot insert them again.
void seedDemoWorld(Db &db) {
    Seeder s{db};
    s.run();
}

} // namespace svc
