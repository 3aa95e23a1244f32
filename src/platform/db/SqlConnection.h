#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::db {

class DriverConnection; // the open connection inside the driver library (see DriverApi.h)

// An SQL connection as the program configures it: fixed names, a list of name=value parameters
// (names matched regardless of case) and a before-connect event that runs on every passage from
// closed to open, before anything is opened.
class SqlConnection {
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QString connectionName;
    QString driverName;
    QString getDriverFunc; // the driver library's entry function, "getSQLDriverINTERBASE"
    QString libraryName;   // the driver library: a bare name is looked for beside the executable
    QString vendorLib;     // the client library the driver opens ("fbclient.dll" means the platform's own)
    bool loginPrompt = false;
    std::function<void()> beforeConnect;

    // The parameter list, one "name=value" per entry, in order.
    QStringList& params() { return params_; }
    const QStringList& params() const { return params_; }
    // The value of a parameter (empty when absent); setting replaces the line whose name matches
    // regardless of case, or appends one.
    QString param(const QString& name) const;
    void setParam(const QString& name, const QString& value);

    // Opens the connection (running beforeConnect first when closed); raises EDatabaseError with the
    // client's own text when it fails.
    void open();
    void close();
    bool connected() const;

    // The open connection, opening it first when needed.
    DriverConnection& driverConnection();

private:
    QStringList params_;
    std::unique_ptr<DriverConnection> connection_;
    std::shared_ptr<void> library_; // keeps the driver library loaded while the connection lives
};

} // namespace platform::db
