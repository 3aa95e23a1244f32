#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::db {

class ResultTable;

// The rows of one text column by their text, for exact search: the first row (in fetch order) of
// each text. The table holds a hash and a row per slot and compares a candidate with the row's own
// Windows-1252 bytes, so a search touches the table once and the matching row's text once, and
// costs no allocation.
class TextKeyIndex {
public:
    TextKeyIndex(const ResultTable& table, int column);

    // The first row whose text (as the field shows it: a null is the empty text) equals `key`, or
    // -1 when none does.
    int find(const QString& key);

private:
    struct Slot {
        std::uint32_t check; // the hash's high half
        std::int32_t row;    // -1 for an empty slot
    };
    std::string_view bytesOf(int row) const;
    // The slot of `bytes`: the one holding its first row, or the empty one where it would go.
    std::size_t slotOf(std::string_view bytes, std::uint64_t hash) const;

    const ResultTable& table_;
    int column_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    QByteArray encoded_; // the key searched for, in the column's code page
};

} // namespace platform::db
