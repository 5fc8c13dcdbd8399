#pragma once

#include "core/db.h"

namespace svc {

// Creates every table that is missing; existing data is kept.
void createSchema(Db &db);

} // namespace svc
