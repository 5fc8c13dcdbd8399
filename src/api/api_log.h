#pragma once

#include <QLoggingCategory>

// Requests, answers and the sign-in refresh; never a token, a password or a body.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
