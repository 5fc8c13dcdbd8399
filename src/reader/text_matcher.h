#pragma once

#include <QList>
#include <QString>
#include <QStringMatcher>

#include <vector>

// One occurrence of the searched words: its page (0-based) and where it lies in the text of
// that page, in the character indexes of the page's text layer.
struct TextHit {
    int page = 0;
    int start = 0;
    int length = 0;

    friend bool operator==(const TextHit &, const TextHit &) = default;
};

// A page's text made ready for matching, once: folded, every run of blanks collapsed to one
// space, and a small table that leads each of its characters back to the page's own text.
class PreparedText {
public:
    PreparedText() = default;
    explicit PreparedText(const QString &text);

    [[nodiscard]] const QString &flat() const { return m_flat; }
    // Index in the page's text of the character at `flatIndex`.
    [[nodiscard]] int originOf(int flatIndex) const;

private:
    // From flat index `first` on, characters sit `skipped` places further in the page's text.
    struct Shift {
        int first = 0;
        int skipped = 0;
    };
    QString m_flat;
    std::vector<Shift> m_shifts;
};

// Finds a query in page texts the way a reader expects: letter case does not matter, and a
// blank between two words matches any run of white space in the page (a line break included).
class TextMatcher {
public:
    explicit TextMatcher(const QString &query);

    // Nothing to look for: the query is empty or blank.
    [[nodiscard]] bool isEmpty() const { return m_needle.isEmpty(); }
    // Every occurrence, in order, not overlapping.
    [[nodiscard]] QList<TextHit> find(const PreparedText &text, int page) const;
    [[nodiscard]] QList<TextHit> find(const QString &text, int page) const {
        return find(PreparedText(text), page);
    }

private:
    QString m_needle; // folded, blanks collapsed to one space
    QStringMatcher m_matcher;
};
