#pragma once

#include <QLoggingCategory>

// The sign-in check, library and member sign-in, registration, change of password.
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)
