// Opening a connection: parameters by name, the before-connect step, finding the driver and the
// client library, and the errors when something is missing.
#include "platform/db/ClientDataSet.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"
#include "support/SuiteFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::db::ClientDataSet;
using platform::db::SqlConnection;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// Returns the message of the database error that open() throws, after checking that the connection
// stayed closed. If open() succeeds, it records a failure and returns an empty string, so the
// caller's comparison against an expected message fails too. Exceptions of other types are not
// caught and reach the test.
QString openingError(SqlConnection& connection)
{
    try {
        connection.open();
    } catch (const platform::EDatabaseError& e) {
        EXPECT_FALSE(connection.connected());
        return e.message();
    }
    ADD_FAILURE() << "the connection opened";
    return {};
}

// setParam matches an existing line by name without regard to case. It rewrites that line in place
// with the spelling it was given, and appends a name it cannot find.
TEST(SqlConnectionParams, NamesMatchRegardlessOfCaseAndKeepTheirPlace)
{
    SqlConnection connection;
    connection.params() =
        QStringList{"DriverName=Firebird", "Database=", "User_Name=KVTJORB8", "Trim Char=False"};
    // "Database=" matches even with an empty value, so it stays the second line but is now spelled
    // "DataBase", as passed here.
    connection.setParam(QStringLiteral("DataBase"), QStringLiteral("/x/JORB2015.FDB"));
    // No ServerCharSet line exists yet, so it becomes the fifth line.
    connection.setParam(QStringLiteral("ServerCharSet"), QStringLiteral("WIN1252"));
    EXPECT_EQ(connection.params(),
              (QStringList{"DriverName=Firebird", "DataBase=/x/JORB2015.FDB", "User_Name=KVTJORB8",
                           "Trim Char=False", "ServerCharSet=WIN1252"}));
    EXPECT_EQ(connection.param(QStringLiteral("DATABASE")), "/x/JORB2015.FDB");
    EXPECT_EQ(connection.param(QStringLiteral("trim char")), "False");
    // A name with no line gives an empty string, not an error.
    EXPECT_EQ(connection.param(QStringLiteral("Password")), "");
}

// A name counts as a server only when a host, optionally followed by /port, comes before the
// colon. A single drive letter before ":\" or ":/" does not count, nor does a colon that appears
// after a slash, a bare file name, or an empty string.
TEST(DatabaseNames, ServerNamesAndFilePaths)
{
    struct Case {
        const char* name;
        bool server;
    } cases[] = {
        {"/dados/ARQ2015/JORB2015.FDB", false},
        {"127.0.0.1/3051:/dados/ARQ2015/JORB2015.FDB", true},
        {"srv:/dados/JORB2015.FDB", true},
        {"srv/3050:D:\\JORB_8\\Dados\\ARQ2015\\JORB2015.FDB", true},
        {"C:\\JORB_8\\Dados\\ARQ2015\\JORB2015.FDB", false},
        {"c:/dados/JORB.FDB", false},
        {"/tmp/a:b/JORB.FDB", false},
        {"JORB2015.FDB", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The quotes make the empty case visible in the failure output.
        SCOPED_TRACE(testing::Message() << "'" << c.name << "'");
        EXPECT_EQ(platform::db::namesServer(QString::fromLatin1(c.name)), c.server);
    }
}

// A Windows driver name ending in .dll, in any case, becomes lower-case "lib<name>.so". It is
// placed in the executable folder unless it already has a folder of its own. For example,
// "DBXFB.DLL" becomes "/opt/tavro/libdbxfb.so". A name that is not a .dll only gains the folder.
TEST(DriverLibraryNames, WindowsNamesMeanOurLibrary)
{
    // The override is process-wide. EXPECT_EQ does not stop the test, so the reset at the end
    // always runs and later tests see the real folder.
    platform::setExecutableFolderOverride(QStringLiteral("/opt/tavro/"));
    EXPECT_EQ(platform::db::driverLibraryFile(QStringLiteral("dbxfb.dll")), "/opt/tavro/libdbxfb.so");
    EXPECT_EQ(platform::db::driverLibraryFile(QStringLiteral("DBXFB.DLL")), "/opt/tavro/libdbxfb.so");
    EXPECT_EQ(platform::db::driverLibraryFile(QStringLiteral("/srv/x/dbxfb.dll")), "/srv/x/libdbxfb.so");
    EXPECT_EQ(platform::db::driverLibraryFile(QStringLiteral("libother.so")), "/opt/tavro/libother.so");
    platform::setExecutableFolderOverride(QString());
}

// fixture_ is declared before connection_, so the database exists when the constructor body
// configures the connection. On destruction, the connection goes before the fixture.
class Connecting : public ::testing::Test {
protected:
    // The default options build the standard suite. WithoutDriverLibrary passes its own.
    explicit Connecting(const SuiteOptions& options = {}) : fixture_(options)
    {
        testing_support::configureSuiteConnection(connection_, fixture_.databasePath());
    }
    SuiteFixture fixture_;
    SqlConnection connection_;
};

TEST_F(Connecting, BeforeConnectRunsFirstOnEveryPassageFromClosedToOpen)
{
    QStringList steps;
    // The step alone decides where the connection goes: what it leaves is what opens.
    connection_.setParam(QStringLiteral("Database"), QString());
    connection_.vendorLib = QStringLiteral("nothing.dll");
    connection_.beforeConnect = [&] {
        // The step records the connection's state at the moment it runs, so "closed" proves it
        // runs before the connection opens.
        steps << (connection_.connected() ? "open" : "closed");
        connection_.setParam(QStringLiteral("DataBase"), fixture_.databasePath());
        connection_.vendorLib = QStringLiteral("FBCLIENT.DLL");
    };
    ClientDataSet data(&connection_);
    data.commandText = QStringLiteral("SELECT COUNT(*) AS N FROM CADCLI");
    // Opening the dataset opens its connection, and that is the first passage.
    data.open();
    EXPECT_EQ(steps, QStringList{"closed"});
    connection_.open(); // already open: no step
    // Closing and reopening the dataset does not run the step again, so the connection stayed open
    // throughout.
    data.close();
    data.open();
    EXPECT_EQ(steps, QStringList{"closed"});
    connection_.close();
    // An explicit close followed by open is a new passage, so a second "closed" is recorded.
    connection_.open();
    EXPECT_EQ(steps, (QStringList{"closed", "closed"}));
}

TEST_F(Connecting, AFileIsNamedAsTheSuiteNamesIt)
{
    // Windows separators (a server that is no LINUX one) and the file name in another case.
    QString suitePath = fixture_.dataFolder();
    // Every forward slash becomes a backslash, and the lower-case file name differs from the
    // suite's upper-case one.
    suitePath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    connection_.setParam(QStringLiteral("Database"), suitePath + QStringLiteral("jorb2015.fdb"));
    connection_.open();
    EXPECT_TRUE(connection_.connected());
}

TEST_F(Connecting, AFailedOpeningRunsTheStepAgainNextTime)
{
    int steps = 0;
    connection_.beforeConnect = [&] { ++steps; };
    connection_.setParam(QStringLiteral("Database"), fixture_.dataFolder() + QStringLiteral("JORB1999.FDB"));
    // The database's own text comes through unchanged, with the folder filled in at %1.
    EXPECT_EQ(openingError(connection_),
              QStringLiteral(
                  "I/O error during \"open\" operation for file \"%1JORB1999.FDB\"\n-Error while trying to "
                  "open file\n-No such file or directory")
                  .arg(fixture_.dataFolder()));
    connection_.setParam(QStringLiteral("Database"), fixture_.databasePath());
    connection_.open();
    // Two runs: one for the failed attempt and one for the successful open.
    EXPECT_EQ(steps, 2);
}

TEST_F(Connecting, AnErrorInTheStepOpensNothing)
{
    connection_.beforeConnect = [] { throw platform::EAbort(); };
    // The step's exception arrives as it was thrown, not wrapped as EDatabaseError.
    EXPECT_THROW(connection_.open(), platform::EAbort);
    EXPECT_FALSE(connection_.connected());
}

// A UTF8 column shows whether the client was told the character set: without it the bytes
// would arrive as UTF-8.
TEST_F(Connecting, WithoutServerCharSetTextStillArrivesInTheSuitesCharacterSet)
{
    // The COMMIT between the two statements makes the table exist before the insert.
    fixture_.runSql(QStringLiteral("CREATE TABLE NOMES (NOME VARCHAR(40) CHARACTER SET UTF8);\nCOMMIT;\n"
                                   "INSERT INTO NOMES VALUES ('Prefeitura de São João – Açúcar €');"));
    // Every line starting with ServerCharSet is removed, so the connection is opened with no
    // character set named.
    connection_.params().removeIf(
        [](const QString& line) { return line.startsWith(QLatin1String("ServerCharSet")); });
    ClientDataSet data(&connection_);
    data.commandText = QStringLiteral("SELECT NOME FROM NOMES");
    data.open();
    EXPECT_EQ(data.fieldByName(QStringLiteral("NOME")).asString(),
              QStringLiteral("Prefeitura de São João – Açúcar €"));
}

TEST_F(Connecting, TheDriverLibraryMayBeNamedWithItsFolder)
{
    // A folder plus a Windows name goes through the same mapping that driverLibraryFile shows.
    connection_.libraryName = fixture_.executableFolder() + QStringLiteral("dbxfb.dll");
    connection_.open();
    EXPECT_TRUE(connection_.connected());
}

TEST_F(Connecting, AMissingClientLibraryIsADatabaseError)
{
    connection_.vendorLib = QStringLiteral("/nonexistent/libfbclient.so.9");
    const QString message = openingError(connection_);
    // After the prefix comes the system loader's own reason, so only the beginning is compared.
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Unable to load the database client library /nonexistent/libfbclient.so.9: ")))
        << message.toStdString();
    // A library that is no Firebird client: its entry point is missing.
    connection_.vendorLib = QStringLiteral("libc.so.6");
    // libc.so.6 loads, so the failure moves to the missing entry point, which gives an exact
    // message.
    EXPECT_EQ(openingError(connection_),
              "The database client library libc.so.6 has no entry point fb_get_master_interface");
}

TEST_F(Connecting, AWrongEntryFunctionIsADatabaseError)
{
    connection_.getDriverFunc = QStringLiteral("getSQLDriverMYSQL");
    // The message names the function and the library as they were configured, not the mapped .so
    // file.
    EXPECT_EQ(openingError(connection_), "Unable to find getSQLDriverMYSQL in dbxfb.dll");
}

class WithoutDriverLibrary : public Connecting {
protected:
    WithoutDriverLibrary() : Connecting(options()) {}
    // options() is static because it is called while the base class is being initialized.
    static SuiteOptions options()
    {
        SuiteOptions o;
        o.driverLibrary = false;
        return o;
    }
};

TEST_F(WithoutDriverLibrary, OpeningSaysWhichLibraryIsMissing)
{
    // If the library file exists, the test stops, since the message it checks could not occur.
    ASSERT_FALSE(QFile::exists(platform::db::driverLibraryFile(QStringLiteral("dbxfb.dll"))));
    EXPECT_TRUE(openingError(connection_).startsWith(QStringLiteral("Unable to load dbxfb.dll: ")));
}

} // namespace
