#pragma once

#include <unistd.h>

namespace platform {

// A file descriptor closed when its owner goes; -1 owns nothing.
class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace platform
