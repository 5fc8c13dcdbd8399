/*
 * Fetches the member's copy of a book from the collection service and, when the route also names
 * the book it belongs to, moves the locally kept row from the copy's id to the book's id. After
 * that, the reader, its reports and its review all use the book's id. The route's "bukuId" decides
 * both reportBookId and reviewBookId; the review gets an empty string when it is absent.
 */
#include "presentation/reader/read_collection_controller.h"

#include "api/koleksi/koleksi_data.h"
#include "reader/reader_log.h"
#include "sql/books/buku_sqlite.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<ReaderBook>> ReadCollectionController::fetchBook(QString asset) {
    const auto response = co_await api::koleksi::getOneBukuAnggota(asset);
    if (!response.data)
        co_return std::nullopt;
    const auto &b = *response.data;
    const std::optional<QString> bookId = reportBookId();
    // With no book id, or an empty one, the copy's own id becomes the reader's id, so the local
    // row stays under the copy.
    if (!bookId || bookId->isEmpty())
        co_return ReaderBook{b.id, b.judul, b.penulis, b.jumlahHalaman, b.assetBukuId};
    // What an earlier visit kept under the copy's id joins the book's row.
    if (auto moved = moveBukuSQLite(asset, *bookId, book()->memberId()); !moved)
        qCWarning(lcReader) << "The copy's row could not join its book's:" << moved.error();
    co_return ReaderBook{bookId, b.judul, b.penulis, b.jumlahHalaman, b.assetBukuId};
}

std::optional<QString> ReadCollectionController::reportBookId() const {
    const QVariant bukuId = routeArgument().value(u"bukuId"_s);
    // A missing key gives an invalid QVariant, and a null value counts as absent too.
    if (bukuId.isNull() || !bukuId.isValid())
        return std::nullopt;
    return bukuId.toString();
}

QString ReadCollectionController::reviewBookId() const {
    return reportBookId().value_or(QString());
}
