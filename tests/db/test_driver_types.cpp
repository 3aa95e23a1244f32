// Every column type the suite's queries return, decoded through the real driver library from an
// embedded database.
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/FormatSettings.h"
#include "support/SuiteFixture.h"

#include <gtest/gtest.h>

using platform::Currency;
using platform::db::ClientDataSet;
using platform::db::SqlConnection;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// Each test gets a database built from types.sql. The first three rows of TIPOS, in ID order,
// carry ordinary values, range edges, and nulls.
class DriverTypes : public ::testing::Test {
protected:
    DriverTypes() : fixture_(options())
    {
        testing_support::configureSuiteConnection(connection_, fixture_.databasePath());
    }
    // saved_ is initialized before the test body changes any settings. Restoring it here keeps one
    // test's separators from reaching the next test, even when an expectation fails.
    ~DriverTypes() override { platform::formatSettings() = saved_; }

    static SuiteOptions options()
    {
        SuiteOptions o;
        o.scripts = {QStringLiteral("types.sql")};
        return o;
    }

    // The rows of TIPOS in ID order.
    ClientDataSet& open(const QString& sql = QStringLiteral("SELECT * FROM TIPOS ORDER BY ID"))
    {
        // The connection is set on every call, and the same dataset is returned so checks can
        // follow at once.
        data_.setConnection(&connection_);
        data_.commandText = sql;
        data_.open();
        return data_;
    }

    // Reads any field as text, using the dataset's current row.
    QString text(const char* field) const { return data_.fieldByName(QString::fromLatin1(field)).asString(); }

    platform::FormatSettings saved_ = platform::formatSettings();
    SuiteFixture fixture_;
    SqlConnection connection_;
    ClientDataSet data_;
};

TEST_F(DriverTypes, DecodesEveryTypeOfTheFirstRow)
{
    // With a comma as the decimal separator, numeric text follows it. Tests that leave the
    // settings as saved expect a point instead.
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
    platform::formatSettings().dateSeparator = QLatin1Char('/');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    open();
    ASSERT_EQ(data_.recordCount(), 3);
    EXPECT_EQ(text("ID"), "1");
    EXPECT_EQ(text("PEQUENO"), "-32768");
    EXPECT_EQ(text("GRANDE"), "9223372036854775807");
    EXPECT_EQ(data_.fieldByName("GRANDE").asInteger(), 9223372036854775807LL);
    EXPECT_EQ(text("FIXO"), "ab   "); // CHAR keeps its blanks
    EXPECT_EQ(text("TEXTO"), QStringLiteral("São João"));
    EXPECT_EQ(text("TEXTO8"), QStringLiteral("Açúcar & Café"));
    EXPECT_EQ(text("VALOR18"), "1234567,89");
    EXPECT_EQ(text("VALOR9"), "-0,05");
    EXPECT_EQ(text("VALOR4"), "123,4");
    EXPECT_EQ(text("VALOR15"), "0,0001");
    // Currency counts ten-thousandths, so 1234567.89 × 10000 = 12345678900, and -0.05 gives -500.
    EXPECT_EQ(data_.fieldByName("VALOR18").asCurrency(), Currency::fromTenThousandths(12345678900));
    EXPECT_EQ(data_.fieldByName("VALOR9").asCurrency(), Currency::fromTenThousandths(-500));
    EXPECT_EQ(data_.fieldByName("VALOR18").asFloat(), 1234567.89);
    // asInteger rounds: 123.4 gives 123, and the second row's -999.9 gives -1000, not -999.
    EXPECT_EQ(data_.fieldByName("VALOR4").asInteger(), 123);
    EXPECT_EQ(text("REAL4"), "0,1");
    EXPECT_EQ(text("REAL8"), "0,1");
    EXPECT_EQ(data_.fieldByName("REAL8").asFloat(), 0.1);
    // The double 0.1 becomes exactly 1000 ten-thousandths.
    EXPECT_EQ(data_.fieldByName("REAL8").asCurrency(), Currency::fromTenThousandths(1000));
    EXPECT_EQ(data_.fieldByName("DIA").asDate(), QDate(2015, 1, 31));
    EXPECT_EQ(text("DIA"), "31/01/2015");
    EXPECT_EQ(text("HORA"), "13:45:07");
    // A timestamp prints as the short date format followed by the time.
    EXPECT_EQ(text("MOMENTO"), "31/12/2015 23:59:59");
    EXPECT_EQ(data_.fieldByName("MOMENTO").asDate(), QDate(2015, 12, 31));
    EXPECT_EQ(text("OBS"), QStringLiteral("Observação: ção ÇÁª€"));
}

TEST_F(DriverTypes, DecodesTheEdgesOfEachRange)
{
    open();
    // Moves to the second row, which holds the edges of each range.
    data_.next();
    EXPECT_EQ(text("PEQUENO"), "32767");
    EXPECT_EQ(text("GRANDE"), "-9223372036854775808");
    EXPECT_EQ(text("FIXO"), QStringLiteral("ÇÁª€x"));
    EXPECT_EQ(text("TEXTO"), "");
    // An empty string is a value, not a null.
    EXPECT_FALSE(data_.fieldByName("TEXTO").isNull());
    EXPECT_EQ(text("TEXTO8"), QStringLiteral("€"));
    EXPECT_EQ(text("VALOR18"), "-99999999999999.99");
    // -99999999999999.99 × 10000 = -999999999999999900, which is exact in 64 bits.
    EXPECT_EQ(data_.fieldByName("VALOR18").asCurrency().tenThousandths(), -999999999999999900LL);
    // Beyond 2^53 hundredths: exactly the double nearest the amount, which a conversion through a
    // rounded double misses by one step (no tolerance, or it would hide that).
    const double value = data_.fieldByName("VALOR18").asFloat();
    EXPECT_EQ(value, -99999999999999.99) << "read " << QByteArray::number(value, 'g', 17).constData();
    EXPECT_EQ(text("VALOR9"), "9999999.99");
    EXPECT_EQ(text("VALOR4"), "-999.9");
    EXPECT_EQ(data_.fieldByName("VALOR4").asInteger(), -1000);
    EXPECT_EQ(text("VALOR15"), "-12345678901.2345");
    EXPECT_EQ(text("REAL4"), "-2.25");
    EXPECT_EQ(text("REAL8"), "-1E20");
    EXPECT_EQ(data_.fieldByName("DIA").asDate(), QDate(1858, 11, 17));
    EXPECT_EQ(text("HORA"), "00:00:00");
    EXPECT_EQ(data_.fieldByName("MOMENTO").asDate(), QDate(2000, 2, 29));
    EXPECT_EQ(text("OBS"), "");
}

TEST_F(DriverTypes, NullsReadAsEmptyZeroAndNoDate)
{
    // Two next() calls reach the third row, where every column except ID is null.
    open();
    data_.next();
    data_.next();
    ASSERT_EQ(text("ID"), "3");
    for (const char* name : {"PEQUENO", "GRANDE", "FIXO", "TEXTO", "TEXTO8", "VALOR18", "VALOR9", "REAL4",
                             "REAL8", "DIA", "HORA", "MOMENTO", "OBS"}) {
        SCOPED_TRACE(name);
        const auto field = data_.fieldByName(QString::fromLatin1(name));
        // Every accessor on a null gives an empty or zero value instead of throwing.
        EXPECT_TRUE(field.isNull());
        EXPECT_EQ(field.asString(), "");
        EXPECT_EQ(field.asCurrency(), Currency());
        EXPECT_EQ(field.asFloat(), 0.0);
        EXPECT_EQ(field.asInteger(), 0);
    }
    EXPECT_FALSE(data_.fieldByName("DIA").asDate().isValid());
    // An invalid date also results for a null text column.
    EXPECT_FALSE(data_.fieldByName("TEXTO").asDate().isValid());
}

// Sums of NUMERIC(18,2) beyond the 15 digits a double holds: converted through a double they
// would lose their cents.
TEST_F(DriverTypes, NumericSumsStayExact)
{
    // SUM(1.005) over three rows gives 3.015, which the database's cast rounds to 3.02.
    open(QStringLiteral("SELECT CAST(SUM(VALOR18) AS NUMERIC(18,2)) AS TOTAL, SUM(VALOR9) AS T9, "
                        "CAST(SUM(1.005) AS NUMERIC(18,2)) AS ARREDONDADO, COUNT(*) AS N FROM TIPOS"));
    // The sum is 1234567.89 + (-99999999999999.99) + null = -99999998765432.10. T9 is -0.05 +
    // 9999999.99 = 9999999.94.
    EXPECT_EQ(text("TOTAL"), "-99999998765432.10");
    // -99999998765432.10 × 10000 = -999999987654321000.
    EXPECT_EQ(data_.fieldByName("TOTAL").asCurrency().tenThousandths(), -999999987654321000LL);
    EXPECT_EQ(text("T9"), "9999999.94");
    EXPECT_EQ(text("ARREDONDADO"), "3.02");
    EXPECT_EQ(text("N"), "3");
}

TEST_F(DriverTypes, ExpressionsAndAliasesKeepTheirTypes)
{
    // In row 3, TEXTO is null, so the concatenation is null. 10/4 is integer division and gives 2.
    // The aliases are looked up in other cases ("nada", "id") to show that field names match
    // regardless of case.
    open(QStringLiteral(
        "SELECT '01/01/' || TEXTO AS DATA_TEXTO, 'D' AS INDICADOR, CAST(NULL AS INTEGER) AS NADA, "
        "COALESCE(TEXTO, 'CONTA NÃO INFORMADA') AS DESCRICAO, 10/4 AS DIVISAO, \"ID\" AS \"Id\" "
        "FROM TIPOS WHERE ID = 3"));
    EXPECT_TRUE(data_.fieldByName("DATA_TEXTO").isNull());
    EXPECT_EQ(text("INDICADOR"), "D");
    EXPECT_TRUE(data_.fieldByName("nada").isNull());
    EXPECT_EQ(text("DESCRICAO"), QStringLiteral("CONTA NÃO INFORMADA"));
    EXPECT_EQ(text("DIVISAO"), "2");
    EXPECT_EQ(text("id"), "3");
}

TEST_F(DriverTypes, AnEmptyResultHasItsFieldsButNoRows)
{
    // No row matches, yet the columns are still defined. recNo is 0, and reading a field gives an
    // empty string.
    open(QStringLiteral("SELECT ID, TEXTO FROM TIPOS WHERE ID < 0"));
    EXPECT_EQ(data_.recordCount(), 0);
    EXPECT_TRUE(data_.eof());
    EXPECT_EQ(data_.recNo(), 0);
    EXPECT_TRUE(data_.hasField("TEXTO"));
    EXPECT_EQ(text("TEXTO"), "");
}

} // namespace
