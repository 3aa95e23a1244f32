#pragma once

#include "Handles.h"
#include "platform/db/DriverApi.h"

namespace dbxfb {

class FbConnection final : public platform::db::DriverConnection {
public:
    // Attaches to the database; raises platform::EDatabaseError with the client's text.
    explicit FbConnection(const platform::db::ConnectParameters& parameters);
    std::unique_ptr<platform::db::DriverResult> execute(const QString& sql) override;
    void cancel() noexcept override;

private:
    std::shared_ptr<Attachment> attachment_;
};

} // namespace dbxfb
