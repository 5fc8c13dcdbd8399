// Every data function against the reference service: what the client sends is understood, and
// what the service answers reads into the client's records.
#include "api/auth/auth_data.h"
#include "api/buku/buku_data.h"
#include "api/buku_perpustakaan/buku_perpustakaan_data.h"
#include "api/faq/faq_data.h"
#include "api/hak_akses/hak_akses_data.h"
#include "api/katalog_perpus/katalog_perpus_data.h"
#include "api/koleksi/koleksi_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "api/poin_membaca/poin_membaca_data.h"
#include "api/transaksi/transaksi_data.h"
#include "api/voucher/voucher_data.h"
#include "api/wishlist/wishlist_data.h"
#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "service_fixture.h"
#include "shell/api_shell.h"
#include "temp_preferences.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Blocks until the coroutine finishes by running an event loop through QCoro::waitFor; the task is
// moved in because it cannot be copied.
template <typename T> APIResponse<T> wait(QCoro::Task<APIResponse<T>> task) {
    return QCoro::waitFor(std::move(task));
}
// Fails the current test function when the response carries no record, and reports the response's
// own message as the reason.
#define VERIFY_RECORD(r) QVERIFY2((r).data.has_value(), qPrintable((r).message()))
} // namespace

// The slots run in the order they are declared and share state: the service started once,
// libraryId, and the tokens written to preferences. Later slots depend on earlier ones, so
// borrowing must run before the reading reports, which read the collection it fills, and signing
// out comes last among the signed-in checks.
class TestContract : public QObject {
    Q_OBJECT

    svctest::Service service;
    TempPreferences prefs;
    // Empty until signIn sets it; every later call that takes a library id depends on that slot
    // having run.
    QString libraryId;
    // Hashed once and reused for login, as the old password when changing it, and for
    // registration.
    const QString password = api::auth::hashString(u"Baca#2024"_s);

    // Looks up the library by its code, logs in with it, and stores the returned access and
    // refresh tokens under "access" and "refresh"; the signed-in calls in later slots are made
    // after this write.
    void signIn(const QString &username) {
        const auto lib = wait(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        VERIFY_RECORD(lib);
        libraryId = *lib.data->id;
        const auto r = wait(api::auth::login(libraryId, password, username));
        VERIFY_RECORD(r);
        PrefEntries entries{{u"access"_s, *r.data->token->accessToken},
                            {u"refresh"_s, *r.data->token->refreshToken}};
        QVERIFY(QCoro::waitFor(SharedPreferencesManager::writePrefs(entries)).ok);
    }

private slots:
    // Runs before every other slot: it starts the reference service and points the client's API
    // URL at it before any request is made.
    void initTestCase() {
        QVERIFY2(service.start(), qPrintable(service.error()));
        Settings::Values values;
        values.apiUrl = u"http://127.0.0.1:%1"_s.arg(service.port());
        Settings::instance()->setValues(values);
        ApiShell::connectSettings(Settings::instance());
    }

    // Checks the failure path as well: an unknown code must give no record, status 404 and a
    // message that is not empty.
    void libraryAndBanners() {
        const auto lib = wait(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        VERIFY_RECORD(lib);
        QCOMPARE(*lib.data->warnaDasar, u"Zodedo"_s);
        QVERIFY(lib.data->assetLogo && lib.data->assetLogo->id);
        const auto unknown = wait(api::perpustakaan::getOnePerpustakaan(u"TIDAK/ADA"_s));
        QVERIFY(!unknown.data);
        QCOMPARE(unknown.statusCode, 404);
        QVERIFY(!unknown.message().isEmpty());
        VERIFY_RECORD(wait(api::perpustakaan::getBannerDefault()));
    }

    void signInAndAccount() {
        signIn(u"siswa"_s);
        const auto validate = wait(api::auth::authValidate());
        VERIFY_RECORD(validate);
        const auto profile = wait(api::auth::authProfile());
        VERIFY_RECORD(profile);
        // The balance arrives as the text "150.00", not as a number.
        QCOMPARE(*profile.data->token, u"150.00"_s);
        QCOMPARE(*profile.data->role->nama, u"Anggota"_s);
    }

    void accessRights() {
        const auto all = wait(api::hak_akses::getAllAccess());
        VERIFY_RECORD(all);
        // The service answers with exactly two access rights for this account.
        QCOMPARE(all.data->listAccess.size(), 2);
        const auto last = wait(api::hak_akses::getLastAccess());
        VERIFY_RECORD(last);
        VERIFY_RECORD(
            wait(api::hak_akses::checkAccess(last.data->perpustakaanId.value_or(QString()))));
        VERIFY_RECORD(wait(api::hak_akses::setDefaultAccessRight()));
        VERIFY_RECORD(wait(api::hak_akses::changeAccess(libraryId)));
    }

    void catalogue() {
        using api::buku_perpustakaan::CatalogueQuery;
        const auto first = wait(api::buku_perpustakaan::getAllBukuPerpustakaan(libraryId));
        VERIFY_RECORD(first);
        // The first page must hold exactly 12 entries, the service's page size for this catalogue.
        QCOMPARE(first.data->payload.size(), 12);
        CatalogueQuery pinned;
        pinned.pinnedOnly = true;
        CatalogueQuery promo;
        promo.promoOnly = true;
        promo.page = 2;
        // Each filter is sent as JSON built by CatalogueQuery::toJson; only the presence of a
        // record is checked, not its contents.
        for (const auto &q : {pinned, promo}) {
            const auto page =
                wait(api::buku_perpustakaan::getAllBukuPerpustakaan(libraryId, q.toJson()));
            VERIFY_RECORD(page);
        }
        const auto entry = first.data->payload.first();
        VERIFY_RECORD(wait(api::buku_perpustakaan::getOneBukuPerpustakaan(*entry.id)));
        VERIFY_RECORD(wait(api::buku::getOneBuku(*entry.bukuId)));
        const auto categories = wait(api::katalog_perpus::getAllKatalogPerpus(libraryId));
        VERIFY_RECORD(categories);
        QVERIFY(categories.data->listKatalogBukuPerpustakaan.size() >= 8);
        CatalogueQuery inCategory;
        inCategory.katalogId = categories.data->listKatalogBukuPerpustakaan.first().id;
        // Searches inside the first category with the first three letters of a known title, so the
        // query carries both filters at once.
        inCategory.search = entry.buku->judul->left(3);
        VERIFY_RECORD(
            wait(api::buku_perpustakaan::getAllBukuPerpustakaan(libraryId, inCategory.toJson())));
    }

    // Picks the first visible entry with copies ready to lend for borrowing, and a different entry
    // whose rent costs at most 150 tokens, the balance checked earlier. The else-if keeps one
    // entry from filling both roles.
    void borrowRentAndCollection() {
        const auto page = wait(api::buku_perpustakaan::getAllBukuPerpustakaan(libraryId));
        VERIFY_RECORD(page);
        std::optional<api::buku_perpustakaan::Payload> toBorrow, toRent;
        for (const auto &e : api::buku_perpustakaan::visibleEntries(page.data->payload)) {
            if (!toBorrow && e.jumlahSiapPinjam.value_or(0) > 0)
                toBorrow = e;
            else if (!toRent && api::buku::priceInTokens(e.buku->hargaSewa) <= 150)
                toRent = e;
        }
        QVERIFY(toBorrow && toRent);
        // Before borrowing, the book is not in the collection; after borrowing, checkCollection
        // must return a record.
        QVERIFY(!wait(api::koleksi::checkCollection(*toBorrow->bukuId)).data);
        VERIFY_RECORD(wait(api::transaksi::pinjamCreateOne(*toBorrow->id)));
        VERIFY_RECORD(wait(api::koleksi::checkCollection(*toBorrow->bukuId)));
        VERIFY_RECORD(wait(api::transaksi::sewaCreateOne(*toRent->bukuId)));
        const auto collection = wait(api::koleksi::getCollections(libraryId));
        VERIFY_RECORD(collection);
        // Exactly two items are expected: the borrowed copy and the rented one.
        QCOMPARE(collection.data->payload.size(), 2);
        const auto copy = collection.data->payload.first().bukuAnggota;
        QVERIFY(copy && copy->id);
        VERIFY_RECORD(wait(api::koleksi::getOneBukuAnggota(*copy->id)));
        // The same list filtered to rented items by tipe "Sewa".
        VERIFY_RECORD(wait(api::koleksi::getCollections(libraryId, api::Json{{"tipe", "Sewa"}})));
    }

    // Uses the first book of the collection filled by the previous slot, so it fails if borrowing
    // did not run first.
    void readingReportsPointsAndReview() {
        const auto collection = wait(api::koleksi::getCollections(libraryId));
        VERIFY_RECORD(collection);
        const QString bukuId = *collection.data->payload.first().bukuId;
        VERIFY_RECORD(wait(
            api::poin_membaca::postLaporanLiterasi(bukuId, 6, 1, QDateTime::currentDateTime())));
        const auto status = wait(api::poin_membaca::checkStatusPoinMembaca(bukuId));
        VERIFY_RECORD(status);
        // After the report, halamanDibaca in the status must contain 1.
        QVERIFY(status.data->halamanDibaca.contains(1));
        VERIFY_RECORD(wait(api::poin_membaca::postResensi(bukuId, u"Buku yang bagus"_s)));
        const auto review = wait(api::poin_membaca::getResensi(bukuId));
        VERIFY_RECORD(review);
        // The review comes back as a JSON value, so it is compared as a std::string.
        QCOMPARE(review.data->resensi->get<std::string>(), std::string("Buku yang bagus"));
    }

    // The wishlist is left as it was found: one item is added, counted, then removed, and the list
    // must be empty again.
    void wishlistVouchersAndFaq() {
        const auto page = wait(api::buku_perpustakaan::getAllBukuPerpustakaan(libraryId));
        const QString item = *page.data->payload.first().id;
        VERIFY_RECORD(wait(api::wishlist::createOneWishlist(item)));
        const auto list = wait(api::wishlist::getAllWishlist(libraryId));
        VERIFY_RECORD(list);
        QCOMPARE(list.data->listWishlist.size(), 1);
        VERIFY_RECORD(wait(api::wishlist::deleteOneWishlist(item)));
        QVERIFY(wait(api::wishlist::getAllWishlist(libraryId)).data->listWishlist.isEmpty());

        const auto redeemed = wait(api::voucher::redeemVoucher(u"TORAVI-25"_s));
        VERIFY_RECORD(redeemed);
        // Redeeming the same code a second time must be refused with a message.
        const auto again = wait(api::voucher::redeemVoucher(u"TORAVI-25"_s));
        QVERIFY(!again.data && !again.message().isEmpty());
        VERIFY_RECORD(wait(api::voucher::getVoucherInfoAll()));
        const auto faq = wait(api::faq::getFaq());
        VERIFY_RECORD(faq);
        // The service's FAQ has exactly 10 entries.
        QCOMPARE(faq.data->listFAQ.size(), 10);
    }

    void changePasswordThenSignOut() {
        const auto changed =
            wait(api::auth::changePassword(password, api::auth::hashString(u"Baru#2025x"_s)));
        VERIFY_RECORD(changed);
        QVERIFY(changed.data->token && changed.data->token->accessToken);
        // The new access token is stored before authProfile, so the profile request goes out after
        // the changed password's token replaces the old one.
        QVERIFY(QCoro::waitFor(
            SharedPreferencesManager::writePref(u"access"_s, *changed.data->token->accessToken)));
        VERIFY_RECORD(wait(api::auth::authProfile()));
        VERIFY_RECORD(wait(api::auth::logout()));
    }

    // Runs after signing out; the empty braces fill one argument with an empty value, and
    // forgotPassword is then asked for the address just registered.
    void registration() {
        const auto r =
            wait(api::auth::registerUser(u"baru@toravi.sch.id"_s, u"Perempuan"_s, u"CENDEKIA03"_s,
                                         u"Siswi Baru"_s, {}, password, u"siswibaru"_s));
        VERIFY_RECORD(r);
        VERIFY_RECORD(wait(api::auth::forgotPassword(u"baru@toravi.sch.id"_s)));
    }
};

// The test drives the client without a window, so an event loop without a GUI is enough.
QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
