/*
 * Defines the lcApi logging category under the name toravi.api.
 */
#include "api/api_log.h"

Q_LOGGING_CATEGORY(lcApi, "toravi.api")
