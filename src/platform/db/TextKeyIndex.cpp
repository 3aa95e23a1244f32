#include "platform/db/TextKeyIndex.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/ResultTable.h"
#include "platform/rtl/Cp1252.h"

#include <cstring>

namespace platform::db {

namespace {
std::uint64_t hashOf(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char byte : bytes)
        hash = (hash ^ std::uint8_t(byte)) * 1099511628211ull;
    return hash;
}
} // namespace

TextKeyIndex::TextKeyIndex(const ResultTable& table, int column) : table_(table), column_(column)
{
    std::size_t size = 16;
    while (size < std::size_t(table.rowCount()) * 2)
        size *= 2;
    slots_.assign(size, Slot{0, -1});
    mask_ = size - 1;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::string_view bytes = bytesOf(row);
        const std::uint64_t hash = hashOf(bytes);
        Slot& slot = slots_[slotOf(bytes, hash)];
        if (slot.row < 0) // a text held twice keeps its first row
            slot = Slot{std::uint32_t(hash >> 32), row};
    }
}

std::string_view TextKeyIndex::bytesOf(int row) const
{
    // A null CHAR is stored as blanks but reads as the empty text.
    return table_.isNull(column_, row) ? std::string_view() : table_.bytes(column_, row);
}

std::size_t TextKeyIndex::slotOf(std::string_view bytes, std::uint64_t hash) const
{
    const std::uint32_t check = std::uint32_t(hash >> 32);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.row < 0 || (slot.check == check && bytesOf(slot.row) == bytes))
            return at;
    }
}

int TextKeyIndex::find(const QString& key)
{
    encoded_.resize(0);
    appendCp1252(encoded_, key);
    const std::string_view bytes(encoded_.constData(), std::size_t(encoded_.size()));
    const int row = slots_[slotOf(bytes, hashOf(bytes))].row;
    // A character the code page lacks was encoded as "?": only the text itself can tell.
    if (row >= 0 && encoded_.contains('?') && Field(&table_, column_, row).asString() != key)
        return -1;
    return row;
}

} // namespace platform::db
