// The client dataset over real queries: moving through the rows, fields by name, the key index,
// and the journal's query over descriptions stored as text BLOBs.
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "support/SuiteFixture.h"

#include <gtest/gtest.h>

using platform::Currency;
using platform::db::ClientDataSet;
using platform::db::SqlConnection;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// Six chart rows, fetched in insert order. Key '1.1' is on rows 2 and 4 with different TIPO, and
// row 6 has a NULL BALCO. This lets the tests tell "first row of a key in fetch order" apart from
// any sorted order. The values go in as BALCO, TITCO, TIPO, D_C, judging by the selects below.
SuiteOptions chartOptions()
{
    SuiteOptions o;
    o.extraSql = QStringLiteral("INSERT INTO CONPLA_TCE VALUES ('1', 'ATIVO', 'S', 'D');\n"
                                "INSERT INTO CONPLA_TCE VALUES ('1.1', 'CIRCULANTE', 'S', 'D');\n"
                                "INSERT INTO CONPLA_TCE VALUES ('1.1.1', 'CAIXA', 'A', 'D');\n"
                                "INSERT INTO CONPLA_TCE VALUES ('1.1', 'CIRCULANTE DE NOVO', 'A', 'C');\n"
                                "INSERT INTO CONPLA_TCE VALUES ('2', 'PASSIVO', 'S', 'C');\n"
                                "INSERT INTO CONPLA_TCE VALUES (NULL, 'SEM CÓDIGO', 'A', 'C');\n");
    return o;
}

// Member order matters. saved_ is declared first, so it copies the process-wide format settings
// before any test changes them. connection_ is built after fixture_, so the database path already
// exists. data_ is destroyed before the connection it points to.
class ClientDataSetTest : public ::testing::Test {
protected:
    // The connection is only configured here, not opened; the first test shows that it connects
    // when the dataset opens.
    explicit ClientDataSetTest(const SuiteOptions& options = chartOptions()) : fixture_(options)
    {
        testing_support::configureSuiteConnection(connection_, fixture_.databasePath());
        data_.setConnection(&connection_);
    }
    // platform::formatSettings() is process-wide, so date-format changes made by a test would
    // otherwise leak into later tests.
    ~ClientDataSetTest() override { platform::formatSettings() = saved_; }

    // Closing first lets the same dataset take a new command text; the key index set on it carries
    // over to the new rows.
    void open(const QString& sql)
    {
        data_.close();
        data_.commandText = sql;
        data_.open();
    }
    // Field lookup goes through fieldByName, so a wrong name throws EDatabaseError instead of
    // returning empty text.
    QString text(const QString& field) const { return data_.fieldByName(field).asString(); }

    platform::FormatSettings saved_ = platform::formatSettings();
    SuiteFixture fixture_;
    SqlConnection connection_;
    ClientDataSet data_;
};

TEST_F(ClientDataSetTest, OpeningConnectsAndFetchesEveryRowInTheDatabasesOrder)
{
    EXPECT_FALSE(connection_.connected());
    open(QStringLiteral("SELECT BALCO, TITCO FROM CONPLA_TCE"));
    EXPECT_TRUE(connection_.connected());
    EXPECT_TRUE(data_.active());
    // All six rows arrive on open, including the one with a NULL key.
    ASSERT_EQ(data_.recordCount(), 6);
    QStringList titles;
    for (data_.first(); !data_.eof(); data_.next())
        titles << text(QStringLiteral("titco"));
    EXPECT_EQ(titles, (QStringList{"ATIVO", "CIRCULANTE", "CAIXA", "CIRCULANTE DE NOVO", "PASSIVO",
                                   QStringLiteral("SEM CÓDIGO")}));
    // Past the end the dataset stays on the last row.
    EXPECT_EQ(data_.recNo(), 6);
    // After the loop ends, eof is true and the dataset still reads row 6's fields.
    EXPECT_EQ(text(QStringLiteral("TITCO")), QStringLiteral("SEM CÓDIGO"));
    data_.close();
    EXPECT_FALSE(data_.active());
    // A closed dataset reports no rows rather than keeping the old count.
    EXPECT_EQ(data_.recordCount(), 0);
}

TEST_F(ClientDataSetTest, AMissingFieldIsNamedInThePlatformsMessage)
{
    open(QStringLiteral("SELECT BALCO FROM CONPLA_TCE"));
    try {
        data_.fieldByName(QStringLiteral("Est"));
        FAIL() << "no error";
    } catch (const platform::EDatabaseError& e) {
        // Without a dataset name the message is bare. Once name is set, it is prefixed as "name:
        // ", as the next case checks.
        EXPECT_EQ(e.message(), "Field 'Est' not found");
    }
    data_.name = QStringLiteral("qrCliente");
    try {
        data_.fieldByName(QStringLiteral("MEXER"));
        FAIL() << "no error";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "qrCliente: Field 'MEXER' not found");
    }
    EXPECT_FALSE(data_.hasField(QStringLiteral("MEXER")));
    // hasField never throws, and its lookup ignores case: 'balco' matches the selected BALCO.
    EXPECT_TRUE(data_.hasField(QStringLiteral("balco")));
}

TEST_F(ClientDataSetTest, FindKeyGoesToTheFirstRowOfAKeyInFetchOrder)
{
    // An index set before open is built when the rows arrive.
    data_.setIndexFieldNames(QStringLiteral("BALCO")); // set before opening, as the generator does
    open(QStringLiteral("SELECT BALCO, D_C, TIPO FROM CONPLA_TCE"));
    // The index does not reorder the rows: the first row is still the database's first.
    EXPECT_EQ(text(QStringLiteral("BALCO")), "1");

    // '1.1' matches rows 2 and 4. findKey stops on row 2, the first in fetch order, so TIPO reads
    // 'S' and not row 4's 'A'.
    ASSERT_TRUE(data_.findKey({QStringLiteral("1.1")}));
    EXPECT_EQ(data_.recNo(), 2);
    EXPECT_EQ(text(QStringLiteral("TIPO")), "S");
    // This moves to row 5, the 'PASSIVO' row, where recNo stays during the failed lookups below.
    ASSERT_TRUE(data_.findKey({QStringLiteral("2")}));
    EXPECT_EQ(text(QStringLiteral("D_C")), "C");
    // Exact: neither a prefix, nor another case, nor trailing blanks find anything, and the
    // current row stays.
    for (const QString& missing : {QStringLiteral("1.1."), QStringLiteral("1.1 "), QStringLiteral("9")}) {
        SCOPED_TRACE(testing::Message() << "'" << missing.toStdString() << "'");
        EXPECT_FALSE(data_.findKey({missing}));
        // A failed findKey leaves the cursor on row 5, where the last successful lookup put it.
        EXPECT_EQ(data_.recNo(), 5);
    }
}

TEST_F(ClientDataSetTest, FindKeyOnTwoFieldsAndAfterReopening)
{
    open(QStringLiteral("SELECT BALCO, TIPO, TITCO FROM CONPLA_TCE"));
    // An index set after open also works. The field names are separated by ';', and a key list
    // gives one value per field in the same order.
    data_.setIndexFieldNames(QStringLiteral("BALCO;TIPO"));
    ASSERT_TRUE(data_.findKey({QStringLiteral("1.1"), QStringLiteral("A")}));
    EXPECT_EQ(text(QStringLiteral("TITCO")), "CIRCULANTE DE NOVO");
    // No row has BALCO '1.1' with TIPO 'C': row 2 has 'S' and row 4 has 'A'.
    EXPECT_FALSE(data_.findKey({QStringLiteral("1.1"), QStringLiteral("C")}));

    // A new command text gives new rows, and the index follows them.
    open(QStringLiteral("SELECT BALCO, TIPO, TITCO FROM CONPLA_TCE WHERE TIPO = 'A'"));
    // With TIPO = 'A' only, the rows are 1.1.1, 1.1 and the NULL key. The old ('1','S') row is
    // gone from the index.
    EXPECT_FALSE(data_.findKey({QStringLiteral("1"), QStringLiteral("S")}));
    ASSERT_TRUE(data_.findKey({QStringLiteral("1.1.1"), QStringLiteral("A")}));
    EXPECT_EQ(data_.recNo(), 1);

    // Naming an absent field is accepted here; the error only comes when findKey needs the field.
    data_.setIndexFieldNames(QStringLiteral("CODIGO"));
    EXPECT_THROW(data_.findKey({QStringLiteral("1")}), platform::EDatabaseError);
}

TEST_F(ClientDataSetTest, TextConvertsToDatesOnlyWithTheProcesssSeparator)
{
    // DISTINCT folds the six chart rows into one. That row holds the text '01/01/2015' and the
    // text 'x'.
    open(QStringLiteral(
        "SELECT DISTINCT ('01/01/' || '2015') AS DATA_ATUALIZACAO, 'x' AS RUIM FROM CONPLA_TCE"));
    // The settings are changed after open, so asDate reads them at conversion time, not when the
    // rows were fetched.
    platform::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    platform::formatSettings().dateSeparator = QLatin1Char('/');
    EXPECT_EQ(data_.fieldByName(QStringLiteral("DATA_ATUALIZACAO")).asDate(), QDate(2015, 1, 1));
    EXPECT_THROW(data_.fieldByName(QStringLiteral("RUIM")).asDate(), platform::EConvertError);
    // With the separator '.', the text '01/01/2015' no longer matches, although the format string
    // still reads dd/mm/yyyy.
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    EXPECT_THROW(data_.fieldByName(QStringLiteral("DATA_ATUALIZACAO")).asDate(), platform::EConvertError);
}

TEST_F(ClientDataSetTest, DatabaseErrorsCarryTheClientsText)
{
    // This sets commandText directly so that the failing open is not wrapped by the helper's
    // close.
    data_.commandText = QStringLiteral("SELECT * FROM NOPE");
    try {
        data_.open();
        FAIL() << "no error";
    } catch (const platform::EDatabaseError& e) {
        // The client's text is kept whole, with its parts joined by '\n'.
        EXPECT_EQ(e.message(),
                  "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-NOPE\n-At line 1, column 15");
    }
    // A failed open leaves the dataset inactive.
    EXPECT_FALSE(data_.active());
    // The connection stays usable.
    open(QStringLiteral("SELECT COUNT(*) AS N FROM CONPLA_TCE"));
    EXPECT_EQ(data_.fieldByName(QStringLiteral("N")).asInteger(), 6);
}

// The auxiliary journal query, with the descriptions stored as text BLOBs: SUBSTRING of a BLOB
// is itself a BLOB and must come back as its text.
class JournalOverBlobs : public ClientDataSetTest {
protected:
    JournalOverBlobs() : ClientDataSetTest(options()) {}
    // The chart rows are not loaded here; condia_blob.sql supplies the journal table with DISCRI
    // stored as a BLOB.
    static SuiteOptions options()
    {
        SuiteOptions o;
        o.scripts = {QStringLiteral("condia_blob.sql")};
        return o;
    }
};

TEST_F(JournalOverBlobs, GroupsOnTheFirst149CharactersAndReadsThemAsText)
{
    // Firebird reads these date literals as dd.mm.yyyy, so the period is January 2015.
    const QString period = QStringLiteral("   AND (A.DATAE >= '01.01.2015' AND A.DATAE <= '31.01.2015') ");
    // Debit and credit sums are united. Each is grouped by account, date, cost centre, sequence,
    // IE and the first 149 characters of DISCRI. HAVING drops zero sums, and rows are ordered by
    // date and then account.
    const QString sql =
        QStringLiteral(
            "SELECT A.DATAE AS DATA_LANCAMENTO,   A.BALCO AS CODIGO_CONTA,   A.UG AS CODIGO_CENTRO_CUSTO,   "
            "CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS VALOR,   'D' AS INDICADOR_DEBITO_CREDITO,   A.SEQUENCIA "
            "AS "
            "NUMERO_ARQUIVAMENTO,   A.SEQUENCIA AS NUMERO_LANCAMENTO, A.IE,   SUBSTRING(A.DISCRI FROM 1 FOR "
            "149) AS "
            "HISTORICO, COALESCE(A.UG,0) AS \"EMPRESA\" FROM CONDIA_TCE A   WHERE IE>=2 AND IE<32 AND  "
            "A.BALCO IS NOT NULL ") +
        period +
        QStringLiteral(
            "GROUP BY A.BALCO, A.DATAE, A.UG, A.SEQUENCIA, A.IE, SUBSTRING(A.DISCRI FROM 1 FOR 149)  "
            "HAVING CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) <> 0  UNION ALL SELECT A.DATAE AS DATA_LANCAMENTO, "
            "  A.BALCO AS CODIGO_CONTA,   A.UG AS CODIGO_CENTRO_CUSTO,   CAST(SUM(A.CREDI) AS NUMERIC(18,2)) "
            "AS "
            "VALOR,   'C' AS INDICADOR_DEBITO_CREDITO,   A.SEQUENCIA AS NUMERO_ARQUIVAMENTO,   A.SEQUENCIA "
            "AS "
            "NUMERO_LANCAMENTO, A.IE,   SUBSTRING(A.DISCRI FROM 1 FOR 149) AS HISTORICO, COALESCE(A.UG,0) AS "
            "\"EMPRESA\" FROM CONDIA_TCE A   WHERE IE>=2 AND IE<32 AND A.BALCO IS NOT NULL ") +
        period +
        QStringLiteral(
            "GROUP BY A.BALCO, A.DATAE, A.SEQUENCIA, A.IE, SUBSTRING(A.DISCRI FROM 1 FOR 149), A.UG  "
            "HAVING CAST(SUM(A.CREDI) AS NUMERIC(18,2)) <> 0 ORDER BY 1,2");
    open(sql);
    ASSERT_EQ(data_.recordCount(), 3);

    // This text is longer than 149 characters and carries accented letters, so the cut and the
    // BLOB-to-text decoding are both checked.
    const QString history = QStringLiteral("Pagamento de água e esgoto – referência janeiro, conforme nota "
                                           "fiscal nº 123; serviço prestado à Prefeitura "
                                           "de São João, ação de saneamento básico. FIM-A");
    EXPECT_EQ(data_.fieldByName(QStringLiteral("DATA_LANCAMENTO")).asDate(), QDate(2015, 1, 5));
    EXPECT_EQ(text(QStringLiteral("CODIGO_CONTA")), "1.1.1");
    // 1001100 ten-thousandths is 100.11; the NUMERIC(18,2) sum comes back as an exact Currency.
    EXPECT_EQ(data_.fieldByName(QStringLiteral("VALOR")).asCurrency(), Currency::fromTenThousandths(1001100));
    EXPECT_EQ(text(QStringLiteral("INDICADOR_DEBITO_CREDITO")), "D");
    EXPECT_EQ(text(QStringLiteral("HISTORICO")), history.left(149));
    EXPECT_EQ(text(QStringLiteral("EMPRESA")), "1");

    data_.next();
    EXPECT_EQ(text(QStringLiteral("CODIGO_CONTA")), "2.1.1");
    EXPECT_EQ(text(QStringLiteral("INDICADOR_DEBITO_CREDITO")), "C");
    // The short credit description includes '€', which must decode back to the same character.
    EXPECT_EQ(text(QStringLiteral("HISTORICO")), QStringLiteral("Crédito €"));
    // A NULL UG reads as null through CODIGO_CENTRO_CUSTO, while EMPRESA shows COALESCE's 0.
    EXPECT_TRUE(data_.fieldByName(QStringLiteral("CODIGO_CENTRO_CUSTO")).isNull());
    EXPECT_EQ(text(QStringLiteral("EMPRESA")), "0");

    data_.next();
    EXPECT_EQ(text(QStringLiteral("CODIGO_CONTA")), "3.1");
    // A NULL DISCRI gives a null HISTORICO, not an empty string.
    EXPECT_TRUE(data_.fieldByName(QStringLiteral("HISTORICO")).isNull());
    // 70000 ten-thousandths is 7.00.
    EXPECT_EQ(data_.fieldByName(QStringLiteral("VALOR")).asCurrency(), Currency::fromTenThousandths(70000));
}

} // namespace
