#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace svc {

using json = nlohmann::ordered_json;

// A refusal that reaches the member: HTTP status plus the Indonesian text shown to them, and for
// a refusal that passes with time, the seconds after which trying again makes sense.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string &message, std::int64_t retryAfter = 0)
        : std::runtime_error(message)
        , m_status(status)
        , m_retryAfter(retryAfter) {}
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] std::int64_t retryAfter() const { return m_retryAfter; }

private:
    int m_status;
    std::int64_t m_retryAfter;
};

[[nodiscard]] std::int64_t nowMs();
// The calendar time in UTC, on every platform.
[[nodiscard]] std::tm utcTime(std::time_t t);
// ISO-8601 in UTC with milliseconds and "Z", the only date form the service writes.
[[nodiscard]] std::string isoUtc(std::int64_t ms);
[[nodiscard]] json isoOrNull(const std::optional<std::int64_t> &ms);
// A random identifier in the UUID v4 text form.
[[nodiscard]] std::string newId();
[[nodiscard]] std::string toHex(const unsigned char *data, size_t len);
[[nodiscard]] bool isHexDigest(const std::string &s);
// "%text%" for a LIKE with ESCAPE '\': the member's % and _ are matched literally.
[[nodiscard]] std::string likePattern(const std::string &text);

// Reading request bodies: each helper answers 400 with a message naming the field.
[[nodiscard]] json parseObjectBody(const std::string &body);
[[nodiscard]] std::string requireText(const json &obj, const char *key, size_t maxLen = 200);
[[nodiscard]] std::optional<std::string> optionalText(const json &obj, const char *key,
                                                      size_t maxLen = 200);
[[nodiscard]] std::int64_t requireInt(const json &obj, const char *key, std::int64_t min,
                                      std::int64_t max);

} // namespace svc
