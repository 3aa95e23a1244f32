/*
 * Runs one query through the Firebird client. The constructor starts a read-only transaction,
 * prepares the SQL, turns the output metadata into column descriptions plus buffer offsets, and
 * opens a cursor. Each fetchNext overwrites one shared message buffer, and the getters decode a
 * column straight from it. Values must therefore be read before the next fetch.
 */
#include "FbResult.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace dbxfb {
namespace {
using platform::db::ColumnKind;

// The Firebird day number counts from 1858-11-17, which is Julian day 2400001.
constexpr std::int64_t kJulianDayOfFirebirdDayZero = 2400001;

template <typename T> T load(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::vector<unsigned char> readOnlyTransactionParameters()
{
    // Read committed with record versions, read only and nowait: a read sees the latest committed
    // version, and a lock conflict raises an error instead of waiting.
    return {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_read, isc_tpb_nowait};
}

ColumnKind kindOf(unsigned type, int subType, int scale, const QString& name)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A negative scale marks a fixed-point value held as a scaled integer, e.g. stored 1234
        // with scale -2 for 12.34.
        return scale < 0 ? ColumnKind::Numeric : ColumnKind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnKind::Float;
    case SQL_TYPE_DATE:
        return ColumnKind::Date;
    case SQL_TYPE_TIME:
        return ColumnKind::Time;
    case SQL_TIMESTAMP:
        return ColumnKind::Timestamp;
    case SQL_BOOLEAN:
        return ColumnKind::Boolean;
    case SQL_TEXT:
        return ColumnKind::FixedText;
    case SQL_VARYING:
    // An untyped NULL column reads as text, and isNull reports every row of it as null.
    case SQL_NULL:
        return ColumnKind::Text;
    case SQL_BLOB:
        return subType == isc_blob_text ? ColumnKind::TextBlob : ColumnKind::BinaryBlob;
    default:
        throw platform::EDatabaseError(
            QStringLiteral("Column %1 has a data type (%2) this driver does not read").arg(name).arg(type));
    }
}
} // namespace

FbResult::FbResult(std::shared_ptr<Attachment> attachment, const QByteArray& sql)
    : attachment_(std::move(attachment)), library_(*attachment_->library()),
      status_(library_.master(), library_.util())
{
    // Transaction, statement, metadata and cursor are built in this order because each call needs
    // the one before it. Each client call is followed by check, which raises at the first failure.
    const auto tpb = readOnlyTransactionParameters();
    auto* att = attachment_->get();
    auto* st = status_.get();
    transaction_ =
        std::make_unique<Transaction>(library_, att->startTransaction(st, unsigned(tpb.size()), tpb.data()));
    status_.check();
    // The 3 is the SQL dialect passed to prepare, and the output metadata is fetched with the
    // prepare.
    statement_ = std::make_unique<Statement>(
        library_, att->prepare(st, transaction_->get(), unsigned(sql.size()), sql.constData(), 3,
                               Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    status_.check();
    metadata_.reset(statement_->get()->getOutputMetadata(st));
    status_.check();
    describeColumns();
    // A statement with no output columns has nothing to fetch, so it is refused before a cursor is
    // opened.
    if (columns_.empty())
        throw platform::EDatabaseError(QStringLiteral("Cursor not returned from Query"));
    // No input metadata or buffer is passed, so the SQL runs without parameters.
    cursor_ =
        std::make_unique<Cursor>(library_, statement_->get()->openCursor(st, transaction_->get(), nullptr,
                                                                         nullptr, metadata_.get(), 0));
    status_.check();
}

void FbResult::describeColumns()
{
    auto* st = status_.get();
    auto* meta = metadata_.get();
    const unsigned count = meta->getCount(st);
    status_.check();
    const unsigned length = meta->getMessageLength(st);
    status_.check();
    // One zeroed buffer of the message length holds a whole row: every value and every null
    // indicator.
    buffer_.assign(length, 0);
    for (unsigned i = 0; i < count; ++i) {
        platform::db::ColumnDescription column;
        // Names come in the connection's character set, as the text values do.
        column.name = platform::decodeCp1252(QByteArray(meta->getAlias(st, i)));
        const unsigned type = meta->getType(st, i);
        const int subType = meta->getSubType(st, i);
        column.scale = meta->getScale(st, i);
        column.byteLength = int(meta->getLength(st, i));
        // Keeps the raw type and the positions of the value and its null indicator, which the
        // getters need on every row.
        Layout layout{type, meta->getOffset(st, i), meta->getNullOffset(st, i)};
        status_.check();
        column.kind = kindOf(type, subType, column.scale, column.name);
        if (column.kind != platform::db::ColumnKind::Numeric)
            column.scale = 0;
        columns_.push_back(column);
        layout_.push_back(layout);
    }
    blobText_.resize(count);
}

bool FbResult::fetchNext()
{
    // True only when a row was fetched; the end of the cursor gives false, and errors raise from
    // check first.
    const int result = cursor_->get()->fetchNext(status_.get(), buffer_.data());
    status_.check();
    return result == Firebird::IStatus::RESULT_OK;
}

bool FbResult::isNull(int column) const
{
    // The null indicator is a short at nullOffset, nonzero for null.
    return layout_[column].type == SQL_NULL ||
           load<ISC_SHORT>(buffer_.data() + layout_[column].nullOffset) != 0;
}

std::int64_t FbResult::integerValue(int column) const
{
    const unsigned char* p = at(column);
    switch (layout_[column].type) {
    case SQL_SHORT:
        return load<ISC_SHORT>(p);
    case SQL_LONG:
        return load<ISC_LONG>(p);
    case SQL_INT64:
        return load<ISC_INT64>(p);
    case SQL_BOOLEAN:
        return load<FB_BOOLEAN>(p) ? 1 : 0;
    case SQL_TYPE_DATE:
        // Dates become Julian day numbers, so Firebird day 0 gives 2400001.
        return load<ISC_DATE>(p) + kJulianDayOfFirebirdDayZero;
    case SQL_TYPE_TIME:
        return load<ISC_TIME>(p);
    case SQL_TIMESTAMP: {
        const auto stamp = load<ISC_TIMESTAMP>(p);
        // Combines the Julian day, scaled by kTicksPerDay, with the stored time of day.
        return (stamp.timestamp_date + kJulianDayOfFirebirdDayZero) * platform::db::kTicksPerDay +
               stamp.timestamp_time;
    }
    default:
        return 0;
    }
}

double FbResult::floatValue(int column) const
{
    const unsigned char* p = at(column);
    switch (layout_[column].type) {
    case SQL_FLOAT:
        return load<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    default:
        return 0;
    }
}

std::string_view FbResult::textValue(int column)
{
    const unsigned char* p = at(column);
    switch (layout_[column].type) {
    case SQL_TEXT:
        return {reinterpret_cast<const char*>(p), std::size_t(columns_[column].byteLength)};
    case SQL_VARYING:
        // The declared length excludes the two-byte length prefix.
        return {reinterpret_cast<const char*>(p) + sizeof(ISC_USHORT), load<ISC_USHORT>(p)};
    case SQL_BLOB:
        return readBlob(column);
    default:
        return {};
    }
}

std::string_view FbResult::readBlob(int column)
{
    std::string& text = blobText_[column];
    // Cleared and refilled on each call, so a view from an earlier row of this column is stale
    // after the next read.
    text.clear();
    auto id = load<ISC_QUAD>(at(column));
    auto* st = status_.get();
    Blob blob(library_, attachment_->get()->openBlob(st, transaction_->get(), &id, 0, nullptr));
    status_.check();
    // The chunk buffer is allocated once per result and reused for every blob.
    if (chunk_.empty())
        chunk_.resize(32768);
    for (;;) {
        unsigned got = 0;
        const int result = blob.get()->getSegment(st, unsigned(chunk_.size()), chunk_.data(), &got);
        if (result == Firebird::IStatus::RESULT_NO_DATA)
            break;
        // RESULT_SEGMENT means the chunk held only part of a segment, so the loop goes on. Any
        // other result raises the client's error through check, or this message if check passes.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) {
            status_.check();
            throw platform::EDatabaseError(
                QStringLiteral("Unable to read the text of column %1").arg(columns_[column].name));
        }
        text.append(chunk_.data(), got);
    }
    return text;
}

} // namespace dbxfb
