#pragma once

#include "presentation/reader/book_reader_controller.h"

// "/read": a book of the library's catalogue, whole ("read") or as a sample of its first pages
// ("sample"). Route argument: {"asset": book id, "type": "sample" | "read"}.
class ReadController : public BookReaderController {
    Q_OBJECT
    QML_ELEMENT

public:
    using BookReaderController::BookReaderController;

    [[nodiscard]] QString reviewBookId() const override;

protected:
    QCoro::Task<std::optional<ReaderBook>> fetchBook(QString asset) override;
    [[nodiscard]] bool routeIsSample() const override;
    [[nodiscard]] std::optional<QString> reportBookId() const override;
};
