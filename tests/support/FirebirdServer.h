#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

namespace testing_support {

// A private Firebird server for one test: /usr/sbin/firebird listening on 127.0.0.1 only, on a
// free port, with its own configuration, lock folder and security database (users KVTJORB8/wexu
// and SYSDBA/masterkey). It stops, by its process id, when the object goes.
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1/<port>", what the suite's settings call the server.
    QString address() const;
    // "127.0.0.1/<port>:<path>"
    QString connectionString(const QString& databasePath) const;
    // Stops the server now (the destructor then has nothing left to do).
    void stop();
    // A server that hangs: it keeps its connections and port but answers nothing until resumed
    // (SIGSTOP, SIGCONT). Stopping it resumes it first.
    void suspend();
    void resume();

private:
    void prepareRoot();
    bool start();

    QTemporaryDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace testing_support
