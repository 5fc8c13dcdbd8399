#pragma once

#include "reader/text_matcher.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Searches the text of one PDF on a worker thread and streams what it finds.
//
// The text of each page is extracted once and kept ready for matching (folded, blanks
// collapsed); once every page is known it is also kept on disk beside the PDF. The PDF library
// serialises all its calls within a process, so for a search of a book of some size the text is
// extracted by helper processes (the text helper installed beside the application, one per
// core), each with a stretch of the book; the read-ahead (warmUp) stays in this process. A
// helper that fails, stalls or sends anything malformed is stopped and its pages are extracted
// here instead: the hits are the same either way, only slower. A search reports the hits of
// each page as soon as the page is read, so the first hits show long before the last page is
// reached; pages already known are only matched, so a repeated search, also after a restart,
// answers at once. warmUp() extracts ahead while the member reads, so that the first search
// mostly finds the text ready.
//
// Hits come in page order. A new search, cancel() or the end of the engine stops the running
// one; its late signals carry its old id and are ignored by the receiver.
class BookSearchEngine : public QObject {
    Q_OBJECT

public:
    // How long found hits wait to be reported with the next ones, after the first report.
    static constexpr int kBatchMs = 40;

    // Below this many pages to extract, starting helpers costs more than it saves.
    static constexpr int kHelperMinPages = 48;

    // What the last extraction took from where (tests, benchmarks).
    struct Extraction {
        int helpersStarted = 0;
        int helpersLost = 0;
        int pagesFromHelpers = 0;
        int pagesInProcess = 0;
    };

    explicit BookSearchEngine(QObject *parent = nullptr);
    ~BookSearchEngine() override;

    // The PDF to search; forgets the text of the previous one.
    void setDocument(const QString &pdfPath);
    [[nodiscard]] QString document() const { return m_pdfPath; }

    // Starts a search and returns its id. A blank query finishes at once without hits.
    quint64 search(const QString &query);
    // Extracts the text of the pages not yet known, reporting nothing; a search or cancel()
    // stops it, and what it extracted so far stays.
    void warmUp();
    void cancel();
    // Waits for the running search to end (tests, benchmarks, shutdown).
    void waitForIdle();

    // The whole text of the book is known (read from the cache or extracted to the end).
    [[nodiscard]] bool hasWholeText() const;

    // The text helper beside the application's executable.
    [[nodiscard]] static QString installedHelper();
    // Another helper program (tests, benchmarks); empty: extract in this process only.
    void setHelperProgram(const QString &program) { m_helperProgram = program; }
    [[nodiscard]] QString helperProgram() const { return m_helperProgram; }
    // How many helpers at most (default: one per core).
    void setHelperCount(int count) { m_helperCount = count; }
    // How long a helper with pages to do may stay silent before it is given up.
    void setHelperSilenceLimit(int ms) { m_helperSilenceMs = ms; }
    [[nodiscard]] Extraction lastExtraction() const;

signals:
    void hitsFound(quint64 searchId, const QList<TextHit> &hits);
    // complete: every page was searched (false: cancelled, or the PDF could not be read).
    void finished(quint64 searchId, bool complete);

private:
    struct TextStore;
    struct Job;
    static void run(const Job &job);
    void startJob(Job job);

    QThreadPool m_pool;
    QString m_pdfPath;
    QString m_helperProgram;
    int m_helperCount = 0;
    int m_helperSilenceMs = 20000;
    std::shared_ptr<TextStore> m_store;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QFuture<void> m_running;
    quint64 m_lastId = 0;
};
