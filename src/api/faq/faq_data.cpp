/*
 * Fetches the FAQ list from its fixed route through the shared API client.
 */
#include "api/faq/faq_data.h"

#include "api/api_path.h"
#include "api/record/api_call.h"

namespace api::faq {
QCoro::Task<APIResponse<ModelFaq>> getFaq() {
    co_return co_await APIClient::instance()->get(recordParam<ModelFaq>(APIPath::faq));
}
} // namespace api::faq
