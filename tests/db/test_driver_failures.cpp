// The driver's failure paths: a fetch that fails half-way, a statement that would write, a client
// text longer than a first guess at its size, and the connection staying usable after each.
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "support/SuiteFixture.h"

#include <QByteArray>
#include <ctime>
#include <gtest/gtest.h>

using platform::db::ClientDataSet;
using platform::db::SqlConnection;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

class DriverFailures : public ::testing::Test {
protected:
    DriverFailures() : fixture_(options())
    {
        testing_support::configureSuiteConnection(connection_, fixture_.databasePath());
        data_.setConnection(&connection_);
    }

    static SuiteOptions options()
    {
        SuiteOptions o;
        o.scripts = {QStringLiteral("types.sql")};
        // A character Windows-1252 lacks cannot reach this connection: its row fails the fetch.
        o.extraSql =
            QStringLiteral("INSERT INTO TIPOS (ID, TEXTO8) VALUES (4, 'Łódź');\n"
                           "CREATE TABLE GRAVADOS (N INTEGER);\n"
                           "CREATE TABLE MOMENTOS (M TIMESTAMP);\n"
                           "INSERT INTO MOMENTOS VALUES ('2018-11-04 00:30:00');\n"
                           "CREATE TABLE NOTAS (ID INTEGER, NOTA BLOB SUB_TYPE TEXT CHARACTER SET UTF8);\n"
                           "INSERT INTO NOTAS VALUES (1, 'São João');\n"
                           "INSERT INTO NOTAS VALUES (2, 'Łódź');\n");
        return o;
    }

    QString openingError(const QString& sql)
    {
        data_.close();
        data_.commandText = sql;
        try {
            data_.open();
        } catch (const platform::EDatabaseError& e) {
            EXPECT_FALSE(data_.active());
            return e.message();
        }
        ADD_FAILURE() << "the query opened: " << sql.toStdString();
        return {};
    }

    // The connection still answers after a failure.
    void expectUsable()
    {
        data_.close();
        data_.commandText = QStringLiteral("SELECT COUNT(*) AS N FROM TIPOS");
        data_.open();
        EXPECT_EQ(data_.fieldByName(QStringLiteral("N")).asInteger(), 4);
    }

    SuiteFixture fixture_;
    SqlConnection connection_;
    ClientDataSet data_;
};

TEST_F(DriverFailures, AFetchThatFailsHalfWayLeavesTheDatasetClosedAndTheConnectionUsable)
{
    EXPECT_EQ(openingError(QStringLiteral("SELECT ID, TEXTO8 FROM TIPOS ORDER BY ID")),
              "arithmetic exception, numeric overflow, or string truncation\n"
              "-Cannot transliterate character between character sets");
    expectUsable();
}

TEST_F(DriverFailures, ATextBlobThatCannotBeReadIsAnErrorAndTheConnectionGoesOn)
{
    const QString error = openingError(QStringLiteral("SELECT ID, NOTA FROM NOTAS ORDER BY ID"));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot transliterate character between character sets")))
        << error.toStdString();
    expectUsable();
    data_.close();
    data_.commandText = QStringLiteral("SELECT NOTA FROM NOTAS WHERE ID = 1");
    data_.open();
    EXPECT_EQ(data_.fieldByName(QStringLiteral("NOTA")).asString(), QStringLiteral("São João"));
}

TEST_F(DriverFailures, QueriesRunInReadOnlyTransactions)
{
    EXPECT_EQ(openingError(QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN "
                                          "INSERT INTO GRAVADOS VALUES (1); N = 1; SUSPEND; END"))
                  .toStdString(),
              "attempted update during read-only transaction\n-At block line: 1, col: 44");
    // A statement without rows is refused before it runs.
    EXPECT_EQ(openingError(QStringLiteral("INSERT INTO GRAVADOS VALUES (2)")),
              "Cursor not returned from Query");
    expectUsable();
    data_.close();
    data_.commandText = QStringLiteral("SELECT COUNT(*) AS N FROM GRAVADOS");
    data_.open();
    EXPECT_EQ(data_.fieldByName(QStringLiteral("N")).asInteger(), 0);
}

// Names and values from the database come in the connection's Windows-1252, not in the
// system's UTF-8; read as UTF-8 their accents would be lost.
TEST_F(DriverFailures, AccentsInNamesAndInTheClientsTextsSurvive)
{
    EXPECT_EQ(openingError(QStringLiteral("SELECT * FROM \"NOPÉ\"")),
              QStringLiteral("Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-NOPÉ\n"
                             "-At line 1, column 15"));
    EXPECT_EQ(openingError(QStringLiteral("SELECT CAST('Não é número' AS INTEGER) AS N FROM TIPOS")),
              QStringLiteral("conversion error from string \"Não é número\""));
    data_.close();
    data_.commandText = QStringLiteral("SELECT ID AS \"NÚMERO\" FROM TIPOS WHERE ID = 2");
    data_.open();
    EXPECT_EQ(data_.fieldByName(QStringLiteral("número")).asInteger(), 2);
    EXPECT_EQ(data_.fieldByName(QStringLiteral("NÚMERO")).fieldName(), QStringLiteral("NÚMERO"));
}

// Brazilian summer time began at midnight: 00:30 on that day never happened on a local clock,
// yet a TIMESTAMP holding it is read as stored.
TEST_F(DriverFailures, ATimestampInsideADaylightSavingGapKeepsItsTime)
{
    const platform::FormatSettings savedFormats = platform::formatSettings();
    platform::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    platform::formatSettings().dateSeparator = QLatin1Char('/');
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    data_.commandText = QStringLiteral("SELECT M FROM MOMENTOS");
    data_.open();
    const QString text = data_.fieldByName(QStringLiteral("M")).asString();
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
    platform::formatSettings() = savedFormats;
    EXPECT_EQ(text, "04/11/2018 00:30:00");
}

TEST_F(DriverFailures, ALongClientTextArrivesWhole)
{
    // The missing file's name fills far more than the first buffer the text is written into.
    QString folder = fixture_.root();
    for (int i = 0; i < 8; ++i)
        folder += QLatin1Char('/') + QString(200, QLatin1Char('p'));
    const QString missing = folder + QStringLiteral("/FALTA.FDB");
    SqlConnection other;
    testing_support::configureSuiteConnection(other, missing);
    try {
        other.open();
        FAIL() << "the connection opened";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("I/O error during \"open\" operation for file \"")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("-No such file or directory")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(other.connected());
}

} // namespace
