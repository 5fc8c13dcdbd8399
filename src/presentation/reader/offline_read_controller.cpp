#include "presentation/reader/offline_read_controller.h"

#include "reader/book_files.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"

#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

const QString OfflineReadController::kTextNoFile =
    u"Berkas buku tidak ada di perangkat ini. Buka buku ini sekali saat terhubung ke internet untuk mengunduhnya kembali."_s;

OfflineReadController::OfflineReadController(Navigator *navigator, ReaderClock *clock,
                                             QObject *parent)
    : BookReaderController(navigator, clock, parent) {}

QCoro::Task<std::optional<ReaderBook>> OfflineReadController::fetchBook(QString) {
    const QString id = routeArgumentValue().toString();
    const auto row = getOneBukuSQLite(id, memberId());
    if (!row || !row.value())
        co_return std::nullopt;
    const ModelBukuSql &b = *row.value();
    co_return ReaderBook{b.idBuku, b.judul, b.penulis, b.totalPages, std::nullopt};
}

QCoro::Task<std::optional<QString>> OfflineReadController::downloadPdf() {
    QPointer<OfflineReadController> self(this);
    setDownloading(false);
    const QString path = bookPath();
    if (!hasBook() || path.isEmpty() || !QFile::exists(path)) {
        setBookNotFound(true);
        co_return std::nullopt;
    }
    // Checked off the UI thread; the future is a named object (see the base reader).
    QFuture<BookFiles::PdfCheck> future = QtConcurrent::run(&BookFiles::checkPdf, path);
    const BookFiles::PdfCheck check = co_await future;
    if (!self)
        co_return std::nullopt;
    if (!check.ok) {
        // Left in place: offline there is no way to fetch it again, and deleting it would
        // lose nothing the member could use either; the next online opening replaces it.
        setBookNotFound(true);
        co_return std::nullopt;
    }
    setBookNotFound(false);
    co_return path;
}
