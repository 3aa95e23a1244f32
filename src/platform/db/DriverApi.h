#pragma once

// The narrow interface between the program and its driver library (libdbxfb.so). Both sides are
// built by the same compiler from this header; the library hands out the driver through its
// entry function and everything else through the driver's objects.

#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::db {

// How a column's values arrive. Integer-like kinds come through integerValue(), the floating
// kinds through floatValue(), the text kinds as Windows-1252 bytes through textValue().
enum class ColumnKind {
    Integer,   // SMALLINT, INTEGER, BIGINT (scale 0)
    Numeric,   // NUMERIC/DECIMAL: integerValue() is the scaled integer, value = raw * 10^scale
    Float,     // FLOAT, DOUBLE PRECISION
    Date,      // integerValue() is the Julian day (QDate::fromJulianDay)
    Time,      // integerValue() is the time of day in ten-thousandths of a second
    Timestamp, // integerValue() is Julian day * kTicksPerDay + time of day in ten-thousandths
    Boolean,   // integerValue() is 0 or 1
    FixedText, // CHAR(n): always byteLength bytes, blank-padded as stored
    Text,      // VARCHAR
    TextBlob,  // BLOB SUB_TYPE TEXT (also what SUBSTRING of such a BLOB gives)
    BinaryBlob // any other BLOB: its bytes
};

constexpr std::int64_t kTicksPerDay = 864'000'000; // ten-thousandths of a second in a day

struct ColumnDescription {
    QString name; // the alias the query gives the column
    ColumnKind kind = ColumnKind::Integer;
    int scale = 0;      // <= 0; only Numeric has a non-zero scale
    int byteLength = 0; // declared size in bytes (text kinds), size of the value otherwise
};

// The rows of one executed query, read forward once. Values are those of the row the last
// fetchNext() returned; textValue() stays valid until the next call on the result.
class DriverResult {
public:
    virtual ~DriverResult() = default;
    virtual const std::vector<ColumnDescription>& columns() const = 0;
    virtual bool fetchNext() = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integerValue(int column) const = 0;
    virtual double floatValue(int column) const = 0;
    virtual std::string_view textValue(int column) = 0;
};

// An open attachment to one database.
class DriverConnection {
public:
    virtual ~DriverConnection() = default;
    // Runs a query in a read-committed, read-only transaction of its own, which ends with the
    // result. The text goes to the server in Windows-1252.
    virtual std::unique_ptr<DriverResult> execute(const QString& sql) = 0;
    // Asks the database to stop what this connection is running now: the running call then fails
    // with the client's "operation was cancelled" error. The one call that may be made from
    // another thread while a query of this connection runs; raises nothing.
    virtual void cancel() noexcept = 0;
};

struct ConnectParameters {
    QString clientLibrary; // "fbclient.dll" (any case) means the platform's own client library
    QString database;      // a file path, or "host:path" / "host/port:path" for a server
    bool embedded = true;  // open the file in-process; false: go to the server the name gives
    QString userName;
    QString password;
    QString roleName;
    QString characterSet = QStringLiteral("WIN1252");
    int sqlDialect = 3;
};

class Driver {
public:
    virtual ~Driver() = default;
    // Raises platform::EDatabaseError with the client's own text when the attachment fails.
    virtual std::unique_ptr<DriverConnection> connect(const ConnectParameters& parameters) = 0;
};

// The driver library's entry function (named by SqlConnection::getDriverFunc).
using GetDriverFunction = Driver* (*)();

} // namespace platform::db
