#include "platform/db/ClientDataSet.h"

#include "platform/db/DriverCall.h"
#include "platform/db/QueryWait.h"
#include "platform/db/ResultTable.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/TextKeyIndex.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <optional>

namespace platform::db {

// Key texts of the index fields, joined by a character no key text holds, to the first row
// (in fetch order) that has them.
struct ClientDataSet::Index {
    std::vector<int> columns;
    QHash<QString, int> firstRow;
    std::optional<TextKeyIndex> text; // instead of firstRow for a single text field
};

namespace {
const QChar kKeySeparator(0);
}

ClientDataSet::ClientDataSet(SqlConnection* connection) : connection_(connection) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::open()
{
    class InThisThread final : public QueryWait {
    public:
        void wait(const std::function<void()>& work, const std::function<void()>&) override { work(); }
    } inThisThread;
    open(inThisThread);
}

void ClientDataSet::open(QueryWait& wait)
{
    if (active())
        return;
    if (!connection_)
        throw EDatabaseError(QStringLiteral("%1Missing connection")
                                 .arg(name.isEmpty() ? QString() : name + QStringLiteral(": ")));
    DriverConnection& driver = connection_->driverConnection();
    const QString sql = commandText;
    std::unique_ptr<ResultTable> table;
    // Everything the query touches stays inside the work: the driver's result (transaction,
    // statement, cursor) is made and ended in the thread that runs it.
    wait.wait(
        [&] {
            table = callDriver([&] {
                const std::unique_ptr<DriverResult> result = driver.execute(sql);
                return std::make_unique<ResultTable>(*result);
            });
        },
        [&driver] { driver.cancel(); });
    table_ = std::move(table);
    index_.reset();
    first();
}

void ClientDataSet::close()
{
    table_.reset();
    index_.reset();
    row_ = 0;
    eof_ = true;
}

bool ClientDataSet::active() const
{
    return table_ != nullptr;
}

int ClientDataSet::recordCount() const
{
    return table_ ? table_->rowCount() : 0;
}

void ClientDataSet::first()
{
    row_ = 0;
    eof_ = recordCount() == 0;
}

void ClientDataSet::next()
{
    // Past the last row the dataset stays on it and only reports the end.
    if (row_ + 1 < recordCount())
        ++row_;
    else
        eof_ = true;
}

bool ClientDataSet::eof() const
{
    return eof_;
}

int ClientDataSet::recNo() const
{
    return recordCount() == 0 ? 0 : row_ + 1;
}

bool ClientDataSet::hasField(const QString& fieldName) const
{
    return table_ && table_->columnIndex(fieldName) >= 0;
}

Field ClientDataSet::fieldByName(const QString& fieldName) const
{
    const int column = table_ ? table_->columnIndex(fieldName) : -1;
    if (column < 0) {
        const QString message = QStringLiteral("Field '%1' not found").arg(fieldName);
        throw EDatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
    }
    return Field(table_.get(), column, &row_);
}

void ClientDataSet::setIndexFieldNames(const QString& names)
{
    indexFieldNames_ = names;
    index_.reset();
}

bool ClientDataSet::findKey(const QStringList& values)
{
    if (!table_)
        throw EDatabaseError((name.isEmpty() ? QString() : name + QStringLiteral(": ")) +
                             QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!index_)
        buildIndex();
    const std::size_t count = std::min<std::size_t>(values.size(), index_->columns.size());
    if (count == 0)
        return false;
    int found = -1;
    if (count == 1 && index_->text) {
        found = index_->text->find(values.front());
    } else if (count == 1 && index_->columns.size() == 1) {
        // A single key is its own joined text; looking it up as it is spares a copy per search.
        found = index_->firstRow.value(values.front(), -1);
    } else if (count == index_->columns.size()) {
        found = index_->firstRow.value(values.mid(0, qsizetype(count)).join(kKeySeparator), -1);
    } else {
        // Fewer values than index fields: the leading fields decide.
        for (int row = 0; row < table_->rowCount() && found < 0; ++row) {
            bool equal = true;
            for (std::size_t i = 0; i < count && equal; ++i)
                equal = Field(table_.get(), index_->columns[i], row).asString() == values.at(qsizetype(i));
            if (equal)
                found = row;
        }
    }
    if (found < 0)
        return false;
    row_ = found;
    eof_ = false;
    return true;
}

void ClientDataSet::buildIndex()
{
    auto index = std::make_unique<Index>();
    for (const QString& field : indexFieldNames_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        fieldByName(field.trimmed()); // names a missing field in the platform's message
        index->columns.push_back(table_->columnIndex(field.trimmed()));
    }
    if (index->columns.empty())
        throw EDatabaseError((name.isEmpty() ? QString() : name + QStringLiteral(": ")) +
                             QStringLiteral("No index currently active"));
    if (index->columns.size() == 1) {
        const ColumnKind kind = table_->column(index->columns.front()).kind;
        if (kind == ColumnKind::FixedText || kind == ColumnKind::Text || kind == ColumnKind::TextBlob) {
            index->text.emplace(*table_, index->columns.front());
            index_ = std::move(index);
            return;
        }
    }
    index->firstRow.reserve(table_->rowCount());
    // From the last row to the first, so that a key held twice ends on its first row.
    QString key;
    for (int row = table_->rowCount() - 1; row >= 0; --row) {
        key.clear();
        for (std::size_t i = 0; i < index->columns.size(); ++i) {
            if (i > 0)
                key += kKeySeparator;
            key += Field(table_.get(), index->columns[i], row).asString();
        }
        index->firstRow.insert(key, row);
    }
    index_ = std::move(index);
}

std::size_t ClientDataSet::dataSize() const
{
    return table_ ? table_->dataSize() : 0;
}

} // namespace platform::db
