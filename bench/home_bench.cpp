// The six requests the home screen sends at once (the member's libraries, the library, the
// pinned, promoted and all books of its catalogue, its categories), through the application's
// client against the reference service: all at once as the screen sends them, against one after
// another.
#include "api/buku_perpustakaan/buku_perpustakaan_data.h"
#include "api/hak_akses/hak_akses_data.h"
#include "api/katalog_perpus/katalog_perpus_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "bench_util.h"
#include "config/settings.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "shell/api_shell.h"
#include "temp_preferences.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using api::buku_perpustakaan::CatalogueQuery;

namespace bench {

namespace {

// kode is the value getOnePerpustakaan takes; libraryId is what the catalogue and category
// requests take.
struct Home {
    QString kode;
    QString libraryId;
};

// The three catalogue requests differ only in these flags: pinned only, promoted only, or neither,
// which means all books.
std::optional<api::Json> catalogueQuery(bool pinned, bool promo) {
    CatalogueQuery q;
    q.pinnedOnly = pinned;
    q.promoOnly = promo;
    return q.toJson();
}

// Awaits one request and tallies it: `answered` counts every reply and `failed` counts replies
// without data. The counters live in the caller's frame, so the caller must keep the event loop
// running until all replies are counted.
template <class T>
QCoro::Task<> counted(QCoro::Task<APIResponse<T>> request, int *answered, int *failed) {
    const auto response = co_await std::move(request);
    if (!response.data)
        ++*failed;
    ++*answered;
}

// All six at once; the number that failed, or -1 when they did not all answer in time.
int together(const Home &home) {
    int answered = 0, failed = 0;
    // All six tasks are created before any waiting, so they are in flight together. The vector
    // holds them until the function returns.
    std::vector<QCoro::Task<>> running;
    running.push_back(counted(api::hak_akses::getAllAccess(), &answered, &failed));
    running.push_back(
        counted(api::perpustakaan::getOnePerpustakaan(home.kode), &answered, &failed));
    running.push_back(counted(
        api::buku_perpustakaan::getAllBukuPerpustakaan(home.libraryId, catalogueQuery(true, false)),
        &answered, &failed));
    running.push_back(counted(
        api::buku_perpustakaan::getAllBukuPerpustakaan(home.libraryId, catalogueQuery(false, true)),
        &answered, &failed));
    running.push_back(counted(api::buku_perpustakaan::getAllBukuPerpustakaan(
                                  home.libraryId, catalogueQuery(false, false)),
                              &answered, &failed));
    running.push_back(
        counted(api::katalog_perpus::getAllKatalogPerpus(home.libraryId), &answered, &failed));
    // Waits at most 60 s. On time-out it returns -1 even if some requests answered; runHome then
    // counts that run as six failures.
    if (!spinUntil([&answered] { return answered == 6; }, 60000))
        return -1;
    return failed;
}

// Home is taken by value so the coroutine frame holds its own copy while suspended. Each request
// waits for the previous reply, so the total time is the sum of six round trips.
QCoro::Task<int> inTurn(Home home) {
    int failed = 0;
    const auto access = co_await api::hak_akses::getAllAccess();
    failed += !access.data;
    const auto library = co_await api::perpustakaan::getOnePerpustakaan(home.kode);
    failed += !library.data;
    // The same three flag pairs as in together(), in the same order, so both ways send identical
    // requests.
    for (const auto &[pinned, promo] : {std::pair{true, false}, {false, true}, {false, false}}) {
        const auto books = co_await api::buku_perpustakaan::getAllBukuPerpustakaan(
            home.libraryId, catalogueQuery(pinned, promo));
        failed += !books.data;
    }
    const auto categories = co_await api::katalog_perpus::getAllKatalogPerpus(home.libraryId);
    failed += !categories.data;
    co_return failed;
}

} // namespace

int runHome(const Options &options, SharedService &shared) {
    if (!shared.ensure()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(shared.error));
        return 1;
    }
    // Signed in as the application would be after the sign-in screen.
    TempPreferences prefs;
    const auto &member = *shared.member;
    // libraryId comes from the signed-in session; `member` dereferences the optional that ensure()
    // has just shown to be set.
    const Home home{u"TORAVI01"_s, svctest::qs(member.libraryId)};
    PrefEntries entries;
    entries.append({PrefKey::isLogin, true});
    entries.append({PrefKey::access, svctest::qs(member.access)});
    entries.append({PrefKey::refresh, svctest::qs(member.refresh)});
    entries.append({PrefKey::username, u"siswa"_s});
    entries.append({PrefKey::idUser, svctest::qs(member.userId)});
    entries.append({PrefKey::kodePerpustakaan, home.kode});
    entries.append({PrefKey::idPerpustakaan, home.libraryId});
    // Stores the session's tokens and library as the application would after sign-in. If the write
    // fails, the section ends before anything is measured.
    if (!QCoro::waitFor(SharedPreferencesManager::writePrefs(std::move(entries))).ok) {
        std::fprintf(stderr, "bench: the sign-in cannot be stored in the preferences\n");
        return 1;
    }
    // The API base URL is changed in the settings first, and only then is ApiShell connected to
    // them.
    Settings::Values values = Settings::instance()->values();
    values.apiUrl = shared.apiUrl();
    Settings::instance()->setValues(values);
    ApiShell::connectSettings(Settings::instance());

    // Once each first: connections opened, records' code paged in.
    if (together(home) != 0 || QCoro::waitFor(inTurn(home)) != 0) {
        std::fprintf(stderr, "bench: the home screen's requests fail against the service\n");
        return 1;
    }
    std::vector<double> at, turns;
    int failures = 0;
    // Each iteration times both ways back to back, so both see the same machine state. A timed-out
    // together() run adds 6 failures.
    for (int i = 0; i < options.homeRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const int f = together(home);
        at.push_back(ms(t));
        t.restart();
        const int g = QCoro::waitFor(inTurn(home));
        turns.push_back(ms(t));
        failures += (f < 0 ? 6 : f) + g;
    }

    header("Home screen: its six requests (peer: the same one after another)");
    // Medians of each way. A ratio below 1 means sending all six at once is faster; for example,
    // 40 ms against 120 ms gives 0.33x.
    const double a = median(at), s = median(turns);
    const QByteArray label = "all six answered, median of " + QByteArray::number(options.homeRuns);
    row(label.constData(), num(a, " ms"), num(s, " ms"), ratio(a, s), "< 1.00x");
    note("  failed requests", QString::number(failures));
    // homeRuns is at least 1 after option parsing, so `at` is not empty here.
    note("  slowest of ours", num(*std::max_element(at.begin(), at.end()), " ms"));
    // Failed requests still leave the row printed, but mark the section as not measured in full.
    return failures == 0 ? 0 : 1;
}

} // namespace bench
