// The entry function the program takes from this library by name.
#include "FbConnection.h"

namespace dbxfb {
namespace {
class FirebirdDriver final : public platform::db::Driver {
public:
    std::unique_ptr<platform::db::DriverConnection>
    connect(const platform::db::ConnectParameters& parameters) override
    {
        return std::make_unique<FbConnection>(parameters);
    }
};
} // namespace
} // namespace dbxfb

extern "C" __attribute__((visibility("default"))) platform::db::Driver* getSQLDriverINTERBASE()
{
    static dbxfb::FirebirdDriver driver;
    return &driver;
}
