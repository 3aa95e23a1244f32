#include "platform/db/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace platform::db {

namespace {
// From this size on a block is mapped on its own: it grows and shrinks with mremap, which moves
// no data and leaves the unused tail unbacked, and it goes back to the system when freed. The
// allocator would do the same for large blocks, but only in some cases: after a large block is
// freed it serves the next ones from its heaps, and a worker thread gets heaps of its own, so the
// fetched rows of a query opened on a worker would stay on top of the caller's.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

std::size_t pageRounded(std::size_t size)
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

void release(char* data, std::size_t capacity)
{
    if (!data)
        return;
    if (capacity >= kMappedFrom)
        munmap(data, capacity);
    else
        std::free(data);
}
} // namespace

ByteBuffer::~ByteBuffer()
{
    release(data_, capacity_);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other) {
        release(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void ByteBuffer::reserve(std::size_t capacity)
{
    void* moved = nullptr;
    if (capacity < kMappedFrom && capacity_ < kMappedFrom) {
        moved = std::realloc(data_, capacity);
        if (!moved)
            throw std::bad_alloc();
    } else if (capacity >= kMappedFrom && capacity_ >= kMappedFrom) {
        capacity = pageRounded(capacity);
        moved = mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
    } else {
        // Between the allocator and a mapping of its own: the bytes move once.
        if (capacity >= kMappedFrom) {
            capacity = pageRounded(capacity);
            moved = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (moved == MAP_FAILED)
                throw std::bad_alloc();
        } else {
            moved = std::malloc(capacity);
            if (!moved)
                throw std::bad_alloc();
        }
        if (data_) // an empty buffer has no block yet, and memcpy takes no null source
            std::memcpy(moved, data_, size_ < capacity ? size_ : capacity);
        release(data_, capacity_);
    }
    data_ = static_cast<char*>(moved);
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
        release(data_, capacity_);
        data_ = nullptr;
        capacity_ = 0;
    } else if (size_ < capacity_) {
        reserve(size_);
    }
}

} // namespace platform::db
