#pragma once

#include "Handles.h"
#include "Status.h"
#include "platform/db/DriverApi.h"

#include <string>
#include <vector>

namespace dbxfb {

// The rows of one query: its own read-only transaction, the prepared statement and the open
// cursor, with one message buffer that every fetch overwrites.
class FbResult final : public platform::db::DriverResult {
public:
    FbResult(std::shared_ptr<Attachment> attachment, const QByteArray& sql);

    const std::vector<platform::db::ColumnDescription>& columns() const override { return columns_; }
    bool fetchNext() override;
    bool isNull(int column) const override;
    std::int64_t integerValue(int column) const override;
    double floatValue(int column) const override;
    std::string_view textValue(int column) override;

private:
    struct Layout {
        unsigned type;
        unsigned offset;
        unsigned nullOffset;
    };
    void describeColumns();
    const unsigned char* at(int column) const { return buffer_.data() + layout_[column].offset; }
    std::string_view readBlob(int column);

    std::shared_ptr<Attachment> attachment_;
    const ClientLibrary& library_;
    Status status_;
    std::unique_ptr<Transaction> transaction_;
    std::unique_ptr<Statement> statement_;
    MetadataPtr metadata_;
    std::unique_ptr<Cursor> cursor_;
    std::vector<unsigned char> buffer_;
    std::vector<Layout> layout_;
    std::vector<platform::db::ColumnDescription> columns_;
    std::vector<std::string> blobText_; // per column, reused from row to row
    std::vector<char> chunk_;
};

} // namespace dbxfb
