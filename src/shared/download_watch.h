#pragma once

#include "api/api_response.h"
#include "api/cancel_token.h"

#include <QtGlobal>

#include <chrono>
#include <memory>
#include <optional>

// How far one download to disk may go. The client's stall timer only notices a peer that sends
// nothing for a while; a peer that trickles a byte now and then, or sends without end, is
// stopped by these.
struct DownloadBounds {
    // Past this many bytes (announced or received) the transfer stops; 0 leaves it unbounded.
    qint64 maxBytes = 0;
    // The transfer stops when it has not ended this long after it started; 0 gives no deadline.
    std::chrono::milliseconds deadline{0};
};

// Covers (the cover cache and the collection's copies) are small pictures.
namespace CoverBounds {
inline constexpr qint64 kMaxBytes = 16LL * 1024 * 1024;
inline constexpr std::chrono::milliseconds kDeadline{60000};
[[nodiscard]] inline DownloadBounds standard() {
    return {kMaxBytes, kDeadline};
}
} // namespace CoverBounds

// Watches one download: hand token() and progress() to the client's download. The watch cancels
// the transfer once the announced length or the bytes received pass the bound, or once the
// deadline passes; stop() then says which (the response itself only says that the transfer did
// not complete). Cancelling `outer` cancels the transfer as well.
//
// The deadline runs from the watch's construction; make it right before the download starts and
// keep it until the download has ended.
class DownloadWatch {
public:
    enum class Stop { None, TooLarge, TooSlow };

    explicit DownloadWatch(DownloadBounds bounds, std::optional<CancelToken> outer = {});
    ~DownloadWatch();
    DownloadWatch(const DownloadWatch &) = delete;
    DownloadWatch &operator=(const DownloadWatch &) = delete;

    [[nodiscard]] CancelToken token() const;
    // Checks every report against the bound, then hands it to `inner` (when given).
    [[nodiscard]] ProgressCallback progress(ProgressCallback inner = {}) const;
    [[nodiscard]] Stop stop() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
