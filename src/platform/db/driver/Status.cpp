#include "Status.h"

#include "platform/rtl/Exceptions.h"

#include <vector>

namespace dbxfb {

Status::Status(Firebird::IMaster* master, Firebird::IUtil* util) : wrapper_(master->getStatus()), util_(util)
{
}

Status::~Status()
{
    wrapper_.dispose();
}

bool Status::failed() const
{
    return (const_cast<Firebird::CheckStatusWrapper&>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

QString Status::text()
{
    // formatStatus cuts the text at the buffer's end without saying so: a text that fills the
    // buffer exactly may have been cut, so try again with more room.
    std::vector<char> buffer(1024);
    for (;;) {
        const unsigned length = util_->formatStatus(buffer.data(), unsigned(buffer.size()), &wrapper_);
        if (length < buffer.size())
            return QString::fromLocal8Bit(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

void Status::check()
{
    if (failed())
        throw platform::EDatabaseError(text());
}

} // namespace dbxfb
