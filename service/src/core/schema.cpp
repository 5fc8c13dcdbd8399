/*
 * Holds the whole SQLite schema as one script and runs it. Every statement uses IF NOT EXISTS, so
 * running it against an existing database creates only what is missing and never alters or drops a
 * table. Ids are TEXT keys, flags are INTEGER 0 or 1, and times are integer milliseconds. UNIQUE
 * constraints keep one row per user and library in hak_akses, per library and book in
 * buku_perpustakaan, per user and book in buku_anggota and resensi, and per user and catalogue
 * entry in wishlist. meta holds key/value pairs such as the seeder's 'seeded' marker.
 */
#include "core/schema.h"

namespace svc {

// Times are milliseconds since the epoch (UTC); the records write them as ISO-8601.
static const char *kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS asset(
  id TEXT PRIMARY KEY, kind TEXT NOT NULL, is_public INTEGER NOT NULL,
  original_name TEXT NOT NULL, seed TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS perpustakaan(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  nama TEXT NOT NULL, kode TEXT NOT NULL UNIQUE, no_telepon TEXT, deskripsi TEXT,
  tahun_berdiri INTEGER, warna_dasar TEXT, email TEXT, nama_pic TEXT, contact_person_pic TEXT,
  npsn TEXT, asset_logo_id TEXT, is_aktif INTEGER NOT NULL,
  detail_alamat TEXT, kelurahan TEXT, kecamatan TEXT, kabupaten_kota TEXT, provinsi TEXT,
  kode_pos TEXT);
CREATE TABLE IF NOT EXISTS perpustakaan_banner(
  perpustakaan_id TEXT NOT NULL, asset_id TEXT NOT NULL, urutan INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS banner_default(asset_id TEXT PRIMARY KEY, urutan INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS users(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  username TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,
  password_updated_at INTEGER NOT NULL, email TEXT NOT NULL UNIQUE, nama TEXT,
  jenis_kelamin TEXT, no_telepon TEXT, role TEXT NOT NULL, token INTEGER NOT NULL,
  is_aktif INTEGER NOT NULL, profil_id TEXT NOT NULL, last_perpustakaan_id TEXT,
  forgot_hash TEXT, forgot_expires INTEGER);
CREATE TABLE IF NOT EXISTS hak_akses(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, perpustakaan_id TEXT NOT NULL,
  hak_akses INTEGER NOT NULL, urutan INTEGER NOT NULL, created_at INTEGER NOT NULL,
  UNIQUE(user_id, perpustakaan_id));
CREATE TABLE IF NOT EXISTS sesi(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, perpustakaan_id TEXT NOT NULL,
  access_hash TEXT NOT NULL UNIQUE, access_expires INTEGER NOT NULL,
  refresh_hash TEXT NOT NULL UNIQUE, refresh_expires INTEGER NOT NULL,
  issued_at INTEGER NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS penerbit(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  nama TEXT, kode TEXT, no_telepon TEXT, deskripsi TEXT, email TEXT, nama_pic TEXT,
  contact_person_pic TEXT, tahun_berdiri TEXT);
CREATE TABLE IF NOT EXISTS bahasa(id TEXT PRIMARY KEY, bahasa_resmi TEXT, negara TEXT);
CREATE TABLE IF NOT EXISTS kategori(
  id TEXT PRIMARY KEY, nama TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS promo(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  mulai INTEGER NOT NULL, batas INTEGER NOT NULL, tipe TEXT NOT NULL, jumlah INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS buku(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  judul TEXT NOT NULL, sinopsis TEXT, jumlah_halaman INTEGER NOT NULL, tahun_terbit TEXT,
  isbn TEXT, e_isbn TEXT, ilustrator TEXT, penulis TEXT, harga_beli INTEGER NOT NULL,
  harga_sewa INTEGER NOT NULL, asset_sampul_id TEXT, asset_buku_id TEXT NOT NULL,
  nama_penerbit_real TEXT, peringatan INTEGER NOT NULL, keterangan TEXT,
  bahasa_id TEXT, kategori_id TEXT, penerbit_id TEXT, promo_id TEXT);
CREATE TABLE IF NOT EXISTS katalog(
  id TEXT PRIMARY KEY, perpustakaan_id TEXT NOT NULL, created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL, nama TEXT NOT NULL, urutan INTEGER NOT NULL,
  icon_asset_id TEXT);
CREATE TABLE IF NOT EXISTS buku_perpustakaan(
  id TEXT PRIMARY KEY, perpustakaan_id TEXT NOT NULL, buku_id TEXT NOT NULL,
  katalog_id TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  jumlah_soft_copy INTEGER NOT NULL, jumlah_siap_pinjam INTEGER NOT NULL,
  is_pin INTEGER NOT NULL, is_visible INTEGER NOT NULL, urutan INTEGER NOT NULL,
  UNIQUE(perpustakaan_id, buku_id));
CREATE INDEX IF NOT EXISTS bp_lib ON buku_perpustakaan(perpustakaan_id, urutan);
CREATE TABLE IF NOT EXISTS buku_anggota(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, buku_id TEXT NOT NULL,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, UNIQUE(user_id, buku_id));
CREATE TABLE IF NOT EXISTS koleksi(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, perpustakaan_id TEXT NOT NULL,
  buku_id TEXT NOT NULL, buku_anggota_id TEXT NOT NULL, tipe TEXT NOT NULL,
  harga INTEGER NOT NULL, waktu_habis INTEGER NOT NULL,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS koleksi_user ON koleksi(user_id, perpustakaan_id, waktu_habis);
CREATE TABLE IF NOT EXISTS pinjam(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, buku_perpustakaan_id TEXT NOT NULL,
  koleksi_id TEXT NOT NULL, tanggal_pinjam INTEGER NOT NULL, tanggal_kembali INTEGER NOT NULL,
  dikembalikan INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sewa(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, buku_id TEXT NOT NULL, koleksi_id TEXT NOT NULL,
  harga_sewa INTEGER NOT NULL, tanggal_sewa INTEGER NOT NULL, tanggal_habis INTEGER NOT NULL,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS laporan(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, buku_id TEXT NOT NULL, halaman INTEGER NOT NULL,
  durasi INTEGER NOT NULL, waktu_membaca TEXT, created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS laporan_user ON laporan(user_id, buku_id, halaman);
CREATE TABLE IF NOT EXISTS resensi(
  user_id TEXT NOT NULL, buku_id TEXT NOT NULL, resensi TEXT NOT NULL,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY(user_id, buku_id));
CREATE TABLE IF NOT EXISTS wishlist(
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL, buku_perpustakaan_id TEXT NOT NULL,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  UNIQUE(user_id, buku_perpustakaan_id));
CREATE TABLE IF NOT EXISTS voucher(
  kode TEXT PRIMARY KEY, jumlah INTEGER NOT NULL, redeemed_by TEXT, redeemed_at INTEGER);
CREATE TABLE IF NOT EXISTS tempat_voucher(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  judul TEXT NOT NULL, link TEXT NOT NULL, icon_asset_id TEXT, urutan INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS faq(
  id TEXT PRIMARY KEY, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  pertanyaan TEXT NOT NULL, jawaban TEXT NOT NULL, urutan INTEGER NOT NULL);
)SQL";

// Runs the script in one exec call. Because a CREATE ... IF NOT EXISTS is skipped when the table
// already exists, a column added or changed in kSchema reaches only fresh databases, not existing
// ones; the indexes bp_lib, koleksi_user and laporan_user follow the same rule.
void createSchema(Db &db) {
    db.exec(kSchema);
}

} // namespace svc
