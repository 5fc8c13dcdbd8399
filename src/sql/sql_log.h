#pragma once

#include <QLoggingCategory>

// The local database's diagnostics ("toravi.db").
Q_DECLARE_LOGGING_CATEGORY(lcDb)
