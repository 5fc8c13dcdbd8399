/*
 * Declares the FAQ answer: ModelFaq wraps a List of FAQ records, each with id, timestamps,
 * pertanyaan and jawaban, every member listed through fields().
 */
#pragma once

#include "api/record/record_types.h"

namespace api::faq {

using namespace api::fields;

struct FAQ {
    using Self = FAQ;
    Text id;
    Time createdAt, updatedAt;
    Text pertanyaan, jawaban;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(createdAt), TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(pertanyaan), TORAVI_FIELD(jawaban)};
    }
};

struct ModelFaq {
    using Self = ModelFaq;
    List<FAQ> listFAQ;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(listFAQ)}; }
};

} // namespace api::faq
