/*
 * Fetches a catalogue book by its id for the "/read" route and answers the base reader's
 * questions: whether the route is a sample, which id reading reports go under, and which id the
 * review uses.
 */
#include "presentation/reader/read_controller.h"

#include "api/buku/buku_data.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<ReaderBook>> ReadController::fetchBook(QString asset) {
    const auto response = co_await api::buku::getOneBuku(asset);
    if (!response.data)
        co_return std::nullopt;
    const auto &b = *response.data;
    co_return ReaderBook{b.id, b.judul, b.penulis, b.jumlahHalaman, b.assetBukuId};
}

bool ReadController::routeIsSample() const {
    return routeText(u"type"_s) == "sample"_L1;
}

std::optional<QString> ReadController::reportBookId() const {
    // A sample is a look before borrowing, not reading time.
    if (book()->isSample() || book()->id().isEmpty())
        return std::nullopt;
    return book()->id();
}

// Unlike reportBookId, a sample still gives its id here.
QString ReadController::reviewBookId() const {
    return book()->id();
}
