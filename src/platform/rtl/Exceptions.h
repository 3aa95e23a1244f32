#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// Base of every error the program raises on purpose. The message is what the default error
// box shows, so it must be something the user can act on.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A text that does not convert to the number or date asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created, opened, written, closed or deleted.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// An INI file that cannot be written ("Unable to write to <path>").
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// Anything the database or its driver refused; the message is the client's own text.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Ends the current event handler without a box.
class EAbort : public Exception {
public:
    EAbort();
};

// The text an exception carries, for any exception type.
QString exceptionMessage(const std::exception& error);

} // namespace platform
