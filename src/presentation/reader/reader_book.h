#pragma once

#include <QString>

#include <optional>

// The fields of a book that a reader uses, whichever record it came from (the store's book for
// "/read", the member's copy for "/read-collection").
struct ReaderBook {
    std::optional<QString> id;
    std::optional<QString> judul;
    std::optional<QString> penulis;
    std::optional<qint64> jumlahHalaman;
    std::optional<QString> assetBukuId;
};
