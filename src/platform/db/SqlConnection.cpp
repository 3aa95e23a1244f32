#include "platform/db/SqlConnection.h"

#include "platform/db/DatabaseName.h"
#include "platform/db/DriverCall.h"
#include "platform/db/DriverLibrary.h"
#include "platform/rtl/HostPath.h"

namespace platform::db {
namespace {
qsizetype findParam(const QStringList& params, const QString& name)
{
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString& line = params.at(i);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QStringView lineName = equals >= 0 ? QStringView(line).left(equals) : QStringView(line);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection()
{
    close();
}

QString SqlConnection::param(const QString& name) const
{
    const qsizetype i = findParam(params_, name);
    if (i < 0)
        return {};
    const QString& line = params_.at(i);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 ? line.mid(equals + 1) : QString();
}

void SqlConnection::setParam(const QString& name, const QString& value)
{
    const QString line = name + QLatin1Char('=') + value;
    const qsizetype i = findParam(params_, name);
    if (i >= 0)
        params_[i] = line;
    else
        params_.append(line);
}

void SqlConnection::open()
{
    if (connection_)
        return;
    if (beforeConnect)
        beforeConnect();

    ConnectParameters parameters;
    parameters.clientLibrary = vendorLib;
    parameters.database = param(QStringLiteral("Database"));
    parameters.embedded = !namesServer(parameters.database);
    // A file opened in-process is named as the suite's settings name it: Windows separators, and
    // any case of the file's name.
    if (parameters.embedded)
        parameters.database = hostFileName(parameters.database);
    parameters.userName = param(QStringLiteral("User_Name"));
    parameters.password = param(QStringLiteral("Password"));
    parameters.roleName = param(QStringLiteral("RoleName"));
    // The suite's databases are WIN1252; without a character set the client would hand over the
    // bytes of each column in its own set, so the suite's is the default.
    const QString charSet = param(QStringLiteral("ServerCharSet"));
    if (!charSet.isEmpty())
        parameters.characterSet = charSet;
    bool dialectOk = false;
    const int dialect = param(QStringLiteral("SQLDialect")).toInt(&dialectOk);
    if (dialectOk)
        parameters.sqlDialect = dialect;

    auto library = std::make_shared<DriverLibrary>(libraryName, getDriverFunc);
    auto connection = callDriver([&] { return library->driver().connect(parameters); });
    library_ = std::move(library);
    connection_ = std::move(connection);
}

void SqlConnection::close()
{
    // The connection's code lives in the library: it goes first.
    connection_.reset();
    library_.reset();
}

bool SqlConnection::connected() const
{
    return connection_ != nullptr;
}

DriverConnection& SqlConnection::driverConnection()
{
    open();
    return *connection_;
}

} // namespace platform::db
