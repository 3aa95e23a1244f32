// Amounts at the top of the currency range, read from NUMERIC and DOUBLE PRECISION columns of a
// real database and written as the files' amount field; a journal amount beyond the range refuses
// the run with the amount as it reads.
#include "geracao/CamposRegistro.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/SuiteFixture.h"

#include <gtest/gtest.h>

using testing_support::GeracaoTeste;
using testing_support::kLancGeral;
using testing_support::kSaldoGeral;

namespace {

// Each amount stored exactly as NUMERIC(18,4) and, as DOUBLE PRECISION, as the double nearest it
// (built as mantissa / 2^k, so that no conversion of the database's decides it). Each field is
// worked out from the rule by hand: the amount (for the double, its value times 10,000 rounded to a
// unit), the double nearest that, at 18 significant digits, hundredths with a half away from zero.
struct Caso {
    const char* numerico;
    const char* mantissa; // nullptr: the double is beyond the currency range
    int divisor;
    const char* campo;
};
constexpr Caso kCasos[] = {
    {"35184372088832.01", "4503599627370497", 128, "03518437208883201"},
    {"36134059101052.44", "578144945616839", 16, "03613405910105244"},
    {"57944396851564.0631", "927110349625025", 16, "05794439685156406"},
    {"70368744177663.75", "281474976710655", 4, "07036874417766375"},
    {"84804495528920.52", "5427487713850913", 64, "08480449552892052"},
    {"232394834199626.87", "1859158673597015", 8, "23239483419962688"},
    {"561974325930457.865", "4495794607443663", 8, "56197432593045788"},
    {"922337203685477.5", "1844674407370955", 2, "92233720368547750"},
    {"-36134059101052.44", "-578144945616839", 16, "03613405910105244"},
    {"-57944396851564.0631", "-927110349625025", 16, "05794439685156406"},
    {"-721814224109398.46", "-1443628448218797", 2, "72181422410939850"},
    {"-922337203685477.5807", nullptr, 1, "92233720368547763"},
};

QString tabelaDeValores()
{
    QString sql = QStringLiteral("CREATE TABLE VALORES (ID INTEGER, NUMERICO NUMERIC(18,4), DUPLO DOUBLE "
                                 "PRECISION);\nCOMMIT;\n");
    for (int i = 0; i < int(std::size(kCasos)); ++i) {
        const Caso& caso = kCasos[i];
        const QString duplo = caso.mantissa ? QStringLiteral("CAST(%1 AS DOUBLE PRECISION) / %2")
                                                  .arg(QLatin1String(caso.mantissa))
                                                  .arg(caso.divisor)
                                            : QStringLiteral("NULL");
        sql += QStringLiteral("INSERT INTO VALORES VALUES (%1, %2, %3);\n")
                   .arg(i)
                   .arg(QLatin1String(caso.numerico), duplo);
    }
    return sql;
}

TEST(ValoresExtremos, NumericAndDoubleColumnsGiveTheFieldTheRuleGives)
{
    testing_support::SuiteOptions opcoes;
    opcoes.extraSql = tabelaDeValores();
    testing_support::SuiteFixture suite(opcoes);
    platform::db::SqlConnection conexao;
    testing_support::configureSuiteConnection(conexao, suite.databasePath());
    platform::db::ClientDataSet dados;
    dados.setConnection(&conexao);
    dados.commandText = QStringLiteral("SELECT ID, NUMERICO, DUPLO FROM VALORES ORDER BY ID");
    dados.open();
    ASSERT_EQ(dados.recordCount(), int(std::size(kCasos)));
    for (dados.first(); !dados.eof(); dados.next()) {
        const Caso& caso = kCasos[dados.fieldByName(QStringLiteral("ID")).asInteger()];
        SCOPED_TRACE(caso.numerico);
        EXPECT_EQ(geracao::campoValor(dados.fieldByName(QStringLiteral("NUMERICO")).asCurrency()),
                  QLatin1String(caso.campo));
        if (caso.mantissa) {
            EXPECT_EQ(geracao::campoValor(dados.fieldByName(QStringLiteral("DUPLO")).asCurrency()),
                      QLatin1String(caso.campo));
        }
    }
}

// The journal's amounts are sums cast to NUMERIC(18,2), the balances' DOUBLE PRECISION columns.
TEST(ValoresExtremos, TheRunWritesJournalAndBalanceAmountsOfTheTopOfTheRange)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(QStringLiteral(
        "ALTER TABLE CONDIA_TCE ALTER COLUMN DEBIT TYPE NUMERIC(18,2);\n"
        "COMMIT;\n"
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI) "
        "VALUES (90, '2015-03-20', '111110101', 1, 2, 36134059101052.44, 0, 'GRANDE');\n"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
        "VALUES (3, 4, '111110102', 0, CAST(281474976710655 AS DOUBLE PRECISION) / 4, 0, "
        "CAST(281474976710655 AS DOUBLE PRECISION) / 4);\n")));
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    const QByteArray lancamentos = teste.ler(kLancGeral);
    EXPECT_TRUE(lancamentos.contains("20032015111110101")) << lancamentos.constData();
    EXPECT_TRUE(lancamentos.contains("03613405910105244D")) << lancamentos.constData();
    const QByteArray zero(17, '0');
    EXPECT_TRUE(teste.ler(kSaldoGeral)
                    .contains("01032015" + QByteArray("111110102").leftJustified(28) + zero +
                              "D07036874417766375" + zero + "07036874417766375D\r\n"));
}

TEST(ValoresExtremos, AJournalAmountBeyondTheRangeRefusesTheRunWithTheAmountAsItReads)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(QStringLiteral(
        "ALTER TABLE CONDIA_TCE ALTER COLUMN DEBIT TYPE NUMERIC(18,2);\n"
        "COMMIT;\n"
        "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI) "
        "VALUES (90, '2015-03-20', '111110101', 1, 2, 1000000000000000.00, 0, 'GRANDE DEMAIS');\n")));
    teste.gerar(2, QString());
    EXPECT_EQ(teste.erro, QStringLiteral("1000000000000000,00 is not a valid currency value"));
    EXPECT_FALSE(teste.existe(kLancGeral));
}

} // namespace
