// The same driver against a Firebird server on 127.0.0.1: reading, and the client's own texts
// when the login is refused or nobody listens.
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/Exceptions.h"
#include "support/FirebirdServer.h"
#include "support/SuiteFixture.h"

#include <gtest/gtest.h>

using platform::db::ClientDataSet;
using platform::db::SqlConnection;
using testing_support::FirebirdServer;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// Adds one CADCLI row whose name has accented letters, so the read test can check that the text
// reaches the client unchanged through the server.
SuiteOptions clientRow()
{
    SuiteOptions o;
    o.extraSql = QStringLiteral(
        "INSERT INTO CADCLI (CLNT1, EST, MEXER) VALUES ('Prefeitura de São João', 'SP', '2015');");
    return o;
}

// Returns the message of the EDatabaseError that open throws. If open succeeds, it records a
// non-fatal failure and returns an empty string, so the caller's comparison fails too. Other
// exception types leave the test uncaught.
QString openingError(SqlConnection& connection)
{
    try {
        connection.open();
    } catch (const platform::EDatabaseError& e) {
        return e.message();
    }
    ADD_FAILURE() << "the connection opened";
    return {};
}

class ServerMode : public ::testing::Test {
protected:
    // Members are built in declaration order, so the fixture's database file exists before the
    // server starts. The connection is then pointed at that file through the server's connection
    // string.
    ServerMode() : fixture_(clientRow())
    {
        testing_support::configureSuiteConnection(connection_,
                                                  server_.connectionString(fixture_.databasePath()));
    }
    SuiteFixture fixture_; // built before the server starts: the server then holds the file
    FirebirdServer server_;
    SqlConnection connection_;
};

// The cross join with this connection's own MON$ATTACHMENTS row adds the remote protocol to the
// single client row. "TCPv4" shows that the read went over the network to 127.0.0.1.
TEST_F(ServerMode, ReadsThroughTheServerWithTheSuitesCharacterSet)
{
    ClientDataSet data(&connection_);
    data.commandText =
        QStringLiteral("SELECT CLNT1, EST, MEXER, MON$REMOTE_PROTOCOL AS PROTOCOLO FROM CADCLI "
                       "CROSS JOIN MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    data.open();
    ASSERT_EQ(data.recordCount(), 1);
    EXPECT_EQ(data.fieldByName(QStringLiteral("CLNT1")).asString(), QStringLiteral("Prefeitura de São João"));
    EXPECT_EQ(data.fieldByName(QStringLiteral("EST")).asString(), "SP");
    EXPECT_EQ(data.fieldByName(QStringLiteral("PROTOCOLO")).asString().trimmed(), "TCPv4");
}

TEST_F(ServerMode, AWrongPasswordGetsTheServersRefusal)
{
    // Only the password differs from the working setup. The refusal therefore comes from the login
    // check, and the connection must stay closed afterwards.
    connection_.setParam(QStringLiteral("Password"), QStringLiteral("errada"));
    EXPECT_EQ(openingError(connection_), "Your user name and password are not defined. Ask your database "
                                         "administrator to set up a Firebird login.");
    EXPECT_FALSE(connection_.connected());
}

TEST_F(ServerMode, AStoppedServerIsAnUnreachableHost)
{
    // The server is stopped before open is called, so nothing listens on the host. The client's
    // message has two lines, and the second starts with "-".
    server_.stop();
    EXPECT_EQ(
        openingError(connection_),
        "Unable to complete network request to host \"127.0.0.1\".\n-Failed to establish a connection.");
}

TEST_F(ServerMode, AMissingFileOnTheServerIsNamed)
{
    // No file of this name is made in the fixture's data folder. Only the start of the message is
    // compared, because the rest is not fixed.
    const QString missing = fixture_.dataFolder() + QStringLiteral("JORB1999.FDB");
    connection_.setParam(QStringLiteral("Database"), server_.connectionString(missing));
    const QString message = openingError(connection_);
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("I/O error during \"open\" operation for file \"%1\"").arg(missing)))
        << message.toStdString();
}

} // namespace
