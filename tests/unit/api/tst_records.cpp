/*
 * Tests the record readers that turn an answer's "result" JSON into typed records and write them
 * back as JSON. Readers are looked up by name through findRecordReader or listed by
 * allRecordReaders. Single types go through readRecord and writeRecord. Fixture answers come from
 * the directory in TORAVI_FIXTURES. A value of the wrong type makes reading throw RecordReadError,
 * and the type tables show that the same key is checked differently by different readers. The
 * remaining tests cover helpers on read records: timestamps, wishlist and catalogue conversion,
 * filtering visible entries and live categories, and rental price in tokens.
 */
#include "api/buku/buku_model.h"
#include "api/buku_perpustakaan/buku_perpustakaan_model.h"
#include "api/katalog_perpus/katalog_perpus_model.h"
#include "api/perpustakaan/perpustakaan_model.h"
#include "api/poin_membaca/poin_membaca_model.h"
#include "api/record/all_readers.h"
#include "api/wishlist/wishlist_model.h"

#include <QFile>
#include <QtTest>

using api::Json;
using namespace Qt::StringLiterals;

namespace {

// Builds the path as TORAVI_FIXTURES + "/api/" + name. A missing file stops the whole run through
// qFatal instead of failing one row.
Json fixture(const char *name) {
    QFile f(qEnvironmentVariable("TORAVI_FIXTURES") + QStringLiteral("/api/") +
            QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return Json::parse(f.readAll().toStdString());
}

// Every key carries a value and every list at least one element, down to the last nested record.
bool isComplete(const Json &value) {
    // A null is incomplete, and so is an empty list or any list holding an incomplete element. An
    // empty object counts as complete, because all_of over no members is true. For example
    // {"a":[{}]} passes and {"a":[]} fails.
    if (value.is_null())
        return false;
    if (value.is_array())
        return !value.empty() &&
               std::all_of(value.begin(), value.end(), [](const Json &e) { return isComplete(e); });
    if (value.is_object())
        return std::all_of(value.begin(), value.end(), [](const Json &e) { return isComplete(e); });
    return true;
}

// An unknown reader name ends the run. An exception thrown while reading passes through to the
// caller, which is how typesAreChecked sees RecordReadError.
std::string readAndWrite(const QString &reader, const Json &result) {
    const auto *r = api::findRecordReader(reader.toStdString());
    if (!r)
        qFatal("no reader %s", qPrintable(reader));
    return r->readAndWrite(result).dump();
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    // A record that carries every key of its variant writes back exactly what it read, in the
    // same order.
    void completeRecordsRoundTrip_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("file");
        QTest::newRow("library") << QStringLiteral("perpustakaan.one")
                                 << QStringLiteral("perpustakaan.json");
        QTest::newRow("login") << QStringLiteral("auth.login") << QStringLiteral("login.json");
    }
    void completeRecordsRoundTrip() {
        QFETCH(QString, reader);
        QFETCH(QString, file);
        // The serialized strings are compared, so key order counts as well as the values.
        const Json in = fixture(file.toLatin1().constData());
        QCOMPARE(QString::fromStdString(readAndWrite(reader, in)),
                 QString::fromStdString(in.dump()));
    }

    // Absent keys and keys set to null both leave the optional fields empty and the banner list
    // empty.
    void absentAndNullKeysGiveEmptyFields() {
        const auto empty = api::readRecord<api::perpustakaan::Perpustakaan>(Json::object());
        QVERIFY(!empty.id && !empty.assetLogo && !empty.tahunBerdiri);
        QVERIFY(empty.banner.isEmpty());
        const auto nulls = api::readRecord<api::perpustakaan::Perpustakaan>(
            Json::parse(R"({"nama": null, "banner": null, "alamat": null})"));
        QVERIFY(!nulls.nama && !nulls.alamat);
        QVERIFY(nulls.banner.isEmpty());
        // Every key written back, absent ones as null, the list as an empty array.
        const Json out = api::writeRecord(empty);
        // The writer emits every key of the record, 17 for Perpustakaan, with "id" first even
        // though the input had no keys. The order therefore comes from the record's own field
        // list, not from the input.
        QCOMPARE(out.size(), std::size_t(17));
        QVERIFY(out.at("id").is_null());
        QCOMPARE(out.at("banner"), Json::array());
        QCOMPARE(out.begin().key(), std::string("id"));
    }

    // Each row gives a reader name, a result JSON and whether it must read without
    // RecordReadError. The same key may pass in one reader and fail in another. tahunBerdiri, for
    // example, is taken as number or text by perpustakaan.one but only as an integer by
    // auth.changePassword.
    void typesAreChecked_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        auto row = [](const char *name, const char *reader, const char *json, bool ok) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QString::fromLatin1(json) << ok;
        };
        row("library year as number", "perpustakaan.one", R"({"tahunBerdiri": 1998})", true);
        row("library year as text", "perpustakaan.one", R"({"tahunBerdiri": "1998"})", true);
        row("password-change library year as text", "auth.changePassword",
            R"({"perpustakaan": {"tahunBerdiri": "1998"}})", false);
        row("password-change library year as integer", "auth.changePassword",
            R"({"perpustakaan": {"tahunBerdiri": 1998}})", true);
        row("change-access token as text", "hakAkses.change", R"({"user": {"token": "5"}})", false);
        row("change-access token as integer", "hakAkses.change", R"({"user": {"token": 5}})", true);
        row("check-access token is any", "hakAkses.check", R"({"user": {"token": "5"}})", true);
        row("check-access role must be an object", "hakAkses.check", R"({"user": {"role": "x"}})",
            false);
        row("profile balance as text", "auth.profile", R"({"token": "150.00"})", true);
        row("profile balance as number", "auth.profile", R"({"token": 150})", false);
        row("change-password token object", "auth.changePassword",
            R"({"token": {"accessToken": "a"}})", true);
        row("redeem balance as integer", "voucher.redeem", R"({"token": 5})", true);
        row("redeem balance as text", "voucher.redeem", R"({"token": "5"})", false);
        row("text among page numbers", "poinMembaca.status", R"({"halamanDibaca": [1, "x"]})",
            false);
        row("percentage as text", "poinMembaca.status", R"({"persentaseBacaBuku": "85"})", false);
        row("unreadable date", "perpustakaan.one", R"({"createdAt": "kemarin"})", false);
        row("object where a list belongs", "perpustakaan.one", R"({"banner": {}})", false);
        row("number where text belongs", "perpustakaan.one", R"({"nama": 5})", false);
        row("text where a boolean belongs", "perpustakaan.one", R"({"isAktif": "true"})", false);
        row("fraction where an integer belongs", "bukuPerpustakaan.all",
            R"({"payload": [{"jumlahSoftCopy": 1.5}]})", false);
        row("category of a list entry is any", "bukuPerpustakaan.all",
            R"({"payload": [{"katalogBukuPerpustakaan": "kat"}]})", true);
        row("category of one library book is an object", "bukuPerpustakaan.one",
            R"({"katalogBukuPerpustakaan": "kat"})", false);
        row("login password date is any", "auth.login",
            R"({"user": {"passwordUpdatedAt": "bukan tanggal"}})", true);
        row("reset password date is a date", "auth.forgot",
            R"({"user": {"passwordUpdatedAt": "bukan tanggal"}})", false);
        // A result that is a list instead of an object is refused outright.
        row("result that is not an object", "koleksi.all", R"([])", false);
        row("deleted category date must parse", "katalogPerpus.all",
            R"({"listKatalogBukuPerpustakaan": [{"deletedAt": "x"}]})", false);
    }
    // Only RecordReadError marks a row unreadable. Any other exception is not caught here.
    void typesAreChecked() {
        QFETCH(QString, reader);
        QFETCH(QString, json);
        QFETCH(bool, readable);
        bool ok = true;
        try {
            readAndWrite(reader, Json::parse(json.toStdString()));
        } catch (const api::RecordReadError &) {
            ok = false;
        }
        QCOMPARE(ok, readable);
    }

    // Read from {}, a record has every field empty: written back, each key is null or, for a
    // list, an empty array. A reader that made up a value would show here.
    void everyReaderTakesAnEmptyResult_data() {
        // One row per registered reader, so a newly registered reader is covered without a new
        // row.
        QTest::addColumn<QString>("reader");
        for (const auto &r : api::allRecordReaders())
            QTest::newRow(r.name.c_str()) << QString::fromStdString(r.name);
    }
    void everyReaderTakesAnEmptyResult() {
        QFETCH(QString, reader);
        // The name comes from allRecordReaders, so the lookup is not checked for null. A nested
        // record or value missing from {} must be written as null, a list as [], and the result
        // must have at least one key.
        const Json out = api::findRecordReader(reader.toStdString())->readAndWrite(Json::object());
        QVERIFY(out.is_object());
        QVERIFY(!out.empty());
        for (const auto &[key, value] : out.items())
            QVERIFY2(value.is_null() || value == Json::array(), key.c_str());
    }

    // Every reader has an answer on file in which every key it knows is present and every nested
    // record filled; read and written back it must come out byte for byte, so a key misspelt in
    // a field table (or missing from it, or out of order) fails here.
    void everyReaderReadsItsCompleteAnswer_data() {
        QTest::addColumn<QString>("reader");
        for (const auto &r : api::allRecordReaders())
            QTest::newRow(r.name.c_str()) << QString::fromStdString(r.name);
    }
    void everyReaderReadsItsCompleteAnswer() {
        QFETCH(QString, reader);
        // The fixture name follows from the reader name: "auth.login" reads
        // "records/auth.login.json".
        const QString file = u"records/"_s + reader + u".json"_s;
        QVERIFY2(QFile::exists(qEnvironmentVariable("TORAVI_FIXTURES") + u"/api/"_s + file),
                 qPrintable(u"no complete answer on file for "_s + reader));
        const Json in = fixture(file.toLatin1().constData());
        // isComplete only catches nulls and empty lists. A key the fixture lacks is caught by the
        // comparison below, because the writer would emit it as null and the dumps would differ.
        QVERIFY2(isComplete(in), "the answer on file leaves a value out");
        QCOMPARE(QString::fromStdString(readAndWrite(reader, in)),
                 QString::fromStdString(in.dump()));
    }

    // The same key has different types in different answers; each reader holds to its own.
    void sameKeyDiffersBetweenFamilies_data() {
        // Each group below takes one key and shows readers that disagree on its type, with one row
        // accepting and another refusing the same value.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        auto row = [](const char *name, const char *reader, const char *json, bool ok) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QString::fromLatin1(json) << ok;
        };
        // tahunBerdiri of a library: any, integer, text.
        row("year: login library any", "auth.login",
            R"({"user": {"perpustakaan": {"tahunBerdiri": [1998]}}})", true);
        row("year: validate library text, number refused", "auth.validate",
            R"({"user": {"perpustakaan": {"tahunBerdiri": 1998}}})", false);
        row("year: access library text, number refused", "hakAkses.all",
            R"({"listAccess": [{"perpustakaan": {"tahunBerdiri": 1998}}]})", false);
        row("year: publisher text, number refused", "buku.one",
            R"({"penerbit": {"tahunBerdiri": 2001}})", false);
        // deskripsi of a library: text or any.
        row("description: profile library text, object refused", "auth.profile",
            R"({"perpustakaan": {"deskripsi": {"a": 1}}})", false);
        row("description: validate library any", "auth.validate",
            R"({"user": {"perpustakaan": {"deskripsi": {"a": 1}}}})", true);
        row("description: one library book's library any", "bukuPerpustakaan.one",
            R"({"perpustakaan": {"deskripsi": 5}})", true);
        row("description: access library text", "hakAkses.check",
            R"({"perpustakaan": {"deskripsi": 5}})", false);
        // token of a user: text balance, integer balance, any, or the new access token.
        row("token: borrowing user text, number refused", "transaksi.pinjam",
            R"({"user": {"token": 150}})", false);
        row("token: renting user text", "transaksi.sewa", R"({"user": {"token": "150"}})", true);
        row("token: validate user text, number refused", "auth.validate",
            R"({"user": {"token": 150}})", false);
        row("token: review user text, number refused", "poinMembaca.resensi",
            R"({"user": {"token": 150}})", false);
        row("token: last access any", "hakAkses.last", R"({"user": {"token": [1]}})", true);
        row("token: change password object, text refused", "auth.changePassword",
            R"({"token": "acc"})", false);
        // passwordUpdatedAt: any or a date-time.
        row("password date: borrowing user any", "transaksi.pinjam",
            R"({"user": {"passwordUpdatedAt": "bukan tanggal"}})", true);
        row("password date: renting user a date", "transaksi.sewa",
            R"({"user": {"passwordUpdatedAt": "bukan tanggal"}})", false);
        row("password date: redeem any", "voucher.redeem",
            R"({"passwordUpdatedAt": "bukan tanggal"})", true);
        row("password date: access user a date", "hakAkses.all",
            R"({"user": {"passwordUpdatedAt": "bukan tanggal"}})", false);
        // tokenForgotPassword: any or text.
        row("reset token: borrowing user any", "transaksi.pinjam",
            R"({"user": {"tokenForgotPassword": 5}})", true);
        row("reset token: renting user text", "transaksi.sewa",
            R"({"user": {"tokenForgotPassword": 5}})", false);
        row("reset token: login any", "auth.login", R"({"user": {"tokenForgotPassword": 5}})",
            true);
        row("reset token: reset answer text", "auth.forgot",
            R"({"user": {"tokenForgotPassword": 5}})", false);
        // urlFotoProfil: text only in the access answers.
        row("photo: access user text, number refused", "hakAkses.change",
            R"({"user": {"urlFotoProfil": 5}})", false);
        row("photo: profile any", "auth.profile", R"({"urlFotoProfil": 5})", true);
        // keterangan and namaPenerbitReal of a book.
        row("remark: list entry any", "bukuPerpustakaan.all",
            R"({"payload": [{"buku": {"keterangan": 5}}]})", true);
        row("remark: one library book text", "bukuPerpustakaan.one",
            R"({"buku": {"keterangan": 5}})", false);
        row("remark: book any", "buku.one", R"({"keterangan": 5})", true);
        row("publisher name: book text", "buku.one", R"({"namaPenerbitReal": 5})", false);
        row("publisher name: list entry any", "bukuPerpustakaan.all",
            R"({"payload": [{"buku": {"namaPenerbitReal": 5}}]})", true);
        row("publisher name: wishlist any", "wishlist.one",
            R"({"bukuPerpustakaan": {"buku": {"namaPenerbitReal": 5}}})", true);
        // promo: a record, or any in the reading-points book.
        row("promo: book a record", "buku.one", R"({"promo": "diskon"})", false);
        row("promo: reading-points book any", "poinMembaca.status",
            R"({"buku": {"promo": "diskon"}})", true);
        // bahasa: a record, or the language's name in a member's copy.
        row("language: book a record", "buku.one", R"({"bahasa": "Indonesia"})", false);
        row("language: member's copy text", "koleksi.bukuAnggota", R"({"bahasa": "Indonesia"})",
            true);
        // deletedAt: a date-time for a library category, any elsewhere.
        row("deleted: language any", "buku.one", R"({"bahasa": {"deletedAt": "x"}})", true);
        row("deleted: store category any", "buku.one", R"({"kategori": {"deletedAt": "x"}})", true);
        row("deleted: category of one library book any", "bukuPerpustakaan.one",
            R"({"katalogBukuPerpustakaan": {"deletedAt": "x"}})", true);
        row("deleted: library category a date", "katalogPerpus.all",
            R"({"listKatalogBukuPerpustakaan": [{"deletedAt": "x"}]})", false);
        // The role: a name, or no key at all (but still an object).
        row("role: login reads its name", "auth.login", R"({"user": {"role": {"nama": 5}}})",
            false);
        row("role: access answers read no key", "hakAkses.all",
            R"({"user": {"role": {"nama": 5}}})", true);
        // harga of a collection entry is text, hargaSewa of a rental an integer.
        row("price: collection entry text", "koleksi.all", R"({"payload": [{"harga": 250}]})",
            false);
        row("price: rental integer", "transaksi.sewa", R"({"hargaSewa": "250"})", false);
    }
    // Same check as typesAreChecked: only RecordReadError turns a row unreadable.
    void sameKeyDiffersBetweenFamilies() {
        QFETCH(QString, reader);
        QFETCH(QString, json);
        QFETCH(bool, readable);
        bool ok = true;
        try {
            readAndWrite(reader, Json::parse(json.toStdString()));
        } catch (const api::RecordReadError &) {
            ok = false;
        }
        QCOMPARE(ok, readable);
    }

    // persentaseBacaBuku accepts both JSON integers and fractions, as a double: 85 reads as 85.0.
    void percentageIsReadFromIntegerOrFraction_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << QStringLiteral(R"({"persentaseBacaBuku": 85})") << 85.0;
        QTest::newRow("fraction") << QStringLiteral(R"({"persentaseBacaBuku": 85.5})") << 85.5;
    }
    void percentageIsReadFromIntegerOrFraction() {
        QFETCH(QString, json);
        QFETCH(double, expected);
        const auto s =
            api::readRecord<api::poin_membaca::StatusPoinMembaca>(Json::parse(json.toStdString()));
        QCOMPARE(*s.persentaseBacaBuku, expected);
        // Keys absent from the input leave the lists empty and buku unset.
        QVERIFY(s.halamanDibaca.isEmpty() && s.detail.isEmpty() && !s.buku);
    }

    // status_poin.json must hold pages 1, 2, 3 and one detail with durations 3, 4, and its book
    // must be titled "Laskar Ilmu".
    void statusFixtureIsRead() {
        const auto s =
            api::readRecord<api::poin_membaca::StatusPoinMembaca>(fixture("status_poin.json"));
        QCOMPARE(s.halamanDibaca, (QList<qint64>{1, 2, 3}));
        QCOMPARE(s.detail.size(), 1);
        QCOMPARE(s.detail[0].durasi, (QList<qint64>{3, 4}));
        QCOMPARE(*s.buku->judul, QStringLiteral("Laskar Ilmu"));
    }

    // Written timestamps always have milliseconds and keep the input's zone. A missing fraction
    // becomes ".000", and "250123" microseconds become ".250". A +07:00 offset stays as it is
    // rather than being shifted to Z.
    void timestampsKeepTheirZone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("utc") << QStringLiteral("2024-06-01T09:30:15.250Z")
                             << QStringLiteral("2024-06-01T09:30:15.250Z");
        QTest::newRow("offset") << QStringLiteral("2024-06-01T16:30:15.000+07:00")
                                << QStringLiteral("2024-06-01T16:30:15.000+07:00");
        QTest::newRow("no fraction")
            << QStringLiteral("2024-06-01T09:30:15Z") << QStringLiteral("2024-06-01T09:30:15.000Z");
        QTest::newRow("microseconds") << QStringLiteral("2024-06-01T09:30:15.250123Z")
                                      << QStringLiteral("2024-06-01T09:30:15.250Z");
    }
    void timestampsKeepTheirZone() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        Json in = Json::object();
        in["createdAt"] = text.toStdString();
        const auto p = api::readRecord<api::perpustakaan::Perpustakaan>(in);
        // An unreadable date would have thrown in readRecord, so this checks only that a valid
        // value was kept.
        QVERIFY(p.createdAt && p.createdAt->isValid());
        QCOMPARE(QString::fromStdString(api::writeRecord(p).at("createdAt").get<std::string>()),
                 written);
    }

    // A catalogue entry becomes the wishlist's library item through the JSON form and back:
    // the keys both know travel, the others are dropped.
    void catalogueEntryConvertsToWishlistItemAndBack() {
        // catalogue_page.json must have bp-1 as its first payload entry, with the book and promo
        // values checked below.
        const auto page = api::readRecord<api::buku_perpustakaan::ModelAllBukuPerpustakaan>(
            fixture("catalogue_page.json"));
        const auto &entry = page.payload.first();
        const auto item = api::wishlist::fromCatalogue(entry);
        QCOMPARE(*item.id, QStringLiteral("bp-1"));
        QCOMPARE(*item.jumlahSiapPinjam, 3);
        QCOMPARE(*item.buku->judul, QStringLiteral("Laskar Ilmu"));
        QCOMPARE(*item.buku->hargaSewa, 250);
        QCOMPARE(*item.buku->promo->id, QStringLiteral("pr-1"));
        const Json itemJson = api::writeRecord(item);
        // Keys the wishlist item does not have, such as katalogBukuPerpustakaan, peringatan and
        // mulaiPromo, are absent from its written JSON, not written as null.
        QVERIFY(!itemJson.contains("katalogBukuPerpustakaan"));
        QVERIFY(!itemJson.at("buku").contains("peringatan"));
        QVERIFY(!itemJson.at("buku").at("promo").contains("mulaiPromo"));

        // Converting back gives a catalogue entry whose fields the wishlist item lacks stay empty.
        // The promo is present, but its mulaiPromo is unset.
        const auto back = api::wishlist::toCatalogue(item);
        QCOMPARE(*back.buku->judul, QStringLiteral("Laskar Ilmu"));
        QCOMPARE(*back.buku->assetSampulId, QStringLiteral("cov-1"));
        QVERIFY(!back.buku->bahasa && !back.buku->peringatan && !back.katalogBukuPerpustakaan);
        QVERIFY(back.buku->promo && !back.buku->promo->mulaiPromo);
    }

    // visibleEntries keeps the payload order and drops entries not marked visible. In
    // catalogue_page.json that leaves bp-1 and bp-3.
    void onlyVisibleEntriesInServerOrder() {
        const auto page = api::readRecord<api::buku_perpustakaan::ModelAllBukuPerpustakaan>(
            fixture("catalogue_page.json"));
        QStringList ids;
        for (const auto &e : api::buku_perpustakaan::visibleEntries(page.payload))
            ids << *e.id;
        QCOMPARE(ids, (QStringList{QStringLiteral("bp-1"), QStringLiteral("bp-3")}));
        // An entry without the flag is not shown either.
        api::buku_perpustakaan::Payload unflagged;
        // A default Payload has no flag set, so it is dropped like an entry marked hidden.
        QVERIFY(api::buku_perpustakaan::visibleEntries({unflagged}).isEmpty());
    }

    // liveCategories drops any category with a deletedAt and keeps the rest in order: a, b, c
    // gives a, c.
    void deletedCategoriesAreLeftOut() {
        const auto all = api::readRecord<api::katalog_perpus::KatalogPerpusAll>(Json::parse(
            R"({"listKatalogBukuPerpustakaan": [{"id": "a"}, {"id": "b", "deletedAt": "2024-01-01T00:00:00Z"}, {"id": "c"}]})"));
        QStringList ids;
        for (const auto &k : api::katalog_perpus::liveCategories(all.listKatalogBukuPerpustakaan))
            ids << *k.id;
        QCOMPARE(ids, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    }

    // priceInTokens divides hargaSewa by 100 and truncates toward zero: 250 gives 2, 99 gives 0,
    // 100 gives 1 and -150 gives -1. An absent price gives 0.
    void priceInTokens_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("hargaSewa");
        QTest::addColumn<qint64>("tokens");
        QTest::newRow("250") << true << qint64(250) << qint64(2);
        QTest::newRow("99") << true << qint64(99) << qint64(0);
        QTest::newRow("100") << true << qint64(100) << qint64(1);
        QTest::newRow("negative toward zero") << true << qint64(-150) << qint64(-1);
        QTest::newRow("absent") << false << qint64(0) << qint64(0);
    }
    void priceInTokens() {
        QFETCH(bool, present);
        QFETCH(qint64, hargaSewa);
        QFETCH(qint64, tokens);
        const std::optional<qint64> price = present ? std::optional(hargaSewa) : std::nullopt;
        QCOMPARE(api::buku::priceInTokens(price), tokens);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
