// The books the reference service generates open in QtPdf with the right page count and real,
// extractable text on every page.
#include "service_fixture.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryFile>
#include <QtTest>

using namespace svctest;

class TestServicePdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_svc.stop(); }
    void booksOpen_data();
    void booksOpen();

private:
    Service m_svc;
    Service::Session m_siswa;
    json m_entries;
};

void TestServicePdf::initTestCase() {
    QVERIFY2(m_svc.start(), qPrintable(m_svc.error()));
    auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    m_siswa = *s;
    m_entries = m_svc.allEntries(m_siswa.libraryId, m_siswa.access);
}

void TestServicePdf::booksOpen_data() {
    QTest::addColumn<int>("index"); // position in the catalogue of TORAVI01
    int longest = -1, shortest = -1, other = -1;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        const int pages = m_entries[static_cast<size_t>(i)]["buku"]["jumlahHalaman"].get<int>();
        if (pages == 500)
            longest = i;
        else if (pages < 10 && shortest < 0)
            shortest = i;
        else if (pages >= 10 && other < 0)
            other = i;
    }
    QTest::newRow("500 pages") << longest;
    QTest::newRow("shorter than a sample") << shortest;
    QTest::newRow("ordinary") << other;
}

void TestServicePdf::booksOpen() {
    QFETCH(int, index);
    QVERIFY(index >= 0);
    const json &book = m_entries[static_cast<size_t>(index)]["buku"];
    const int pages = book["jumlahHalaman"].get<int>();
    const Reply r = m_svc.get("/asset/" + book["assetBukuId"].get<std::string>(), m_siswa.access);
    QCOMPARE(r.status, 200);

    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(r.raw.data(), static_cast<qint64>(r.raw.size()));
    file.close();

    QPdfDocument doc;
    QCOMPARE(doc.load(file.fileName()), QPdfDocument::Error::None);
    QCOMPARE(doc.pageCount(), pages);
    const QString title = doc.getAllText(0).text();
    QVERIFY2(title.contains(qs(book["judul"].get<std::string>().substr(0, 10))), qPrintable(title));
    for (int p : {1, pages / 2, pages - 1}) {
        if (p < 1)
            continue;
        const QString text = doc.getAllText(p).text();
        QVERIFY2(text.contains(QStringLiteral("Halaman %1 dari %2").arg(p + 1).arg(pages)),
                 qPrintable(text.left(200)));
        QVERIFY(text.size() > 200);
    }
}

QTEST_MAIN(TestServicePdf)
#include "tst_service_pdf.moc"
