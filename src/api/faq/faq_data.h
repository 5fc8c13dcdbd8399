/*
 * Declares the coroutine that fetches the FAQ list.
 */
#pragma once

#include "api/api_response.h"
#include "api/faq/faq_model.h"

#include <qcoro/qcorotask.h>

namespace api::faq {
QCoro::Task<APIResponse<ModelFaq>> getFaq();
}
