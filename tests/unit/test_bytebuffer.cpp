// The byte block under the fetched columns: its bytes survive every growth and trim, below, across
// and above the size from which a block is mapped on its own.
#include "platform/db/ByteBuffer.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

using platform::db::ByteBuffer;

namespace {

// A pattern that changes with position (7 and 26 share no factor), so a byte moved or lost by a
// copy shows as a mismatch: i=0 gives 'A', i=1 'H', i=4 'C' (28 % 26 = 2).
char byteAt(std::size_t i)
{
    return char('A' + i * 7 % 26);
}

bool holds(const ByteBuffer& buffer, std::size_t size)
{
    // The capacity must cover the size as well as the bytes matching.
    if (buffer.size() != size || buffer.capacity() < size)
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (buffer.data()[i] != byteAt(i))
            return false;
    return true;
}

TEST(ByteBuffer, KeepsItsBytesWhileGrowingAndWhenTrimmed)
{
    constexpr std::size_t kMega = std::size_t(1) << 20;
    // Sizes just below, at and above 1 MiB, each built in pieces from 1 to 70000 bytes. The last
    // piece is shorter when the size is not a multiple.
    const std::size_t tamanhos[] = {1, 4096, kMega - 1, kMega, kMega + 1, 3 * kMega + 5};
    const std::size_t pedacos[] = {1, 13, 4096, 70000};
    for (const std::size_t tamanho : tamanhos)
        for (const std::size_t pedaco : pedacos) {
            SCOPED_TRACE(std::to_string(tamanho) + " in pieces of " + std::to_string(pedaco));
            ByteBuffer buffer;
            std::string bytes;
            for (std::size_t i = 0; i < tamanho; ++i)
                bytes += byteAt(i);
            for (std::size_t feito = 0; feito < tamanho; feito += pedaco)
                buffer.append(bytes.data() + feito, std::min(pedaco, tamanho - feito));
            ASSERT_TRUE(holds(buffer, tamanho));
            buffer.trim();
            ASSERT_TRUE(holds(buffer, tamanho));
            // Trimming must leave less than a page of slack: 4096 bytes must sit in under 8192.
            EXPECT_LT(buffer.capacity(), tamanho + 4096);

            ByteBuffer movido(std::move(buffer));
            EXPECT_TRUE(holds(movido, tamanho));
            // The moved-from buffer reports size 0.
            EXPECT_EQ(buffer.size(), 0u);
            // It grows again after the trim.
            *movido.grow(1) = byteAt(tamanho);
            EXPECT_TRUE(holds(movido, tamanho + 1));
        }
}

TEST(ByteBuffer, AnEmptyTrimmedBlockHoldsNothing)
{
    ByteBuffer buffer;
    buffer.trim();
    EXPECT_EQ(buffer.capacity(), 0u);
    // Asks for 2 MiB after a trim, then reassigning an empty buffer must drop it entirely: null
    // data and no capacity.
    buffer.grow(2 << 20);
    buffer = ByteBuffer();
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.capacity(), 0u);
}

} // namespace
