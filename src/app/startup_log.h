#pragma once

#include <QLoggingCategory>

// Start-up of the application: database engine, fonts, first frame.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
