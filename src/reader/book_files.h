#pragma once

#include <QString>

// Where a book's files live in the application's cache folder, and whether a file there is a
// PDF at all.
//
// Every file name is built from an id that came from the server. An id that is empty, names a
// folder ("." or ".."), holds a path separator, a drive colon or a control character could make
// the name point outside the cache folder or at no file at all; such an id gets no path (empty),
// and the reader treats the book as one it cannot find.
namespace BookFiles {

// The application's cache folder; created when missing.
[[nodiscard]] QString cacheFolder();

[[nodiscard]] bool isSafeId(const QString &id);

// folder + "/" + id + ".pdf"; a sample is kept apart from the whole book as id + ".sample.pdf",
// because the service sends a member who does not hold the book its first pages only.
[[nodiscard]] QString pdfPath(const QString &folder, const QString &id, bool sample = false);
// folder + "/" + id: what the book row names as its cover.
[[nodiscard]] QString coverPath(const QString &folder, const QString &id);
// The extracted text of a PDF, kept beside it.
[[nodiscard]] QString textCachePath(const QString &pdfPath);

struct PdfCheck {
    bool ok = false;
    int pageCount = 0;
};
// Opens the file as a PDF (any thread; the PDF library serialises its callers). A file that
// does not start like a PDF is refused without being parsed.
[[nodiscard]] PdfCheck checkPdf(const QString &path);

} // namespace BookFiles
