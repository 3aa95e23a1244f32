#include "platform/db/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace platform::db {

ByteBuffer::~ByteBuffer()
{
    std::free(data_);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void ByteBuffer::reserve(std::size_t capacity)
{
    void* grown = std::realloc(data_, capacity);
    if (!grown)
        throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
}

char* ByteBuffer::grow(std::size_t count)
{
    if (size_ + count > capacity_) {
        std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_ + capacity_ / 2;
        if (capacity < size_ + count)
            capacity = size_ + count;
        reserve(capacity);
    }
    char* at = data_ + size_;
    size_ += count;
    return at;
}

void ByteBuffer::append(const void* bytes, std::size_t count)
{
    if (count)
        std::memcpy(grow(count), bytes, count);
}

void ByteBuffer::trim()
{
    if (size_ == 0) {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
    } else if (size_ < capacity_) {
        reserve(size_);
    }
}

} // namespace platform::db
