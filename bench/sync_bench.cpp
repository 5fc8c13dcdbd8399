// Synchronising a large collection into the local database through the collection screen's own
// path (synchronizeData: the member's rows read, every entry written in one transaction, the rows
// read back for the cards), against the same rows written the way a naive client does: one
// statement at a time, each committed on its own.
#include "bench_util.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/collection/collection_controller.h"
#include "scoped_database_home.h"
#include "session/session.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "sql/books/buku_sqlite.h"
#include "sql/sql_helper.h"
#include "temp_preferences.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// Stored as the signed-in member in the preferences by runSync, used as idUser on every naive row
// and as the key for rowCount, so both paths count rows under the same member.
const QString kMember = u"bench-member"_s;

// Entries as the service sends them for a member's collection, without covers.
QList<api::koleksi::Payload> makeEntries(int count) {
    // Entry i gets types[i % 3], so entry 4 is "Sewa" and entry 5 is "Beli".
    static const QStringList types{u"Pinjam"_s, u"Sewa"_s, u"Beli"_s};
    const QDateTime end = QDateTime::currentDateTimeUtc().addDays(14);
    QList<api::koleksi::Payload> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        api::koleksi::Payload p;
        p.id = u"k-%1"_s.arg(i);
        p.tipe = types.at(i % types.size());
        // Each entry expires i seconds after the same point 14 days ahead, so entry 3 ends 14 days
        // and 3 s from now.
        p.waktuHabis = end.addSecs(i);
        api::koleksi::BukuAnggota copy;
        // Zero-padded to five digits: entry 7 gets "ba-00007", and entry 123456 simply gets six
        // digits.
        copy.id = u"ba-%1"_s.arg(i, 5, 10, QLatin1Char('0'));
        copy.judul = u"Cerita Rakyat Nusantara Jilid %1"_s.arg(i + 1);
        copy.penulis = u"Penulis %1"_s.arg(i % 37);
        // Page counts cycle from 80 to 479: entry 450 gets 80 + 50 = 130.
        copy.jumlahHalaman = 80 + i % 400;
        copy.assetBukuId = u"pdf-%1"_s.arg(i);
        p.bukuAnggota = copy;
        p.bukuId = u"b-%1"_s.arg(i);
        entries << p;
    }
    return entries;
}

// The row a new entry gets, as the collection writes it.
ModelBukuSql rowOf(const api::koleksi::Payload &entry) {
    // Assumes bukuAnggota, its id and waktuHabis are set, which makeEntries does for every entry.
    const api::koleksi::BukuAnggota &copy = *entry.bukuAnggota;
    ModelBukuSql row;
    row.idBuku = *copy.id;
    row.idUser = kMember;
    row.lastPageSeen = 1;
    // A missing page count becomes 1, a missing title or author "-", and a missing type an empty
    // string.
    row.totalPages = copy.jumlahHalaman.value_or(1);
    row.expired = SqlDateTime(*entry.waktuHabis);
    row.status = ReadingStatus::belumDibaca;
    row.judul = copy.judul.value_or(u"-"_s);
    row.penulis = copy.penulis.value_or(u"-"_s);
    row.tipe = entry.tipe.value_or(QString());
    return row;
}

int rowCount() {
    auto rows = getBukuSQLite(kMember);
    // A failed read gives -1, which never equals the expected count, so the callers' checks report
    // it as a failure.
    return rows ? int(rows.value().size()) : -1;
}

} // namespace

int runSync(const Options &options) {
    TempPreferences prefs;
    // waitFor blocks until the write finishes; without the member stored, nothing below runs and
    // the bench exits with 1.
    if (!QCoro::waitFor(SharedPreferencesManager::writePrefs({{PrefKey::idUser, kMember}})).ok) {
        std::fprintf(stderr, "bench: the member cannot be stored in the preferences\n");
        return 1;
    }
    QTemporaryDir cache;
    Registry registry(nullptr);
    Navigator navigator(&registry);
    const QList<api::koleksi::Payload> entries = makeEntries(options.syncEntries);
    const int n = options.syncEntries;

    // first holds the timing of the sync into an empty database, again that of the same entries a
    // second time, when every row already exists.
    std::vector<double> first, again;
    for (int run = 0; run < options.syncRuns; ++run) {
        // Declared inside the loop, so each run's home lasts exactly one iteration.
        ScopedDatabaseHome home;
        // The application opens its database at start; the synchronisation finds it open.
        if (!sqlHelper().db()) {
            std::fprintf(stderr, "bench: the local database does not open\n");
            return 1;
        }
        // The cache folder is made once before the loop and handed to every run.
        registry.session()->setCacheFolder(cache.path());
        CollectionController collection(&navigator);
        QElapsedTimer t;
        t.start();
        // The time covers the whole coroutine, since waitFor returns only when it has finished.
        const bool ok1 = QCoro::waitFor(collection.synchronizeData(entries));
        first.push_back(ms(t));
        t.restart();
        const bool ok2 = QCoro::waitFor(collection.synchronizeData(entries));
        again.push_back(ms(t));
        // Checked after both syncs: a second sync that added rows instead of updating them would
        // leave more than n.
        if (!ok1 || !ok2 || rowCount() != n) {
            std::fprintf(stderr, "bench: the synchronisation failed (%d rows of %d)\n", rowCount(),
                         n);
            return 1;
        }
    }

    std::vector<double> naiveInsert, naiveUpdate;
    for (int run = 0; run < options.naiveRuns; ++run) {
        ScopedDatabaseHome home;
        if (!sqlHelper().db())
            return 1;
        QElapsedTimer t;
        t.start();
        for (const auto &entry : entries)
            if (!insertBukuSQLite(rowOf(entry))) {
                std::fprintf(stderr, "bench: a single insert failed\n");
                return 1;
            }
        naiveInsert.push_back(ms(t));
        t.restart();
        for (const auto &entry : entries)
            if (!updateBukuSQLite(*entry.bukuAnggota->id, kMember,
                                  {{BukuColumn::expired, SqlDateTime(*entry.waktuHabis).toText()},
                                   {BukuColumn::tipe, entry.tipe.value_or(QString())}})) {
                std::fprintf(stderr, "bench: a single update failed\n");
                return 1;
            }
        naiveUpdate.push_back(ms(t));
        // A wrong count here ends the bench with 1 and no message.
        if (rowCount() != n)
            return 1;
    }

    const QByteArray title = "Synchronising " + QByteArray::number(n) +
                             " collection entries (no covers; peer: one autocommit statement each)";
    header(title.constData());
    const double f = median(first), fi = median(naiveInsert);
    const double a = median(again), au = median(naiveUpdate);
    row("first sync, new rows (vs single inserts)", num(f, " ms"), num(fi, " ms"), ratio(f, fi),
        "well under 1000 ms");
    row("next sync, known rows (vs single updates)", num(a, " ms"), num(au, " ms"), ratio(a, au),
        "well under 1000 ms");
    note("  runs (ours / peer)",
         QString::number(options.syncRuns) + u" / "_s + QString::number(options.naiveRuns));
    // The median above hides outliers, so the slowest single first sync is shown on its own.
    note("  slowest first sync of ours", num(*std::max_element(first.begin(), first.end()), " ms"));
    return 0;
}

} // namespace bench
