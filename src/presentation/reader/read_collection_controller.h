#pragma once

#include "presentation/reader/book_reader_controller.h"

// "/read-collection": a book of the member's collection, always whole. Route argument:
// {"bukuId": the book's id (may be absent), "asset": the member's copy's id, "type":
// "collection"}. The copy is fetched by its id; the local row, the file, the stars, the reports
// and the review are the book's ("bukuId"), as in every other reader. Without "bukuId" the row
// and the file stay under the copy's id and no report is sent for the whole visit.
class ReadCollectionController : public BookReaderController {
    Q_OBJECT
    QML_ELEMENT

public:
    using BookReaderController::BookReaderController;

    [[nodiscard]] QString reviewBookId() const override;

protected:
    QCoro::Task<std::optional<ReaderBook>> fetchBook(QString asset) override;
    [[nodiscard]] bool routeIsSample() const override { return false; }
    [[nodiscard]] std::optional<QString> reportBookId() const override;
};
