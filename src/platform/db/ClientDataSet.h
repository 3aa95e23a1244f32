#pragma once

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>
#include <memory>

namespace platform::db {

class SqlConnection;
class QueryWait;
class ResultTable; // the fetched rows, column by column (implementation detail)

// One column of a ClientDataSet. A field taken from the dataset reads the row that is current when
// a value is read, so a loop can take its fields once and read them on every row; it stays valid
// until the dataset is closed.
class Field {
public:
    // The column at one fixed row.
    Field(const ResultTable* table, int column, int row) : table_(table), column_(column), row_(row) {}
    // The column at whatever row `currentRow` holds.
    Field(const ResultTable* table, int column, const int* currentRow)
        : table_(table), column_(column), currentRow_(currentRow)
    {
    }
    QString fieldName() const;
    bool isNull() const;
    // Text as the platform shows it: a null gives the empty text, integers in plain decimal,
    // CHAR keeps its blanks, NUMERIC with its scale and "." replaced by the process's decimal
    // separator, dates in the process-wide short date format.
    QString asString() const;
    // A DATE/TIMESTAMP column as it is; a text is converted with the short date format
    // (EConvertError when it is no valid date); a null gives an invalid date.
    QDate asDate() const;
    platform::Currency asCurrency() const;
    double asFloat() const;
    qint64 asInteger() const;

private:
    int row() const { return currentRow_ ? *currentRow_ : row_; }

    const ResultTable* table_;
    int column_;
    int row_ = 0;
    const int* currentRow_ = nullptr;
};

// A client dataset: a replaceable command text run through a connection, all rows fetched into
// memory on open, a current row, fields by name (regardless of case), and an optional index
// on field names for exact key search.
class ClientDataSet {
public:
    explicit ClientDataSet(SqlConnection* connection = nullptr);
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    void setConnection(SqlConnection* connection) { connection_ = connection; }
    SqlConnection* connection() const { return connection_; }

    QString commandText;
    QString name; // the component's name, which starts the dataset's error messages

    // Opens the connection when closed (in this thread), then runs commandText and fetches every
    // row; the plain open does it all in this thread, the other one hands the query and the fetch
    // to `wait`.
    void open();
    void open(QueryWait& wait);
    void close();
    bool active() const;

    int recordCount() const;
    void first();
    void next();
    bool eof() const;
    int recNo() const; // 1-based current row, 0 when there is none

    // The field that follows the current row. EDatabaseError "<name>: Field '<NAME>' not found"
    // style message naming the column.
    Field fieldByName(const QString& name) const;
    bool hasField(const QString& name) const;

    // "BALCO" or "A;B": the rows are indexed on these fields (their text) for findKey.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexFieldNames_; }
    // Exact key search over the index; moves to the first row (in fetch order) whose key equals
    // the values and returns true, or leaves the current row and returns false.
    bool findKey(const QStringList& values);

    // Bytes held for the fetched rows (for the benchmark's memory figures).
    std::size_t dataSize() const;

private:
    SqlConnection* connection_;
    std::unique_ptr<ResultTable> table_;
    int row_ = 0;
    bool eof_ = true;
    QString indexFieldNames_;
    struct Index;
    void buildIndex();
    std::unique_ptr<Index> index_;
};

} // namespace platform::db
