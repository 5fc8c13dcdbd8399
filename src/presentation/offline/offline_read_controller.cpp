#include "presentation/offline/offline_read_controller.h"

#include "presentation/offline/offline_page_controller.h"
#include "reader/book_files.h"
#include "shell/registry.h"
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
                                             Registry *registry, QObject *parent)
    : BookReaderController(navigator, clock, &m_offlinePeers, parent)
    , m_registry(registry ? registry : Registry::instance()) {
    // Offline there is no profile: the member is the one stored at sign-in. A save reloads the
    // offline library, not the collection.
    QPointer<OfflineReadController> self(this);
    m_offlinePeers.reloadCollection = [self]() -> QCoro::Task<> {
        // Only a list that is showing is read again; none is made for it.
        const QString list =
            QString::fromLatin1(OfflinePageController::staticMetaObject.className());
        if (!self || !self->m_registry || !self->m_registry->hasInstance(list))
            co_return;
        if (auto *list = self->m_registry->find<OfflinePageController>())
            co_await list->loadBooks();
    };
}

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

QString OfflineReadController::goToPageDialog() const {
    return Routes::offlineReadGoToPage;
}
