/*
 * Shared helpers: a millisecond wall clock and UTC formatting, hex encoding and random identifiers
 * built on libsodium, a LIKE-pattern escaper, and JSON body readers. The readers turn each
 * malformed request into ApiError 400 with a message naming the field. requireText goes through
 * optionalText, so an absent key and a null value both count as missing.
 */
#include "core/util.h"

#include <sodium.h>

#include <chrono>
#include <ctime>

namespace svc {

// system_clock gives Unix-epoch milliseconds, the same scale as the expiry times stored for
// sessions.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::tm utcTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    return tm;
}

std::string isoUtc(std::int64_t ms) {
    // Example: 1700000000123 ms splits into 1700000000 seconds for the calendar fields and 123 for
    // the millisecond part.
    const std::tm tm = utcTime(static_cast<std::time_t>(ms / 1000));
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return buf;
}

json isoOrNull(const std::optional<std::int64_t> &ms) {
    if (!ms)
        return nullptr;
    return isoUtc(*ms);
}

std::string toHex(const unsigned char *data, size_t len) {
    // sodium_bin2hex writes a terminating NUL, so the buffer needs one extra byte, which resize
    // then drops.
    std::string out(len * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, len);
    out.resize(len * 2);
    return out;
}

std::string newId() {
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    // Sets the version nibble to 4 and the top variant bits to 10, the UUID v4 layout; the 32 hex
    // digits are then split 8-4-4-4-12.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    const std::string h = toHex(b, sizeof b);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
           "-" + h.substr(20);
}

// Only 64 lowercase hex digits pass; uppercase digits are rejected.
bool isHexDigest(const std::string &s) {
    if (s.size() != 64)
        return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Example: the input 50%_a becomes %50\%\_a%.
std::string likePattern(const std::string &text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '%';
    return out;
}

json parseObjectBody(const std::string &body) {
    if (body.empty())
        throw ApiError(400, "Data permintaan kosong, kirimkan objek JSON");
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded())
        throw ApiError(400, "Data permintaan bukan JSON yang valid");
    if (!j.is_object())
        throw ApiError(400, "Data permintaan harus berupa objek JSON");
    return j;
}

std::string requireText(const json &obj, const char *key, size_t maxLen) {
    auto v = optionalText(obj, key, maxLen);
    if (!v)
        throw ApiError(400, std::string("Kolom ") + key + " wajib diisi");
    return *v;
}

// maxLen counts bytes of the UTF-8 text, not characters.
std::optional<std::string> optionalText(const json &obj, const char *key, size_t maxLen) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw ApiError(400, std::string("Kolom ") + key + " harus berupa teks");
    std::string s = it->get<std::string>();
    if (s.size() > maxLen)
        throw ApiError(400, std::string("Kolom ") + key + " terlalu panjang");
    return s;
}

// Both bounds are inclusive. A number written with a fraction, such as 3.5 or 3.0, is rejected as
// not an integer.
std::int64_t requireInt(const json &obj, const char *key, std::int64_t min, std::int64_t max) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        throw ApiError(400, std::string("Kolom ") + key + " wajib diisi");
    if (!it->is_number_integer())
        throw ApiError(400, std::string("Kolom ") + key + " harus berupa bilangan bulat");
    const auto v = it->get<std::int64_t>();
    if (v < min || v > max)
        throw ApiError(400, std::string("Kolom ") + key + " di luar batas yang diizinkan");
    return v;
}

} // namespace svc
