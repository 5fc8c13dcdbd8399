#include "presentation/reader/go_to_page_rules.h"

#include <limits>

namespace GoToPageRules {

namespace {
std::optional<qint64> wholeNumber(const QString &text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}
} // namespace

QString check(const QString &text, int pageCount, bool isSample, int sampleLimit) {
    if (text.isEmpty())
        return text;
    if (isSample && pageCount > 0 && pageCount < sampleLimit)
        return QString::number(pageCount);
    const auto n = wholeNumber(text);
    if (!n)
        return {};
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

std::optional<int> pageOf(const QString &text) {
    const auto n = wholeNumber(text);
    if (!n || *n < 1 || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

} // namespace GoToPageRules
