#pragma once

#include <QLoggingCategory>

// Routes, the navigator and the controller registry.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
