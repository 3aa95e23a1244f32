#include "Status.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"

#include <QStringDecoder>
#include <vector>

namespace dbxfb {
namespace {
// The client's texts mix two character sets: file names and the system's own messages come in
// the system's (UTF-8), values and names from the database in the connection's (Windows-1252).
// A Windows-1252 text with accents is hardly ever valid UTF-8, so the first that fits is taken.
QString decodeClientText(const char* bytes, qsizetype size)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes, size));
    return utf8.hasError() ? platform::decodeCp1252(bytes, size) : text;
}
} // namespace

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
            return decodeClientText(buffer.data(), qsizetype(length));
        buffer.resize(buffer.size() * 2);
    }
}

void Status::check()
{
    if (failed())
        throw platform::EDatabaseError(text());
}

} // namespace dbxfb
