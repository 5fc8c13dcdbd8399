#pragma once

#include "shared/download_watch.h"

#include <QString>

class QPdfDocument;
class QThread;

#include <chrono>
#include <memory>
#include <optional>

// Where a book's files live in the application's cache folder, and whether a file there is a
// PDF at all.
//
// Every file name is built from an id that came from the server. Such an id gets no path
// (empty), and the reader treats the book as one it cannot find, when it
// - is empty, names a folder ("." or ".."), holds a path separator, a drive colon or a control
//   character: the name could point outside the cache folder or at no file at all;
// - holds a character Windows refuses in a name (< > " | ? *), or ends in a dot or a space,
//   which Windows drops ("b1.pdf." would be the file "b1.pdf");
// - names a Windows device (NUL, CON, PRN, AUX, COM1, LPT1, ..., with any extension): the
//   "file" would be the device;
// - ends like the names the folder's own files end in (".pdf", ".sample", ".text", ".png"):
//   its files would be another book's (the book "b1.sample" would be the sample of "b1").
namespace BookFiles {

// What a downloaded PDF may weigh: a generous budget per page on top of a base, never past the
// cap; a book that gives no page count gets the cap.
inline constexpr qint64 kPdfBaseBytes = 16LL * 1024 * 1024;
inline constexpr qint64 kPdfBytesPerPage = 2LL * 1024 * 1024;
inline constexpr qint64 kPdfMaxBytes = 512LL * 1024 * 1024;
// How long one PDF download may take, however steadily the bytes come.
inline constexpr std::chrono::milliseconds kPdfDeadline{30 * 60 * 1000};

[[nodiscard]] qint64 pdfByteLimit(std::optional<qint64> pageCount);
[[nodiscard]] DownloadBounds pdfBounds(std::optional<qint64> pageCount);

// The application's cache folder; created when missing.
[[nodiscard]] QString cacheFolder();

[[nodiscard]] bool isSafeId(const QString &id);

// folder + "/" + id + ".pdf"; a sample is kept apart from the whole book as id + ".sample.pdf",
// because the service sends a member who does not hold the book its first pages only.
[[nodiscard]] QString pdfPath(const QString &folder, const QString &id, bool sample = false);
// folder + "/" + id + ".png": where a book's cover is kept for the cards of the device.
[[nodiscard]] QString coverPath(const QString &folder, const QString &id);
// The extracted text of a PDF, kept beside it.
[[nodiscard]] QString textCachePath(const QString &pdfPath);

// Removes what an interrupted write of a book file left in `folder`: the temporary file a
// download or the text cache writes beside its target ("b1.pdf.Ab12Cd", "b1.pdf.text.Ab12Cd")
// until it is complete. Call it at start-up, before any download of this run begins. Returns
// how many files went.
int removeDownloadLeftovers(const QString &folder);

struct PdfCheck {
    bool ok = false;
    int pageCount = 0;
    // The document the check loaded, handed to the thread `checkPdf` was asked to give it to;
    // null when the file is no PDF or no thread was named.
    std::shared_ptr<QPdfDocument> document;
};
// Opens the file as a PDF (any thread; the PDF library serialises its callers). A file that
// does not start like a PDF is refused without being parsed. With `keepFor`, the loaded
// document is kept and moved to that thread, so that its viewer need not load it again.
[[nodiscard]] PdfCheck checkPdf(const QString &path, QThread *keepFor = nullptr);

} // namespace BookFiles
