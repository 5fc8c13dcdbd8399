// The books the reference service generates open in QtPdf with the right page count and real,
// extractable text on every page; a member who does not hold a book gets only its first pages.
#include "service_fixture.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>
#include <set>

using namespace svctest;

namespace {

constexpr int kSamplePages = 10;

// A downloaded PDF opened the way the reader opens it: from a file.
struct OpenedPdf {
    QTemporaryFile file;
    QPdfDocument doc;
};

std::unique_ptr<OpenedPdf> openPdf(const std::string &bytes) {
    auto pdf = std::make_unique<OpenedPdf>();
    if (!pdf->file.open())
        return nullptr;
    pdf->file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    pdf->file.close();
    if (pdf->doc.load(pdf->file.fileName()) != QPdfDocument::Error::None)
        return nullptr;
    return pdf;
}

} // namespace

class TestServicePdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_svc.stop(); }
    void booksOpen_data();
    void booksOpen();
    void sampleIsTheBooksFirstPagesUntilTheMemberHoldsIt();

private:
    // The first visible entry with copies ready that no test has used yet and whose page count
    // satisfies pred.
    template <class Pred> int takeEntry(Pred pred) {
        for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
            const json &e = m_entries[static_cast<size_t>(i)];
            if (!m_used.count(i) && e["isVisible"].get<bool>() &&
                e["jumlahSiapPinjam"].get<int>() > 0 &&
                pred(e["buku"]["jumlahHalaman"].get<int>())) {
                m_used.insert(i);
                return i;
            }
        }
        return -1;
    }
    [[nodiscard]] int borrow(const json &entry) const {
        return m_svc.post("/pinjam", json{{"bukuPerpustakaanId", entry["id"]}}, m_siswa.access)
            .status;
    }

    Service m_svc;
    Service::Session m_siswa;
    json m_entries;
    std::set<int> m_used;
};

void TestServicePdf::initTestCase() {
    QVERIFY2(m_svc.start(), qPrintable(m_svc.error()));
    auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    m_siswa = *s;
    m_entries = m_svc.allEntries(m_siswa.libraryId, m_siswa.access);
    QVERIFY(!m_entries.empty());
}

void TestServicePdf::booksOpen_data() {
    QTest::addColumn<int>("index"); // position in the catalogue of TORAVI01
    QTest::addColumn<bool>("held"); // borrowed before the download
    const int longest = takeEntry([](int p) { return p == 500; });
    QTest::newRow("500 pages, not held") << longest << false;
    QTest::newRow("500 pages, held") << longest << true;
    QTest::newRow("shorter than a sample, not held")
        << takeEntry([](int p) { return p < kSamplePages; }) << false;
    QTest::newRow("shorter than a sample, held")
        << takeEntry([](int p) { return p < kSamplePages; }) << true;
    QTest::newRow("ordinary, not held")
        << takeEntry([](int p) { return p > kSamplePages && p < 500; }) << false;
    QTest::newRow("ordinary, held")
        << takeEntry([](int p) { return p > kSamplePages && p < 500; }) << true;
}

void TestServicePdf::booksOpen() {
    QFETCH(int, index);
    QFETCH(bool, held);
    QVERIFY(index >= 0);
    const json &entry = m_entries[static_cast<size_t>(index)];
    const json &book = entry["buku"];
    const int pages = book["jumlahHalaman"].get<int>();
    if (held)
        QCOMPARE(borrow(entry), 201);
    const Reply r = m_svc.get("/asset/" + book["assetBukuId"].get<std::string>(), m_siswa.access);
    QCOMPARE(r.status, 200);
    QCOMPARE(qs(r.header("X-Toravi-Pages")),
             held ? QStringLiteral("full") : QStringLiteral("sample"));

    const auto pdf = openPdf(r.raw);
    QVERIFY(pdf);
    const int expected = held ? pages : std::min(pages, kSamplePages);
    QCOMPARE(pdf->doc.pageCount(), expected);
    const QString title = pdf->doc.getAllText(0).text();
    QVERIFY2(title.contains(qs(book["judul"].get<std::string>().substr(0, 10))), qPrintable(title));
    for (int p : {1, expected / 2, expected - 1}) {
        if (p < 1)
            continue;
        // Pages of a sample still say how long the whole book is.
        const QString text = pdf->doc.getAllText(p).text();
        QVERIFY2(text.contains(QStringLiteral("Halaman %1 dari %2").arg(p + 1).arg(pages)),
                 qPrintable(text.left(200)));
        QVERIFY(text.size() > 200);
    }
}

void TestServicePdf::sampleIsTheBooksFirstPagesUntilTheMemberHoldsIt() {
    const int index = takeEntry([](int p) { return p > 2 * kSamplePages; });
    QVERIFY(index >= 0);
    const json &entry = m_entries[static_cast<size_t>(index)];
    const int pages = entry["buku"]["jumlahHalaman"].get<int>();
    const std::string path = "/asset/" + entry["buku"]["assetBukuId"].get<std::string>();
    const std::string bukuId = entry["bukuId"].get<std::string>();

    const Reply first = m_svc.get(path, m_siswa.access);
    QCOMPARE(first.status, 200);
    const auto sample = openPdf(first.raw);
    QVERIFY(sample);
    QCOMPARE(sample->doc.pageCount(), kSamplePages);

    QCOMPARE(borrow(entry), 201);
    const Reply whole = m_svc.get(path, m_siswa.access);
    QCOMPARE(whole.status, 200);
    const auto full = openPdf(whole.raw);
    QVERIFY(full);
    QCOMPARE(full->doc.pageCount(), pages);
    // The sample is the book's own first pages, not other text.
    for (int p = 0; p < kSamplePages; ++p)
        QCOMPARE(sample->doc.getAllText(p).text(), full->doc.getAllText(p).text());

    // Once the borrowing is over, the member is back to the sample.
    QVERIFY(m_svc.sql("UPDATE koleksi SET waktu_habis = 1 WHERE buku_id = '" + bukuId + "'"));
    const Reply after = m_svc.get(path, m_siswa.access);
    QCOMPARE(after.status, 200);
    const auto again = openPdf(after.raw);
    QVERIFY(again);
    QCOMPARE(again->doc.pageCount(), kSamplePages);
    QCOMPARE(qs(after.header("X-Toravi-Pages")), QStringLiteral("sample"));
}

QTEST_MAIN(TestServicePdf)
#include "tst_service_pdf.moc"
