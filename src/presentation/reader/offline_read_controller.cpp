/*
 * Reads a book of the offline library from the member's local row and the PDF already on the
 * device. The constructor sets the missing-file text and turns reviews off. fetchBook builds the
 * record from the row. downloadPdf only checks the cached file through the opened book, and
 * reportBookId gives reading reports the book's id once a record is taken.
 */
#include "presentation/reader/offline_read_controller.h"

#include "reader/reader_log.h"
#include "sql/books/buku_sqlite.h"

using namespace Qt::StringLiterals;

const QString OfflineReadController::kTextNoFile =
    u"Berkas buku tidak ada di perangkat ini. Buka buku ini sekali saat terhubung ke internet untuk mengunduhnya kembali."_s;

OfflineReadController::OfflineReadController(Navigator *navigator, ReaderClock *clock,
                                             QObject *parent)
    : BookReaderController(navigator, clock, parent) {
    book()->setNotFoundText(kTextNoFile);
    review()->setReviewable(false);
}

QCoro::Task<std::optional<ReaderBook>> OfflineReadController::fetchBook(QString) {
    const QString id = routeArgumentValue().toString();
    // Without a stored member no row can be looked up, so no record is returned and noRecord's
    // message names this case.
    if (book()->memberId().isEmpty())
        co_return std::nullopt;
    const auto row = getOneBukuSQLite(id, book()->memberId());
    if (!row)
        qCWarning(lcReader) << "The offline book cannot be read:" << row.error();
    // A database error (logged above) and a missing row both end without a record; otherwise
    // title, author and page count come from the row.
    if (!row || !row.value())
        co_return std::nullopt;
    const ModelBukuSql &b = *row.value();
    co_return ReaderBook{b.idBuku, b.judul, b.penulis, b.totalPages, std::nullopt};
}

QCoro::Task<std::optional<QString>> OfflineReadController::downloadPdf() {
    return book()->localPdf();
}

std::optional<QString> OfflineReadController::reportBookId() const {
    // An empty id means no record was taken yet, so no report id is given.
    if (book()->id().isEmpty())
        return std::nullopt;
    return book()->id();
}

bool OfflineReadController::noRecord() {
    qCInfo(lcReader) << (book()->memberId().isEmpty()
                             ? "No member is stored: the offline book stays unopened"
                             : "The offline book has no local row: it stays unopened");
    return false;
}
