/*
 * Checks and reads the go-to-page text: check trims what the member typed to a page the reader may
 * show, and pageOf turns the checked text into a 1-based page. Text is first read as a whole
 * number. Otherwise it is matched against the printed labels, where a prefix match keeps the text
 * while the member types and an exact, case-insensitive match gives the page at that label's
 * position.
 */
#include "presentation/reader/go_to_page_rules.h"

#include <algorithm>
#include <limits>

namespace GoToPageRules {

namespace {
std::optional<qint64> wholeNumber(const QString &text) {
    bool ok = false;
    // toLongLong fails on empty text or text with letters, so such text is handled as a label.
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}
bool startsALabel(const QString &text, const QStringList &labels) {
    const QString wanted = text.trimmed();
    return !wanted.isEmpty() && std::any_of(labels.begin(), labels.end(), [&](const QString &l) {
        return l.startsWith(wanted, Qt::CaseInsensitive);
    });
}

std::optional<int> labelPage(const QString &text, const QStringList &labels) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // The first label equal to the text wins, and index 0 is page 1.
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (labels.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i + 1);
    return std::nullopt;
}
} // namespace

QString check(const QString &text, int pageCount, bool isSample, int sampleLimit,
              const QStringList &labels) {
    if (text.isEmpty())
        return text;
    // In a sample of a book shorter than the limit, any text becomes the last page. For example, a
    // 10-page book with a limit of 20 turns "3" into "10".
    if (isSample && pageCount > 0 && pageCount < sampleLimit)
        return QString::number(pageCount);
    const auto n = wholeNumber(text);
    if (!n) {
        if (!startsALabel(text, labels))
            return {};
        // A printed number past what the reader may show becomes the last page it may show.
        const auto page = labelPage(text, labels);
        // A sample is bounded by its limit; otherwise the bound is the page count.
        const int limit = isSample ? sampleLimit : pageCount;
        return page && *page > limit ? QString::number(limit) : text;
    }
    if (isSample) {
        if (*n > sampleLimit)
            return QString::number(sampleLimit);
    } else if (pageCount <= 0) {
        return {};
    } else if (*n > pageCount) {
        return QString::number(pageCount);
    }
    return text;
}

std::optional<int> pageOf(const QString &text, const QStringList &labels) {
    const auto n = wholeNumber(text);
    if (!n)
        return labelPage(text, labels);
    if (!n || *n < 1 || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

} // namespace GoToPageRules
