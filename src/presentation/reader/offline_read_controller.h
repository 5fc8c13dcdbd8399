#pragma once

#include "presentation/reader/book_reader_controller.h"

// "/offline-read": a book of the offline library, read from the PDF already in the cache
// folder. Route argument: the book's id (its row's "id_buku") as a single text. It asks no
// server: the book is its local row, the furthest page and the stars stay in the local
// database, and there is no review. Its page times join the session's queue of reading reports
// under the row's book id and reach the service once it answers again. Its saves reach the
// offline library through the session's local books, so the list shows the new furthest page.
class OfflineReadController : public BookReaderController {
    Q_OBJECT
    QML_ELEMENT

public:
    static const QString kTextNoFile;

    explicit OfflineReadController(Navigator *navigator = nullptr, ReaderClock *clock = nullptr,
                                   QObject *parent = nullptr);

    [[nodiscard]] QString reviewBookId() const override { return {}; }
    // The PDF in the cache folder, checked; never downloaded.
    QCoro::Task<std::optional<QString>> downloadPdf() override;

protected:
    QCoro::Task<std::optional<ReaderBook>> fetchBook(QString asset) override;
    [[nodiscard]] bool routeIsSample() const override { return false; }
    [[nodiscard]] std::optional<QString> reportBookId() const override;
    // Without a member or a row there is nothing to read here and nobody to ask: the screen
    // stays at its loading text.
    bool noRecord() override;
};
