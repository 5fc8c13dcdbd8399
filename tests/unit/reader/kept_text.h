#pragma once

#include "reader/book_text_cache.h"

#include <QStringList>

// Page texts in the form the text cache keeps them.
inline BookTextCache::Pages preparedPages(const QStringList &pages) {
    BookTextCache::Pages prepared;
    for (const QString &page : pages)
        prepared.push_back(std::make_shared<const PreparedText>(page));
    return prepared;
}
