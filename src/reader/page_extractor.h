#pragma once

#include "reader/pdf_engine.h"
#include "reader/reader_log.h"
#include "reader/text_matcher.h"
#include "reader/text_pipe.h"

#include <QEventLoop>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// How a search gets the text of the pages it does not know yet: from helper processes, each
// with a PDF engine of its own, and from this process meanwhile. Used by the search engine only.
namespace page_extraction {

// Pages handed to a helper at a time, and how many it may have asked at once: enough that it
// never waits for the next ones, few enough that a helper that fails leaves little to redo.
constexpr int kChunkPages = 8;
constexpr int kAskedPages = 3 * kChunkPages;
// The first pages are extracted here while the helpers start; until one of them has answered,
// this process goes on with the pages next in the book (up to kAskedPages more), so that the
// first hits do not wait for a helper to start.
constexpr int kFirstPagesHere = 12;
// The first helper starts at the latest this long after the search, however slow those pages.
constexpr int kFirstHelperAfterMs = 250;

// Gets the missing pages of a book from helper processes and from this process, on the job's
// thread, in a loop of its own; hands each page over as it comes.
class Extractor : public QObject {
public:
    using Deliver = std::function<void(int page, std::shared_ptr<const PreparedText>, bool here)>;

    Extractor(std::vector<int> missing, QString pdfPath, QPdfDocument *document,
              const std::atomic_bool &cancel, Deliver deliver, std::function<void()> tick)
        : m_pdfPath(std::move(pdfPath))
        , m_document(document)
        , m_cancel(cancel)
        , m_deliver(std::move(deliver))
        , m_tick(std::move(tick))
        , m_left(int(missing.size())) {
        m_queue.assign(missing.begin(), missing.end());
    }

    // Returns false when cancelled.
    bool run(const QString &program, int helpers, int silenceMs) {
        m_silenceMs = silenceMs;
        if (helpers > 0) {
            for (int i = 0; i < kFirstPagesHere && !m_queue.empty(); ++i) {
                m_here.push_back(m_queue.front());
                m_queue.pop_front();
            }
            // Each helper takes a stretch of the book of its own (pages near each other share
            // fonts and pictures the engine would otherwise read twice); one that is done
            // takes over the far end of another's stretch.
            const size_t stretch = (m_queue.size() + size_t(helpers) - 1) / size_t(helpers);
            m_program = program;
            for (int i = 0; i < helpers; ++i) {
                addHelper();
                auto &todo = m_helpers.back()->todo;
                while (!m_queue.empty() && todo.size() < stretch) {
                    todo.push_back(m_queue.front());
                    m_queue.pop_front();
                }
            }
            // A helper starting takes a core for a good tenth of a second, which the first pages
            // need more: the first helper starts once they are read here (or after
            // kFirstHelperAfterMs), the others once it has answered.
            if (m_here.empty())
                launch(*m_helpers.front());
        } else {
            m_here.swap(m_queue);
        }
        QTimer hereTimer;
        hereTimer.setInterval(0);
        QElapsedTimer clock;
        clock.start();
        connect(&hereTimer, &QTimer::timeout, this, [this, &hereTimer, &clock] {
            if (m_here.empty()) {
                launchFirst();
                if (!takeNextWhileHelpersStart()) {
                    hereTimer.stop();
                    launchWaiting();
                    return;
                }
            }
            extractHere();
            if (clock.elapsed() >= kFirstHelperAfterMs)
                launchFirst();
        });
        m_hereTimer = &hereTimer;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [this] { check(); });
        watch.start();
        if (!m_here.empty())
            hereTimer.start();
        if (m_left > 0 && !m_cancelled)
            m_loop.exec();
        m_hereTimer = nullptr;
        for (auto &helper : m_helpers)
            stop(*helper);
        return !m_cancelled;
    }

    [[nodiscard]] int started() const { return int(m_helpers.size()); }
    [[nodiscard]] int lost() const { return m_lost; }
    [[nodiscard]] bool hereFailed() const { return m_hereFailed; }

private:
    struct Helper {
        std::unique_ptr<QProcess> process;
        TextPipe::Reader reader;
        // Pages of its stretch not asked yet, and pages asked and not answered yet.
        std::deque<int> todo;
        std::deque<int> asked;
        QElapsedTimer quiet;
        bool launched = false;
        bool lost = false;
    };

    void addHelper() {
        auto helper = std::make_unique<Helper>();
        Helper *h = helper.get();
        h->process = std::make_unique<QProcess>();
        h->process->setStandardErrorFile(QProcess::nullDevice());
        connect(h->process.get(), &QProcess::readyReadStandardOutput, this,
                [this, h] { read(*h); });
        connect(h->process.get(), &QProcess::finished, this, [this, h] {
            read(*h);
            if (!h->asked.empty())
                lose(*h, "ended");
        });
        connect(h->process.get(), &QProcess::errorOccurred, this,
                [this, h](QProcess::ProcessError e) {
                    if (e == QProcess::FailedToStart || e == QProcess::Crashed ||
                        e == QProcess::WriteError)
                        lose(*h, "failed");
                });
        m_helpers.push_back(std::move(helper));
    }

    // One chunk at first: what a helper has been asked, this process cannot take over while
    // the helper starts.
    void launch(Helper &h) {
        h.launched = true;
        h.quiet.start();
        // The path goes as an argument of its own: no shell ever reads it.
        h.process->start(m_program, {m_pdfPath});
        if (h.lost)
            return;
        if (!m_helperAnswered && &h == m_helpers.front().get() &&
            h.todo.size() > size_t(kAskedPages)) {
            // The pages right after the first ones are read on here while this helper starts;
            // its first chunk comes after them.
            const auto from = h.todo.begin() + kAskedPages;
            const auto to = from + std::min<qsizetype>(kChunkPages, h.todo.end() - from);
            const QList<int> pages(from, to);
            h.todo.erase(from, to);
            ask(h, pages);
            return;
        }
        askMore(h, kChunkPages);
    }

    void launchFirst() {
        if (!m_helpers.empty() && !m_helpers.front()->launched)
            launch(*m_helpers.front());
    }

    void launchWaiting() {
        for (auto &h : m_helpers)
            if (!h->launched)
                launch(*h);
    }

    void askMore(Helper &h, int most = kAskedPages) {
        while (h.launched && !h.lost && int(h.asked.size()) < most) {
            QList<int> pages;
            if (!h.todo.empty()) {
                while (!h.todo.empty() && pages.size() < kChunkPages) {
                    pages << h.todo.front();
                    h.todo.pop_front();
                }
            } else {
                Helper *busiest = nullptr;
                for (auto &other : m_helpers)
                    if (!busiest || other->todo.size() > busiest->todo.size())
                        busiest = other.get();
                if (!busiest || busiest->todo.empty())
                    return;
                while (!busiest->todo.empty() && pages.size() < kChunkPages) {
                    pages.prepend(busiest->todo.back());
                    busiest->todo.pop_back();
                }
            }
            ask(h, pages);
        }
    }

    void ask(Helper &h, const QList<int> &pages) {
        if (h.asked.empty())
            h.quiet.restart();
        h.asked.insert(h.asked.end(), pages.begin(), pages.end());
        h.process->write(TextPipe::request(pages));
    }

    void read(Helper &h) {
        if (h.lost)
            return;
        h.reader.append(h.process->readAllStandardOutput());
        while (auto page = h.reader.next()) {
            // A helper answers exactly what it was asked, in order; anything else is a fault.
            if (h.asked.empty() || h.asked.front() != page->page)
                return lose(h, "answered out of turn");
            h.asked.pop_front();
            h.quiet.restart();
            if (!m_helperAnswered) {
                m_helperAnswered = true;
                if (m_here.empty())
                    launchWaiting();
            }
            done(page->page, std::make_shared<const PreparedText>(std::move(page->text)), false);
            if (m_cancelled)
                return;
        }
        if (h.reader.broken())
            return lose(h, "sent a malformed page");
        askMore(h);
    }

    void lose(Helper &h, const char *why) {
        if (h.lost)
            return;
        h.lost = true;
        ++m_lost;
        qCInfo(lcReader) << "Search: a text helper" << why << "; its pages are read here";
        stop(h);
        launchWaiting();
        m_here.insert(m_here.end(), h.asked.begin(), h.asked.end());
        h.asked.clear();
        if (std::all_of(m_helpers.begin(), m_helpers.end(),
                        [](const auto &x) { return x->lost; })) {
            for (auto &x : m_helpers) {
                m_here.insert(m_here.end(), x->todo.begin(), x->todo.end());
                x->todo.clear();
            }
        }
        std::sort(m_here.begin(), m_here.end());
        if (m_hereTimer && !m_here.empty())
            m_hereTimer->start();
    }

    // Before any helper has answered: moves the first page no helper was asked yet (the front of
    // the earliest stretch) to this process.
    bool takeNextWhileHelpersStart() {
        if (m_helperAnswered || m_takenWhileStarting >= kAskedPages)
            return false;
        Helper *earliest = nullptr;
        for (auto &h : m_helpers)
            if (!h->lost && !h->todo.empty() &&
                (!earliest || h->todo.front() < earliest->todo.front()))
                earliest = h.get();
        if (!earliest)
            return false;
        m_here.push_back(earliest->todo.front());
        earliest->todo.pop_front();
        ++m_takenWhileStarting;
        return true;
    }

    void stop(Helper &h) {
        if (!h.process)
            return;
        h.process->disconnect(this);
        h.process->kill();
        h.process->waitForFinished(1000);
    }

    void extractHere() {
        const int page = m_here.front();
        m_here.pop_front();
        const bool open = m_document && m_document->status() == QPdfDocument::Status::Ready;
        if (!open) {
            m_hereFailed = true;
            m_cancelled = true;
            m_loop.quit();
            return;
        }
        QString text;
        {
            const PdfEngine::Use use;
            text = m_document->getAllText(page).text();
        }
        done(page, std::make_shared<const PreparedText>(std::move(text)), true);
    }

    void done(int page, std::shared_ptr<const PreparedText> text, bool here) {
        m_deliver(page, std::move(text), here);
        if (--m_left == 0)
            m_loop.quit();
        else if (m_cancel.load())
            check();
    }

    void check() {
        if (m_cancel.load()) {
            m_cancelled = true;
            m_loop.quit();
            return;
        }
        m_tick();
        for (auto &h : m_helpers)
            if (!h->lost && !h->asked.empty() && h->quiet.elapsed() > m_silenceMs)
                lose(*h, "stalled");
    }

    QString m_pdfPath;
    QString m_program;
    QPdfDocument *m_document;
    const std::atomic_bool &m_cancel;
    Deliver m_deliver;
    std::function<void()> m_tick;
    int m_left = 0;
    int m_silenceMs = 0;
    int m_lost = 0;
    bool m_cancelled = false;
    bool m_hereFailed = false;
    bool m_helperAnswered = false;
    int m_takenWhileStarting = 0;
    std::deque<int> m_queue;
    std::deque<int> m_here;
    std::vector<std::unique_ptr<Helper>> m_helpers;
    QTimer *m_hereTimer = nullptr;
    QEventLoop m_loop;
};

} // namespace page_extraction
