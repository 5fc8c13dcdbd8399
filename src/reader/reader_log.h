#pragma once

#include <QLoggingCategory>

// The reader engine and the reader screens: downloads of books, text extraction, search,
// rendering.
Q_DECLARE_LOGGING_CATEGORY(lcReader)
