#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

// A file deletion that whoever waits for it can give up on: the call runs in a thread of its own,
// so a file system that stops answering (a network share gone silent) holds up only that thread,
// which the end of the process takes with it.
class BackgroundDeletion {
public:
    // Starts deleting `hostPath`; with `onlyWhileNaming`, only while the name is still that file
    // (see deleteIfStillNamed).
    explicit BackgroundDeletion(std::string hostPath,
                                std::optional<struct stat> onlyWhileNaming = std::nullopt);

    // 0 when the file was deleted by `deadline` (or was gone already), the system's error number
    // when it could not be, nothing when the deletion had not returned by then.
    std::optional<int> resultBy(std::chrono::steady_clock::time_point deadline) const;

private:
    struct Progress;
    std::shared_ptr<Progress> progress_; // shared with the thread, which may outlive this object
};

} // namespace platform
