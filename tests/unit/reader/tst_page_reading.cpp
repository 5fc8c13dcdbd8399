// The page on screen for those who cannot see it: its text as the description a screen reader
// reads (from the book's kept text when there is some, else read off the UI thread), and the
// voice that reads it aloud, stopped by a second press, a page turn and the end of the reader.
#include "app/app_setup.h"
#include "kept_text.h"
#include "presentation/reader/read_aloud.h"
#include "presentation/reader/reader_view.h"
#include "reader/book_files.h"
#include "reader/book_text_cache.h"
#include "reader/page_text.h"
#include "reader/pdf_viewer_controller.h"
#include "test_pdf.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace Qt::StringLiterals;

namespace {

// A voice that writes down what it is asked; it "speaks" until stopped.
class FakeSpeaker : public Speaker {
public:
    explicit FakeSpeaker(QStringList *log, QString reason = {})
        : m_log(log)
        , m_reason(std::move(reason)) {}

    [[nodiscard]] QString unavailableReason() const override { return m_reason; }
    [[nodiscard]] bool isSpeaking() const override { return m_speaking; }
    void say(const QString &text) override {
        m_log->append(u"say "_s + text);
        m_speaking = true;
        emit stateChanged();
    }
    void stop() override {
        if (!m_speaking)
            return;
        m_log->append(u"stop"_s);
        m_speaking = false;
        emit stateChanged();
    }

private:
    QStringList *m_log;
    QString m_reason;
    bool m_speaking = false;
};

const QStringList kPages = {u"Kancil pergi ke sungai\npagi sekali"_s,
                            u"Buaya menunggu di tepi sungai\ndengan sabar"_s, QString(),
                            u"Kancil menghitung punggung buaya\nsatu dua tiga"_s};

} // namespace

class TestPageReading : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<PdfViewerController> viewer;
    std::unique_ptr<PageText> text;

    // The text of the page on screen once it is read.
    QString settled() {
        if (!QTest::qWaitFor([this] { return text->state() != PageText::Reading; }, 10000))
            return u"(still reading)"_s;
        return text->description();
    }

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        pdf = dir.filePath(u"kancil.pdf"_s);
        QVERIFY(writeTestPdf(pdf, kPages));
    }
    void init() {
        viewer = std::make_unique<PdfViewerController>();
        text = std::make_unique<PageText>();
        text->setViewer(viewer.get());
    }
    void cleanup() {
        text.reset();
        viewer.reset();
        QFile::remove(BookFiles::textCachePath(pdf));
    }

    // Each page gives its own words, page by page; a page of no words says so.
    void eachPageGivesItsText_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("said");
        QTest::newRow("first") << 1 << u"Kancil pergi ke sungai pagi sekali"_s;
        QTest::newRow("second") << 2 << u"Buaya menunggu di tepi sungai dengan sabar"_s;
        QTest::newRow("no words") << 3 << u"Halaman ini tidak berisi teks"_s;
        QTest::newRow("last") << 4 << u"Kancil menghitung punggung buaya satu dua tiga"_s;
    }
    void eachPageGivesItsText() {
        QFETCH(int, page);
        QFETCH(QString, said);
        QCOMPARE(text->state(), PageText::NoBook);
        QCOMPARE(text->description(), QString());
        QVERIFY(viewer->setSource(pdf));
        QCOMPARE(settled(), kPages[0].simplified());
        viewer->jumpToPage(page);
        QCOMPARE(settled(), said);
        QCOMPARE(text->state(), PageText::Ready);
        // Back to a page read before: known at once.
        viewer->jumpToPage(1);
        QCOMPARE(text->state(), PageText::Ready);
        QCOMPARE(text->description(), kPages[0].simplified());
    }

    // A book whose text the search already kept is read from there, not parsed again.
    void theKeptTextIsUsed() {
        QStringList kept = kPages;
        kept[1] = u"teks yang disimpan"_s;
        QVERIFY(BookTextCache::write(BookFiles::textCachePath(pdf), pdf, preparedPages(kept)));
        QVERIFY(viewer->setSource(pdf));
        viewer->jumpToPage(2);
        QCOMPARE(settled(), u"teks yang disimpan"_s);
    }

    // Quick turns end on the page the member stopped at, whatever order the answers come in.
    void quickTurnsEndOnTheLastPage() {
        QVERIFY(viewer->setSource(pdf));
        for (int i = 0; i < 3; ++i) {
            viewer->nextPage();
            viewer->previousPage();
            viewer->nextPage();
        }
        viewer->jumpToPage(4);
        QCOMPARE(settled(), kPages[3].simplified());
        text->waitForIdle();
        QCoreApplication::processEvents();
        QCOMPARE(text->description(), kPages[3].simplified());
    }

    // The file gone (the cache folder was cleared) after the viewer opened it: said plainly.
    void aVanishedFileIsSaidPlainly() {
        const QString copy = dir.filePath(u"gone.pdf"_s);
        QVERIFY(QFile::copy(pdf, copy));
        QVERIFY(viewer->setSource(copy));
        QVERIFY(QFile::remove(copy));
        text = std::make_unique<PageText>();
        text->setViewer(viewer.get());
        QCOMPARE(settled(), u"Teks halaman tidak dapat dibaca"_s);
        QCOMPARE(text->state(), PageText::Failed);
        // Closed: nothing to say.
        viewer->setSource(QString());
        QCOMPARE(text->state(), PageText::NoBook);
    }

    // What a screen reader finds on the real view: the page named by its number, described by
    // its words, and the description follows the page turn.
    void theViewDescribesThePageOnScreen() {
        QVERIFY(viewer->setSource(pdf));
        QQmlEngine engine;
        AppSetup::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Toravi\nPdfView {}", QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(400, 600);
        ReaderView layout(viewer.get());
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{u"viewer"_s, QVariant::fromValue(viewer.get())},
                                                   {u"layout"_s, QVariant::fromValue(&layout)},
                                                   {u"pageText"_s, QVariant::fromValue(text.get())},
                                                   {u"width"_s, 400},
                                                   {u"height"_s, 600}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *view = qobject_cast<QQuickItem *>(object.get());
        view->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessible::setActive(true);
        auto *page = view->findChild<QQuickItem *>(u"pdfTapLayer"_s);
        QVERIFY(page);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(page);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Document);
        QTRY_COMPARE(iface->text(QAccessible::Description), kPages[0].simplified());

        viewer->nextPage();
        QCOMPARE(iface->text(QAccessible::Name), u"Halaman 2 dari 4"_s);
        QTRY_VERIFY(iface->text(QAccessible::Description).contains(u"Buaya menunggu"_s));
        QVERIFY(!iface->text(QAccessible::Description).contains(u"Kancil"_s));
        QAccessible::setActive(false);
    }

    // The voice reads the page on screen; a second press, a page turn, another book and the
    // end of the reader each stop it, also while the page's text is still being read.
    void theVoiceReadsThePageAndStops_data() {
        QTest::addColumn<QString>("stopper");
        QTest::newRow("second press") << u"press"_s;
        QTest::newRow("page turn") << u"turn"_s;
        QTest::newRow("page turn before the text came") << u"early turn"_s;
        QTest::newRow("another book") << u"close book"_s;
        QTest::newRow("the reader goes") << u"leave"_s;
    }
    void theVoiceReadsThePageAndStops() {
        QFETCH(QString, stopper);
        QStringList log;
        auto aloud = std::make_unique<ReadAloud>(text.get(), std::make_unique<FakeSpeaker>(&log));
        QVERIFY(aloud->isAvailable());
        QVERIFY(viewer->setSource(pdf));
        viewer->jumpToPage(2);
        QCOMPARE(aloud->actionText(), u"Bacakan"_s);
        aloud->toggle();
        QVERIFY(aloud->isActive());
        QCOMPARE(aloud->actionText(), u"Berhenti Membacakan"_s);
        if (stopper == u"early turn") {
            QCOMPARE(text->state(), PageText::Reading);
            viewer->nextPage();
            QCOMPARE(settled(), u"Halaman ini tidak berisi teks"_s);
            QCoreApplication::processEvents();
            QVERIFY(!aloud->isActive());
            QCOMPARE(log, QStringList());
            return;
        }
        QTRY_COMPARE(log, QStringList{u"say "_s + kPages[1].simplified()});
        QVERIFY(aloud->isActive());
        if (stopper == u"press")
            aloud->toggle();
        else if (stopper == u"turn")
            viewer->nextPage();
        else if (stopper == u"close book")
            viewer->setSource(QString());
        else
            aloud.reset();
        QCOMPARE(log.value(1), u"stop"_s);
        QCOMPARE(log.size(), 2);
        if (aloud) {
            QVERIFY(!aloud->isActive());
            QCOMPARE(aloud->actionText(), u"Bacakan"_s);
        }
    }

    // Where the computer cannot speak, nothing is offered and nothing is said.
    void withoutAVoiceNothingIsOffered() {
        QStringList log;
        ReadAloud aloud(text.get(),
                        std::make_unique<FakeSpeaker>(&log, u"Tidak ada mesin suara"_s));
        QVERIFY(viewer->setSource(pdf));
        QVERIFY(!aloud.isAvailable());
        QCOMPARE(aloud.unavailableReason(), u"Tidak ada mesin suara"_s);
        aloud.toggle();
        QVERIFY(!aloud.isActive());
        QCOMPARE(log, QStringList());
    }

    // The system's voice on this computer: without an engine (or without the module in the
    // build) it is not offered and says why; with one, it is.
    void theSystemVoiceTellsWhetherItCanSpeak() {
        ReadAloud aloud(text.get());
        if (Speaker::hasSystemEngine())
            QSKIP("This computer has a speech engine; the voice it gives is not checked here");
        QVERIFY(!aloud.isAvailable());
        QVERIFY(!aloud.unavailableReason().isEmpty());
        QVERIFY(viewer->setSource(pdf));
        aloud.toggle();
        QVERIFY(!aloud.isActive());
    }
};

QTEST_MAIN(TestPageReading)
#include "tst_page_reading.moc"
