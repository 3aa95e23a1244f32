/*
 * Copies a DriverResult into per-column buffers while it fetches, and all fetching happens in the
 * constructor. For each row it appends a null bit and then one of three things: a packed value, a
 * blank-padded slot or a text span with its end offset. The getters read those buffers by column
 * and row, and text comes back as byte views that live as long as the table.
 */
#include "platform/db/ResultTable.h"

#include "platform/rtl/Exceptions.h"

#include <cstring>
#include <limits>

namespace platform::db {
namespace {
bool isFixedWidth(ColumnKind kind)
{
    return kind != ColumnKind::Text && kind != ColumnKind::TextBlob && kind != ColumnKind::BinaryBlob;
}

// Bytes per row in `values`; 0 for the variable kinds, which never use it. Integer and Numeric
// keep a byteLength of 2 or 4, and any other length widens to 8.
int widthOf(const ColumnDescription& d)
{
    switch (d.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Numeric:
        return d.byteLength == 2 || d.byteLength == 4 ? d.byteLength : 8;
    case ColumnKind::Float:
        return d.byteLength == 4 ? 4 : 8;
    case ColumnKind::Date:
    case ColumnKind::Time:
        return 4;
    case ColumnKind::Timestamp:
        return 8;
    case ColumnKind::Boolean:
        return 1;
    case ColumnKind::FixedText:
        return d.byteLength;
    default:
        return 0;
    }
}

template <typename T> void put(ByteBuffer& values, T value)
{
    values.append(&value, sizeof value);
}

template <typename T> T get(const ByteBuffer& values, std::size_t at)
{
    T value;
    std::memcpy(&value, values.data() + at, sizeof value);
    return value;
}
} // namespace

ResultTable::ResultTable(DriverResult& result)
{
    for (const ColumnDescription& description : result.columns()) {
        Column column;
        column.description = description;
        column.width = widthOf(description);
        columns_.push_back(std::move(column));
    }
    // A name used twice answers with its first column.
    for (int i = int(columns_.size()) - 1; i >= 0; --i)
        byName_.insert(columns_[i].description.name.toUpper(), i);

    // The count is checked before each row so rows_ never passes the largest int that row indexes
    // use.
    while (result.fetchNext()) {
        if (rows_ == std::numeric_limits<int>::max())
            throw EDatabaseError(QStringLiteral("The query returned more rows than a dataset holds"));
        // Null bits go eight rows to a byte. Rows 0 to 7 share byte 0, row 9 is bit 1 of byte 1,
        // and so each column gets a zeroed byte when rows_ reaches 0, 8, 16 and so on, before
        // append sets its bit.
        const bool newNullByte = rows_ % 8 == 0;
        for (int i = 0; i < int(columns_.size()); ++i) {
            if (newNullByte)
                *columns_[i].nulls.grow(1) = 0;
            append(columns_[i], result, i);
        }
        ++rows_;
    }
    for (Column& column : columns_) {
        column.values.trim();
        column.text.trim();
        column.textEnds.trim();
        column.nulls.trim();
    }
}

// Needs rows_ to name the row being added and its null byte to exist already. Every kind appends
// something even for a null, so each column keeps one entry per row and offsets stay row * width.
void ResultTable::append(Column& column, DriverResult& result, int index)
{
    const bool null = result.isNull(index);
    if (null)
        column.nulls.data()[rows_ / 8] |= char(1 << (rows_ % 8));
    const ColumnKind kind = column.description.kind;
    // A null adds no bytes but still records an end equal to the previous one, so it reads as an
    // empty span. For example, "AB", null, "C" leaves text "ABC" and ends 2, 2, 3.
    if (!isFixedWidth(kind)) {
        if (!null) {
            const std::string_view bytes = result.textValue(index);
            // Ends are 32-bit, so a column's total text is capped at the largest uint32.
            if (column.text.size() + bytes.size() > std::numeric_limits<std::uint32_t>::max())
                throw EDatabaseError(
                    QStringLiteral("The query returned more text in column %1 than a dataset holds")
                        .arg(column.description.name));
            column.text.append(bytes.data(), bytes.size());
        }
        put<std::uint32_t>(column.textEnds, std::uint32_t(column.text.size()));
        return;
    }
    if (kind == ColumnKind::FixedText) {
        // Blank-filling first pads a shorter value with spaces, cuts a longer one at the width and
        // leaves a null all blanks.
        char* slot = column.values.grow(column.width);
        std::memset(slot, ' ', column.width);
        if (!null) {
            const std::string_view bytes = result.textValue(index);
            std::memcpy(slot, bytes.data(), std::min<std::size_t>(bytes.size(), column.width));
        }
        return;
    }
    if (kind == ColumnKind::Float) {
        const double value = null ? 0.0 : result.floatValue(index);
        if (column.width == 4)
            put<float>(column.values, float(value));
        else
            put<double>(column.values, value);
        return;
    }
    // Integer, Numeric, Date, Time, Timestamp and Boolean land here and are narrowed to the column
    // width by a plain cast, so a 2-byte column keeps only the low 16 bits.
    const std::int64_t value = null ? 0 : result.integerValue(index);
    switch (column.width) {
    case 1:
        put<std::int8_t>(column.values, std::int8_t(value));
        break;
    case 2:
        put<std::int16_t>(column.values, std::int16_t(value));
        break;
    case 4:
        put<std::int32_t>(column.values, std::int32_t(value));
        break;
    default:
        put<std::int64_t>(column.values, value);
        break;
    }
}

int ResultTable::columnIndex(const QString& name) const
{
    // Programs mostly ask in the database's own upper case, which needs no copy of the name.
    const auto exact = byName_.constFind(name);
    if (exact != byName_.constEnd())
        return exact.value();
    return byName_.value(name.toUpper(), -1);
}

bool ResultTable::isNull(int column, int row) const
{
    // A row outside 0 to rows_ - 1 counts as null; the column index is not checked.
    return row < 0 || row >= rows_ || (columns_[column].nulls.data()[row / 8] >> (row % 8)) & 1;
}

std::int64_t ResultTable::integer(int column, int row) const
{
    const Column& c = columns_[column];
    // Values sit at row * width with no range check, so callers must pass an existing row of an
    // integer-stored column.
    const std::size_t at = std::size_t(row) * c.width;
    switch (c.width) {
    case 1:
        return get<std::int8_t>(c.values, at);
    case 2:
        return get<std::int16_t>(c.values, at);
    case 4:
        return get<std::int32_t>(c.values, at);
    default:
        return get<std::int64_t>(c.values, at);
    }
}

double ResultTable::floating(int column, int row) const
{
    const Column& c = columns_[column];
    const std::size_t at = std::size_t(row) * c.width;
    return c.width == 4 ? double(get<float>(c.values, at)) : get<double>(c.values, at);
}

std::string_view ResultTable::bytes(int column, int row) const
{
    const Column& c = columns_[column];
    if (c.description.kind == ColumnKind::FixedText)
        return {c.values.data() + std::size_t(row) * c.width, std::size_t(c.width)};
    // Row 0 starts at 0 and any other row at the previous row's end. With ends 2, 2, 3, row 2
    // spans 2 to 3 and row 1 is empty.
    const std::uint32_t begin = row == 0 ? 0 : get<std::uint32_t>(c.textEnds, std::size_t(row - 1) * 4);
    const std::uint32_t end = get<std::uint32_t>(c.textEnds, std::size_t(row) * 4);
    return {c.text.data() + begin, end - begin};
}

std::size_t ResultTable::dataSize() const
{
    std::size_t size = 0;
    for (const Column& c : columns_)
        size += c.values.capacity() + c.text.capacity() + c.textEnds.capacity() + c.nulls.capacity();
    return size;
}

} // namespace platform::db
