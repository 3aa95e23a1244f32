#pragma once

#include "platform/rtl/Exceptions.h"

#include <exception>

namespace platform::db {

// Runs a call into the driver library and raises its errors again as exceptions of our own.
// An exception object made inside the library refers to the library's code, so it must not
// outlive the library: the copy made here may, the original ends in this handler.
template <typename Call> auto callDriver(Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const platform::Exception& error) {
        throw EDatabaseError(error.message());
    } catch (const std::exception& error) {
        throw EDatabaseError(QString::fromUtf8(error.what()));
    }
}

} // namespace platform::db
