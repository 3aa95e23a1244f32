#pragma once

#include <cstddef>

namespace platform::db {

// A growing block of bytes: small blocks on malloc/realloc, large ones on a mapping of their own
// that grows and shrinks with mremap, which moves no data and leaves the unused tail unbacked, so a
// column of fetched rows never holds twice its size, not even while it grows or when it is trimmed
// at the end, whichever thread fetched it.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Room for `count` more bytes at the end; returns where they go (size grows by count).
    char* grow(std::size_t count);
    void append(const void* bytes, std::size_t count);
    // Gives the unused room back.
    void trim();

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

private:
    void reserve(std::size_t capacity);
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace platform::db
