#pragma once

#include <QList>
#include <QString>
#include <QStringMatcher>
#include <QStringView>

#include <memory>
#include <optional>
#include <span>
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
//
// It either owns its characters or looks into a buffer shared by the pages of a whole book
// (the text kept on disk is loaded in one piece and never copied page by page). Freshly
// extracted text also keeps the collapsed text in its own letter case, for the words read out
// loud; text loaded for matching does not.
class PreparedText {
public:
    // From flat index `first` on, characters sit `skipped` places further in the page's text.
    struct Shift {
        qint32 first = 0;
        qint32 skipped = 0;
    };

    PreparedText() = default;
    explicit PreparedText(const QString &text);
    // Parts made elsewhere (another process); nothing when they do not fit together.
    [[nodiscard]] static std::optional<PreparedText> fromParts(QString flat, QString cased,
                                                               std::vector<Shift> shifts);
    // A view into `keep`, which must hold the characters and shifts for as long as it lives.
    PreparedText(QStringView flat, std::span<const Shift> shifts, std::shared_ptr<const void> keep);

    [[nodiscard]] QStringView flat() const { return m_flat; }
    // The same characters in the page's own letter case; empty when not kept.
    [[nodiscard]] QStringView cased() const { return m_cased; }
    [[nodiscard]] std::span<const Shift> shifts() const { return m_shifts; }
    // Index in the page's text of the character at `flatIndex`.
    [[nodiscard]] int originOf(int flatIndex) const;

    // Whether `shifts` could have been made from a text of `flatSize` characters: what a file
    // read back must pass before it is trusted.
    [[nodiscard]] static bool shiftsAreSound(qsizetype flatSize, std::span<const Shift> shifts);

private:
    struct Owned {
        QString flat;
        QString cased;
        std::vector<Shift> shifts;
    };
    explicit PreparedText(std::shared_ptr<Owned> owned);

    std::shared_ptr<const void> m_keep;
    QStringView m_flat;
    QStringView m_cased;
    std::span<const Shift> m_shifts;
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
