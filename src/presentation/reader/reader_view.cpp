/*
 * Lays out the viewer's pages in the chosen mode and keeps that mode per member and per book in
 * one preference: a JSON object of member ids, each holding book ids mapped to mode names. load
 * reads the choice when a reader opens. choose applies a mode at once and then rewrites the whole
 * object, and select runs choose through Controller::start. SinglePage is stored as no entry, so
 * choosing it removes the book, and a member left with no books is removed too. The static helpers
 * give the page a scrolled view mostly shows and where zoomed content goes.
 */
#include "presentation/reader/reader_view.h"

#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "reader/pdf_viewer_controller.h"
#include "shell/controller.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kFitWidth = QStringLiteral("lebar");
const QString kContinuous = QStringLiteral("gulir");

QJsonObject objectIn(const QString &stored) {
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    // Invalid JSON or a non-object value reads as an empty object, so every lookup then falls to
    // SinglePage.
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

ReaderView::ReaderView(PdfViewerController *viewer, QObject *parent)
    : QObject(parent)
    , m_viewer(viewer) {}

// Stored as {"<member>": {"<book>": "lebar"}}: a member's books go together when the member is
// forgotten, and no id can be mistaken for another by a separator inside it.
ReaderView::Mode ReaderView::modeIn(const QString &stored, const QString &memberId,
                                    const QString &bookId) {
    // A missing member or book, or a non-string value, gives an empty name, which reads as
    // SinglePage.
    const QString name = objectIn(stored).value(memberId).toObject().value(bookId).toString();
    if (name == kFitWidth)
        return FitWidth;
    if (name == kContinuous)
        return Continuous;
    return SinglePage;
}

QString ReaderView::withMode(const QString &stored, const QString &memberId, const QString &bookId,
                             Mode mode) {
    QJsonObject members = objectIn(stored);
    QJsonObject books = members.value(memberId).toObject();
    if (mode == SinglePage)
        books.remove(bookId);
    else
        books.insert(bookId, mode == FitWidth ? kFitWidth : kContinuous);
    if (books.isEmpty())
        members.remove(memberId);
    else
        members.insert(memberId, books);
    return QString::fromUtf8(QJsonDocument(members).toJson(QJsonDocument::Compact));
}

QCoro::Task<> ReaderView::load(QString memberId, QString bookId) {
    m_memberId = memberId;
    m_bookId = bookId;
    // The view may be destroyed while the preference is read; the guard keeps the result from
    // reaching it.
    QPointer<ReaderView> self(this);
    const std::optional<QString> stored =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::tampilanBaca);
    if (self)
        self->apply(modeIn(stored.value_or(QString()), memberId, bookId));
}

QCoro::Task<bool> ReaderView::choose(Mode mode) {
    apply(mode);
    // The ids are copied before the awaits, so the write uses the member and book that were
    // current when the mode was chosen.
    const QString memberId = m_memberId;
    const QString bookId = m_bookId;
    // A book without an id (the record never came) is shown this way for this visit only.
    if (bookId.isEmpty())
        co_return true;
    const std::optional<QString> stored =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::tampilanBaca);
    co_return co_await SharedPreferencesManager::writePref(
        PrefKey::tampilanBaca, withMode(stored.value_or(QString()), memberId, bookId, mode));
}

void ReaderView::select(Mode mode) {
    Controller::start(choose(mode));
}

void ReaderView::apply(Mode mode) {
    // FitWidth and Continuous both fit the viewer to the width; they differ only in the mode the
    // views read.
    if (m_viewer)
        m_viewer->setFitWidth(mode != SinglePage);
    // The viewer is set above even when the mode is unchanged, so a first load of SinglePage still
    // reaches it.
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

int ReaderView::mostVisible(const QList<Span> &spans, qreal viewTop, qreal viewHeight) {
    const qreal viewBottom = viewTop + viewHeight;
    int best = 0;
    qreal bestCover = 0;
    for (const Span &s : spans) {
        // Overlap of the page with the view, negative when they do not meet. For example, view
        // 100..600 and a page at top 500 with height 800 give min(600, 1300) - max(100, 500) =
        // 100.
        const qreal cover = std::min(viewBottom, s.top + s.height) - std::max(viewTop, s.top);
        const bool upper = best == 0 || s.page < best;
        // A later span replaces the best only by covering more, or by covering the same positive
        // amount with a lower page number.
        if (cover > bestCover || (cover > 0 && qFuzzyCompare(cover, bestCover) && upper)) {
            best = s.page;
            bestCover = cover;
        }
    }
    return best;
}

int ReaderView::mostVisiblePage(const QVariantList &spans, qreal viewTop, qreal viewHeight) {
    QList<Span> list;
    list.reserve(spans.size());
    for (const QVariant &v : spans) {
        const QVariantMap m = v.toMap();
        // Missing keys read as 0.
        list.append({m.value(QStringLiteral("page")).toInt(),
                     m.value(QStringLiteral("top")).toReal(),
                     m.value(QStringLiteral("height")).toReal()});
    }
    return mostVisible(list, viewTop, viewHeight);
}

qreal ReaderView::placeAround(qreal offset, qreal pointer, qreal factor, qreal newSize,
                              qreal viewSize) {
    // For example, content of 300 in a view of 500 goes to 100, wherever the pointer is.
    if (newSize <= viewSize)
        return (viewSize - newSize) / 2;
    // The content point under the pointer lies pointer - offset from the content's start, and
    // scaling keeps it under the pointer. For example, offset -100, pointer 200 and factor 2 give
    // 200 - 300 * 2 = -400. With newSize 1200 and viewSize 500 the clamp range is [-700, 0], so
    // -400 stays.
    const qreal moved = pointer - (pointer - offset) * factor;
    return std::clamp(moved, viewSize - newSize, qreal(0));
}
