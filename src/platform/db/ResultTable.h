#pragma once

#include "platform/db/ByteBuffer.h"
#include "platform/db/DriverApi.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::db {

// The fetched rows of one query, stored column by column so that memory stays close to the
// size of the data: numbers and dates as packed values of their own width, CHAR columns as one
// block of fixed-size slots, other text as one byte buffer with an end offset per row, and a
// null bit per row. Text stays in the database's Windows-1252 bytes (half the size of UTF-16)
// and is decoded only when a field is read.
class ResultTable {
public:
    struct Column {
        ColumnDescription description;
        int width = 0;       // bytes per row in `values`
        ByteBuffer values;   // fixed-width kinds
        ByteBuffer text;     // variable text: every row's bytes, one after another
        ByteBuffer textEnds; // std::uint32_t per row: the end of its bytes in `text`
        ByteBuffer nulls;    // one bit per row
    };

    // Fetches every row of the result.
    explicit ResultTable(DriverResult& result);

    int rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }
    const ColumnDescription& column(int column) const { return columns_[column].description; }
    // -1 when no column has that name (compared regardless of case).
    int columnIndex(const QString& name) const;

    bool isNull(int column, int row) const;
    std::int64_t integer(int column, int row) const;
    double floating(int column, int row) const;
    std::string_view bytes(int column, int row) const;

    std::size_t dataSize() const;

private:
    void append(Column& column, DriverResult& result, int index);

    std::vector<Column> columns_;
    QHash<QString, int> byName_;
    int rows_ = 0;
};

} // namespace platform::db
