#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One occurrence of the searched words: its page (0-based) and where it lies in the text of
// that page, in the character indexes of the page's text layer.
struct TextHit {
    int page = 0;
    int start = 0;
    int length = 0;

    friend bool operator==(const TextHit &, const TextHit &) = default;
};

// Finds a query in page texts the way a reader expects: letter case does not matter, and a
// blank between two words matches any run of white space in the page (a line break included).
class TextMatcher {
public:
    explicit TextMatcher(const QString &query);

    // Nothing to look for: the query is empty or blank.
    [[nodiscard]] bool isEmpty() const { return m_needle.isEmpty(); }
    // Every occurrence in `text`, in order, not overlapping.
    [[nodiscard]] QList<TextHit> find(const QString &text, int page) const;

private:
    QString m_needle; // folded, blanks collapsed to one space
};
