#pragma once

#include <QLoggingCategory>

// The preference store and the protection of the stored tokens.
Q_DECLARE_LOGGING_CATEGORY(lcPrefs)
