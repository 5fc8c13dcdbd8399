/*
 * Builds demo text from fixed word pools, using a seeded Mersenne Twister. pick and between are
 * the only places that draw from the generator. Titles, names, sentences, paragraphs and synopses
 * are assembled from these two helpers, so the same seed and the same order of calls always give
 * the same text. bookPdf seeds one generator from the book's seed and lays out a cover plus text
 * pages through PdfWriter. Every page draws from that single generator in page order.
 */
#include "core/demo_text.h"

#include "core/pdf_writer.h"

#include <algorithm>
#include <sstream>

namespace svc::demo {

namespace {

// These are the pools that pick draws from. Each must be nonempty, because pick uses size() - 1 as
// its upper bound.
const std::vector<std::string> kSubjects = {"Raka",
                                            "Sinta",
                                            "Dimas",
                                            "Laras",
                                            "Bima",
                                            "Nadia",
                                            "para siswa",
                                            "sang guru",
                                            "penjaga perpustakaan",
                                            "nelayan tua",
                                            "anak desa",
                                            "kepala sekolah",
                                            "petani muda",
                                            "kelompok belajar",
                                            "seorang peneliti"};
const std::vector<std::string> kVerbs = {
    "menemukan", "mempelajari", "mengamati",  "menulis tentang", "menjelajahi",
    "membangun", "merawat",     "menghitung", "menggambar",      "menceritakan"};
const std::vector<std::string> kObjects = {
    "sungai yang jernih", "hutan bambu",       "peta lama",   "kebun sekolah",
    "bintang di langit",  "buku catatan kuno", "perahu kayu", "pasar pagi",
    "gunung berapi",      "rumus sederhana",   "lagu daerah", "sawah bertingkat",
    "jembatan gantung",   "mesin penggiling",  "pulau kecil", "kamus bahasa"};
const std::vector<std::string> kTails = {"di pagi yang cerah",       "sebelum hujan turun",
                                         "bersama teman-temannya",   "dengan penuh rasa ingin tahu",
                                         "tanpa kenal lelah",        "di ujung kampung",
                                         "ketika matahari terbenam", "untuk pertama kalinya",
                                         "dengan hati-hati",         "selama liburan sekolah"};
const std::vector<std::string> kConnectors = {
    "Kemudian", "Setelah itu", "Ternyata", "Lalu", "Keesokan harinya", "Sementara itu", "Akhirnya"};

const std::vector<std::string> kFirstNames = {
    "Ayu",     "Budi",   "Citra", "Dewi",    "Eko", "Fajar", "Gita",   "Hadi", "Intan",  "Joko",
    "Kartika", "Lukman", "Maya",  "Nugroho", "Oki", "Putri", "Rahmat", "Sari", "Taufik", "Wulan"};
const std::vector<std::string> kLastNames = {
    "Santoso", "Wibowo",    "Lestari", "Pratama", "Kusuma",      "Hidayat", "Permata", "Nugraha",
    "Saputra", "Anggraini", "Halim",   "Siregar", "Simanjuntak", "Wijaya",  "Utami"};

const std::vector<std::string> kNouns = {
    "Jejak", "Rahasia",   "Cahaya",  "Petualangan", "Kisah", "Langkah", "Jendela", "Suara",
    "Mimpi", "Pelajaran", "Catatan", "Lentera",     "Benih", "Sayap",   "Pelangi", "Jembatan"};
const std::vector<std::string> kQualities = {
    "di Tepi Sungai", "dari Timur",  "Nusantara",   "di Balik Awan", "yang Hilang",
    "Pertama",        "Kecil",       "di Kota Tua", "dari Desa",     "Sepanjang Musim",
    "di Atas Bukit",  "Tanpa Batas", "untuk Semua", "Masa Depan",    "Kepulauan"};

} // namespace

// Draws a uniform index from 0 to size() - 1 inclusive, using one generator step per call.
std::string pick(Rng &rng, const std::vector<std::string> &from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

// Both ends are inclusive, so lo must not exceed hi. For example, between(rng, 3, 6) can return 3,
// 4, 5 or 6.
int between(Rng &rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Chooses one of four patterns with equal chance. For example, a draw of 2 with the category
// "Sains" gives "Mengenal Sains " followed by a quality phrase.
std::string bookTitle(Rng &rng, const std::string &category) {
    switch (between(rng, 0, 3)) {
    case 0:
        return pick(rng, kNouns) + " " + pick(rng, kQualities);
    case 1:
        return category + ": " + pick(rng, kNouns) + " " + pick(rng, kQualities);
    case 2:
        return "Mengenal " + category + " " + pick(rng, kQualities);
    default:
        return pick(rng, kNouns) + " dan " + pick(rng, kNouns);
    }
}

std::string personName(Rng &rng) {
    return pick(rng, kFirstNames) + " " + pick(rng, kLastNames);
}

std::string sentence(Rng &rng) {
    std::string s;
    // Only a draw of 0 out of 0..2 adds a connector and a comma, so about one sentence in three
    // starts that way.
    if (between(rng, 0, 2) == 0)
        s = pick(rng, kConnectors) + ", " + pick(rng, kSubjects);
    else
        s = pick(rng, kSubjects);
    s += " " + pick(rng, kVerbs) + " " + pick(rng, kObjects) + " " + pick(rng, kTails) + ".";
    // Capitalizes the first byte, since some subjects in the pool start in lower case. The cast to
    // unsigned char keeps toupper defined for bytes above 0x7f.
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// Sentences are joined by single spaces. A count of zero or less gives an empty string.
std::string paragraph(Rng &rng, int sentences) {
    std::string p;
    for (int i = 0; i < sentences; ++i) {
        if (i)
            p += ' ';
        p += sentence(rng);
    }
    return p;
}

// The sentence count is drawn before the paragraph's own draws, because it is an argument to
// paragraph.
std::string synopsis(Rng &rng, const std::string &title) {
    return "Buku \"" + title +
           "\" mengajak pembaca menyelami dunia yang dekat dengan kehidupan "
           "sehari-hari. " +
           paragraph(rng, between(rng, 3, 6)) +
           " Cocok dibaca di rumah maupun di sekolah. (Isi buku ini dibuat otomatis untuk "
           "data contoh.)";
}

// Reading with >> collapses runs of spaces and newlines. A word longer than width is placed alone
// on its own line and is not split. For example, with width 10, "aa bbb cccc" becomes "aa bbb" and
// "cccc", because 6 + 1 + 4 = 11 is more than 10.
std::vector<std::string> wrap(const std::string &text, size_t width) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string word;
    std::string line;
    while (in >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string bookPdf(const BookText &book, int pageLimit) {
    constexpr double kWidth = 420, kHeight = 595; // A5
    constexpr double kLeft = 42, kTop = 540, kLeading = 15;
    constexpr int kLinesPerPage = 30;
    PdfWriter pdf(kWidth, kHeight);
    pdf.setTitle(book.title);
    // One generator serves the whole book, and its draws advance page by page. The text of a page
    // therefore depends on every page before it. A page limit only stops the loop early, which is
    // why the first pages are the same as in the full book.
    Rng rng(book.seed);

    // The fixed offset of 35 roughly centres the footer text on the page.
    auto footer = [&](int page) {
        const std::string t =
            "Halaman " + std::to_string(page) + " dari " + std::to_string(book.pages);
        return PdfWriter::Line{kWidth / 2 - 35, 30, 9, false, t};
    };

    std::vector<PdfWriter::Line> cover;
    // Title lines step down 28 points from y = 420. After the loop, y is one step below the last
    // title line. For example, two title lines at 420 and 392 leave y at 364, which puts the
    // author at 344 and the publisher at 324.
    double y = 420;
    for (const auto &l : wrap(book.title, 30)) {
        cover.push_back({kLeft, y, 22, true, l});
        y -= 28;
    }
    cover.push_back({kLeft, y - 20, 13, false, book.author});
    cover.push_back({kLeft, y - 40, 11, false, book.publisher});
    cover.push_back(
        {kLeft, 90, 9, false, "Buku contoh VELANTO TORAVI. Seluruh isi dibuat otomatis."});
    cover.push_back(footer(1));
    pdf.addPage(cover);

    // A limit of zero or less means the whole book, and a limit above book.pages is capped at
    // book.pages. The cover is always written, so a limit of 1 gives only the cover.
    const int last = pageLimit > 0 ? std::min(pageLimit, book.pages) : book.pages;
    for (int page = 2; page <= last; ++page) {
        std::vector<PdfWriter::Line> lines;
        lines.push_back({kLeft, kHeight - 30, 8, false, book.title});
        double ly = kTop;
        int used = 0;
        // A chapter heading appears on pages 2, 14, 26 and so on, as Bab 1, 2, 3. Each heading
        // uses two of the 30 line slots.
        if ((page - 2) % 12 == 0) {
            lines.push_back({kLeft, ly, 14, true, "Bab " + std::to_string((page - 2) / 12 + 1)});
            ly -= 2 * kLeading;
            used += 2;
        }
        // Paragraphs are added until 30 slots are used, and each paragraph gap counts as one slot.
        // A paragraph cut off at the limit is not continued on the next page, but its generator
        // draws have already happened, so later pages stay the same.
        while (used < kLinesPerPage) {
            const auto para = wrap(paragraph(rng, between(rng, 2, 5)), 64);
            for (const auto &l : para) {
                if (used >= kLinesPerPage)
                    break;
                lines.push_back({kLeft, ly, 10.5, false, l});
                ly -= kLeading;
                ++used;
            }
            ly -= kLeading / 2;
            ++used;
        }
        lines.push_back(footer(page));
        pdf.addPage(lines);
    }
    return pdf.finish();
}

} // namespace svc::demo
