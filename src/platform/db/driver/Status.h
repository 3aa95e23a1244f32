#pragma once

#include <firebird/Interface.h>

#include <QString>

namespace dbxfb {

// One status vector for a sequence of client calls; check() turns an error into
// platform::EDatabaseError carrying the client's own text.
class Status {
public:
    Status(Firebird::IMaster* master, Firebird::IUtil* util);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    void check();
    QString text();

private:
    Firebird::CheckStatusWrapper wrapper_;
    Firebird::IUtil* util_;
};

} // namespace dbxfb
