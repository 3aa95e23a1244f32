#include "FbConnection.h"

#include "FbResult.h"
#include "Status.h"
#include "platform/rtl/Cp1252.h"

namespace dbxfb {
namespace {
struct DisposeBuilder {
    void operator()(Firebird::IXpbBuilder* builder) const { builder->dispose(); }
};

std::shared_ptr<Attachment> attach(const std::shared_ptr<ClientLibrary>& library,
                                   const platform::db::ConnectParameters& p)
{
    Status status(library->master(), library->util());
    auto* st = status.get();
    std::unique_ptr<Firebird::IXpbBuilder, DisposeBuilder> dpb(
        library->util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    status.check();
    auto put = [&](unsigned char tag, const QString& value) {
        dpb->insertString(st, tag, value.toUtf8().constData());
        status.check();
    };
    put(isc_dpb_user_name, p.userName);
    put(isc_dpb_password, p.password);
    if (!p.roleName.isEmpty())
        put(isc_dpb_sql_role_name, p.roleName);
    put(isc_dpb_lc_ctype, p.characterSet);
    dpb->insertInt(st, isc_dpb_sql_dialect, p.sqlDialect);
    status.check();
    // Naming the provider keeps a file path from being taken for "host:path" and a server name
    // from being retried as a local file, so each failure carries the text that fits it.
    put(isc_dpb_config,
        p.embedded ? QStringLiteral("Providers = Engine12") : QStringLiteral("Providers = Remote"));

    Firebird::IProvider* provider = library->master()->getDispatcher();
    const QByteArray database = p.database.toUtf8();
    Firebird::IAttachment* attachment =
        provider->attachDatabase(st, database.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
    provider->release();
    status.check();
    return std::make_shared<Attachment>(library, attachment);
}
} // namespace

FbConnection::FbConnection(const platform::db::ConnectParameters& parameters)
    : attachment_(attach(ClientLibrary::open(parameters.clientLibrary), parameters))
{
}

std::unique_ptr<platform::db::DriverResult> FbConnection::execute(const QString& sql)
{
    return std::make_unique<FbResult>(attachment_, platform::encodeCp1252(sql));
}

void FbConnection::cancel() noexcept
{
    // The client lets this one call cross threads. Whatever it answers (a server may say that
    // nothing runs), there is nothing the caller could do about it.
    const ClientLibrary& library = *attachment_->library();
    try {
        Status status(library.master(), library.util());
        attachment_->get()->cancelOperation(status.get(), fb_cancel_raise);
    } catch (...) {
    }
}

} // namespace dbxfb
