/*
 * Keeps one table pairing a name with a function that reads a JSON object into that record and
 * writes it back, and looks entries up by name. The table is built on the first call and lives to
 * the end of the program, so pointers returned by the lookup stay valid.
 */
#include "api/record/all_readers.h"

#include "api/auth/auth_model.h"
#include "api/buku/buku_model.h"
#include "api/buku_perpustakaan/buku_perpustakaan_model.h"
#include "api/faq/faq_model.h"
#include "api/hak_akses/hak_akses_model.h"
#include "api/katalog_perpus/katalog_perpus_model.h"
#include "api/koleksi/koleksi_model.h"
#include "api/perpustakaan/perpustakaan_model.h"
#include "api/poin_membaca/poin_membaca_model.h"
#include "api/transaksi/transaksi_model.h"
#include "api/voucher/voucher_model.h"
#include "api/wishlist/wishlist_model.h"

namespace api {
namespace {

// The lambda captures nothing, so each entry differs only by its name and R. Like readRecord, it
// throws RecordReadError when the JSON does not fit R.
template <Record R> NamedReader reader(const char *name) {
    return {name, [](const Json &j) { return writeRecord(readRecord<R>(j)); }};
}

} // namespace

const std::vector<NamedReader> &allRecordReaders() {
    // A function-local static, initialised once on the first call; in C++11 and later that
    // initialisation is thread-safe.
    static const std::vector<NamedReader> readers{
        reader<auth::AuthLogin>("auth.login"),
        reader<auth::AuthRegister>("auth.register"),
        reader<auth::AuthForgot>("auth.forgot"),
        reader<auth::AuthChangePassword>("auth.changePassword"),
        reader<auth::AuthValidate>("auth.validate"),
        reader<auth::AuthProfile>("auth.profile"),
        reader<auth::RefreshAnswer>("auth.refresh"),
        reader<perpustakaan::Perpustakaan>("perpustakaan.one"),
        reader<perpustakaan::BannerDefault>("perpustakaan.bannerDefault"),
        reader<hak_akses::ModelAllAccess>("hakAkses.all"),
        reader<hak_akses::ModelLastAccess>("hakAkses.last"),
        reader<hak_akses::ModelChangeAccess>("hakAkses.change"),
        reader<hak_akses::ModelCheckAccess>("hakAkses.check"),
        reader<hak_akses::ModelSetDefaultAccessRight>("hakAkses.setDefault"),
        reader<buku_perpustakaan::ModelAllBukuPerpustakaan>("bukuPerpustakaan.all"),
        reader<buku_perpustakaan::BukuPerpustakaan>("bukuPerpustakaan.one"),
        reader<katalog_perpus::KatalogPerpusAll>("katalogPerpus.all"),
        reader<buku::ModelBuku>("buku.one"),
        reader<transaksi::ModelPinjam>("transaksi.pinjam"),
        reader<transaksi::ModelSewa>("transaksi.sewa"),
        reader<koleksi::ModelKoleksi>("koleksi.all"),
        reader<koleksi::BukuAnggota>("koleksi.bukuAnggota"),
        reader<poin_membaca::StatusPoinMembaca>("poinMembaca.status"),
        reader<poin_membaca::ResensiPoinMembaca>("poinMembaca.resensi"),
        reader<wishlist::WishlistAll>("wishlist.all"),
        reader<wishlist::Wishlist>("wishlist.one"),
        reader<voucher::Redeem>("voucher.redeem"),
        reader<voucher::VoucherInfoAll>("voucher.infoAll"),
        reader<faq::ModelFaq>("faq.all"),
    };
    return readers;
}

// Linear search that returns the first entry whose name matches exactly, so a duplicate name would
// hide the later entry. An unknown name gives nullptr; for example, "buku.one" gives the ModelBuku
// entry.
const NamedReader *findRecordReader(const std::string &name) {
    for (const auto &r : allRecordReaders())
        if (r.name == name)
            return &r;
    return nullptr;
}

} // namespace api
