#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Generated Indonesian text for the demo world: titles, names, synopses and book pages. Every
// piece comes from a seeded generator, so a book reads the same each time it is generated.
namespace svc::demo {

using Rng = std::mt19937_64;

[[nodiscard]] std::string pick(Rng &rng, const std::vector<std::string> &from);
[[nodiscard]] int between(Rng &rng, int lo, int hi);

[[nodiscard]] std::string bookTitle(Rng &rng, const std::string &category);
[[nodiscard]] std::string personName(Rng &rng);
[[nodiscard]] std::string sentence(Rng &rng);
[[nodiscard]] std::string paragraph(Rng &rng, int sentences);
[[nodiscard]] std::string synopsis(Rng &rng, const std::string &title);

// Splits text into lines of at most width characters, at blanks.
[[nodiscard]] std::vector<std::string> wrap(const std::string &text, size_t width);

struct BookText {
    std::string title;
    std::string author;
    std::string publisher;
    int pages = 1;
    std::uint64_t seed = 0;
};

// The PDF of a demo book: a title page, then pages of text, each with its number. With a page
// limit, only the book's first pages, exactly as they are in the whole book.
[[nodiscard]] std::string bookPdf(const BookText &book, int pageLimit = 0);

} // namespace svc::demo
