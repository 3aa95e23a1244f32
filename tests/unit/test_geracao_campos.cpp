// The run's own routines and the parts of the four file layouts that need no database: amounts,
// indicators, histories, parent accounts, the entity filter and its refusals, the query texts.
#include "geracao/ArquivoCentroCusto.h"
#include "geracao/ArquivoLancamentos.h"
#include "geracao/ArquivoPlano.h"
#include "geracao/ArquivoSaldos.h"
#include "geracao/CamposRegistro.h"
#include "geracao/FiltroEmpresa.h"
#include "hostdb/funcoes_tce.h"
#include "platform/rtl/Exceptions.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using namespace geracao;
using platform::Currency;

// Lets the cases write amounts as doubles; each goes through Currency::fromDouble, so what is
// tested is the Currency that conversion builds.
Currency reais(double valor)
{
    return Currency::fromDouble(valor);
}

TEST(FormataValor, RoundsAnExactHalfAwayFromZeroAtEighteenDigits)
{
    // Lives for the whole test; every expected text uses a comma as the decimal separator.
    testing_support::FormatoBrasileiro formato;
    const struct {
        int decimais;
        double valor;
        const char* texto;
    } casos[] = {
        {2, 1234.56, "1234,56"},
        {2, -0.07, "-0,07"},
        {2, 0, "0,00"},
        {2, 0.125, "0,13"},
        {2, -0.125, "-0,13"},
        {2, 0.375, "0,38"},
        {2, 1.005, "1,00"},
        {2, 2.675, "2,67"},
        {2, -0.001, "0,00"},
        {2, 999.995, "1000,00"},
        {2, 0.995, "0,99"},
        {0, 2.5, "3"},
        {0, -2.5, "-3"},
        {3, 1.5, "1,500"},
        {2, 1234567.89, "1234567,89"},
        {2, 922337203685477.5807, "922337203685477,63"},
        {2, 0.005, "0,01"},
        {2, 1e-20, "0,00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.valor << " with " << caso.decimais);
        EXPECT_EQ(FORMATA_VALOR(caso.decimais, caso.valor), QString::fromLatin1(caso.texto));
    }
}

TEST(CampoValor, TheAmountFieldIsSeventeenDigitsOfHundredthsWithoutSign)
{
    testing_support::FormatoBrasileiro formato;
    const struct {
        Currency valor;
        const char* campo;
    } casos[] = {
        {reais(1234.56), "00000000000123456"},
        {reais(-0.07), "00000000000000007"},
        {reais(0), "00000000000000000"},
        {reais(0.125), "00000000000000013"},
        {reais(-1234567.89), "00000000123456789"},
        {Currency::fromTenThousandths(10050),
         "00000000000000100"}, // 1.005 is just below the half as a double
        // At 18 significant digits the largest amount's double shows its binary error.
        {Currency::fromTenThousandths(9223372036854775807), "92233720368547763"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.valor.tenThousandths());
        EXPECT_EQ(campoValor(caso.valor), QString::fromLatin1(caso.campo));
    }
}

TEST(CampoValor, LargeAmountsGoThroughTheDoubleNearestThemRoundedOnce)
{
    // Each field worked out from the rule by hand: the exact amount, the double nearest it, that
    // double at 18 significant digits, then hundredths with an exact half away from zero. From
    // 2^46 on a double no longer holds every hundredth, and the field says what the double says.
    const struct {
        // Amounts in ten-thousandths: the first case, 351843720888320100, is 35184372088832.01.
        std::int64_t unidades;
        const char* campo;
    } casos[] = {
        {351843720888320100, "03518437208883201"}, // 2^45 + 0.01
        {361340591010524400, "03613405910105244"},
        {406105996410196000, "04061059964101960"},
        {579443968515640631, "05794439685156406"},
        {703687441776637500, "07036874417766375"}, // 2^46 - 0.25
        {703687441776631250, "07036874417766313"}, // an exact half: away from zero
        {848044955289205200, "08480449552892052"},
        {999999999999999900, "09999999999999998"}, // the double is 99999999999999.984375
        {1086570082491119036, "10865700824911191"},
        {2323948341996268700, "23239483419962688"},
        {5619743259304578650, "56197432593045788"},
        {7218142241093984600, "72181422410939850"},
        {9223372036854775800, "92233720368547763"},
        {9223372036854775807, "92233720368547763"},
    };
    for (const auto& caso : casos)
        for (const std::int64_t sinal : {1, -1}) {
            SCOPED_TRACE(testing::Message() << sinal * caso.unidades);
            EXPECT_EQ(campoValor(Currency::fromTenThousandths(sinal * caso.unidades)),
                      QString::fromLatin1(caso.campo));
        }
}

// Checks campoValor against the chain built from the formatting helpers: format with two decimals,
// drop separators and sign, zero-pad to 17, then cut or pad to exactly 17.
TEST(CampoValor, TheShortWayAgreesWithTheFormattingRoutinesOnRandomAmounts)
{
    testing_support::FormatoBrasileiro formato;
    // A fixed seed makes every run draw the same 200000 amounts, so a failure can be reproduced.
    QRandomGenerator gerador(20150301);
    for (int i = 0; i < 200000; ++i) {
        // bounded(1, 16) excludes 16, so the scale is 1 to 15 and the limit runs from 10 to 10^15
        // units.
        const int escala = gerador.bounded(1, 16);
        const qint64 limite = qint64(std::pow(10.0, escala));
        // Two cases in three are multiplied by 100, which makes them whole hundredths; the largest
        // draw, 10^17, still fits in qint64.
        qint64 unidades = gerador.bounded(limite) * (i % 3 == 0 ? 1 : 100);
        if (i % 2)
            unidades = -unidades;
        const Currency valor = Currency::fromTenThousandths(unidades);
        const QString longo =
            ESPACOS_DIREITA(17, NUMERO_ZEROS_ESQUERDA(FORMATA_VALOR(2, valor.toDouble()), 17));
        // ASSERT stops at the first disagreement and prints the amount in ten-thousandths.
        ASSERT_EQ(campoValor(valor), longo) << unidades;
    }
}

// The Arabic-Indic digit is dropped along with the letters; only ASCII digits are kept.
TEST(SomenteDigitos, KeepsOnlyAsciiDigits)
{
    EXPECT_EQ(SOMENTE_DIGITOS(QStringLiteral(" 1a2-3٤")), QStringLiteral("123"));
    EXPECT_EQ(SOMENTE_DIGITOS(QStringLiteral("abc")), QString());
}

// The typed text goes into the filter as it is, leading blank included, so " 12" gives two blanks
// after '='. Empty text, or text without digits, gives no filter at all.
TEST(FiltroEmpresa, DigitsGiveTheFilterAsTypedOtherwiseConsolidated)
{
    EXPECT_EQ(FILTRO_EMPRESA(QStringLiteral("12")), QStringLiteral("   AND (A.UG = 12) "));
    EXPECT_EQ(FILTRO_EMPRESA(QStringLiteral(" 12")), QStringLiteral("   AND (A.UG =  12) "));
    EXPECT_EQ(FILTRO_EMPRESA(QString()), QString());
    EXPECT_EQ(FILTRO_EMPRESA(QStringLiteral("abc")), QString());
    EXPECT_EQ(FILTRO_EMPRESA(QStringLiteral("-5")), QStringLiteral("   AND (A.UG = -5) "));
}

// problemaEmpresa returns an empty string when it accepts a text, otherwise a message. Accepted
// here: blank texts, texts with no digits, and one optional sign before digits with blanks around
// them. A second sign, a sign after the digits, inner blanks, a tab, and path or query characters
// are refused.
TEST(FiltroEmpresa, TextsThatWouldChangeTheQueryOrTheFolderAreRefused)
{
    const struct {
        const char* texto;
        bool aceito;
    } casos[] = {
        {"", true},      {"12", true},    {" 12", true},    {"12 ", true},         {"abc", true},
        {"  ", true},    {"1 2", false},  {"12abc", false}, {"1) OR (1=1", false}, {"-1", true},
        {"+5", true},    {" -5 ", true},  {"-", true},      {"- 5", false},        {"--5", false},
        {"5-", false},   {"+-5", false},  {"1-1", false},   {"1.5", false},        {"../1", false},
        {"a/b", false},  {"a\\b", false}, {"1/2", false},   {"a:b", false},        {"a*", false},
        {"a?", false},   {"a|b", false},  {"a\"b", false},  {"<a>", false},        {"a\tb", false},
        {"\t12", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const QString problema = problemaEmpresa(QString::fromUtf8(caso.texto));
        EXPECT_EQ(problema.isEmpty(), caso.aceito) << caso.texto << ": " << problema.toStdString();
        // Tab cases are left out of this check; every other refused message must quote the text as
        // typed.
        if (!caso.aceito && !QString::fromUtf8(caso.texto).contains(QLatin1Char('\t'))) {
            EXPECT_TRUE(problema.contains(QString::fromUtf8(caso.texto))) << problema.toStdString();
        }
    }
    // problemaNomeEmpresa refuses folder characters such as '/', but not mixed letters and digits.
    EXPECT_TRUE(problemaNomeEmpresa(QStringLiteral("12abc")).isEmpty());
    EXPECT_FALSE(problemaNomeEmpresa(QStringLiteral("1/2")).isEmpty());
}

// The database reads the number as a 64-bit integer and refuses the query beyond that range: a
// code of digits beyond it is called too large, with the bounds, since whoever typed only digits
// cannot act on being told to type digits; every code inside the range passes, and a long text
// that is not a number keeps the box of a code that is not whole.
TEST(FiltroEmpresa, ANumberOutsideTheSigned64BitRangeIsCalledTooLarge)
{
    // The three outcomes the cases sort into: no message, the exact too-large message, or a
    // message that starts with the not-whole-number text.
    enum Resposta { Aceito, GrandeDemais, NaoInteiro };
    const struct {
        const char* texto;
        Resposta resposta;
    } casos[] = {
        {"9223372036854775807", Aceito},           {"-9223372036854775808", Aceito},
        {"+9223372036854775807", Aceito},          {" -9223372036854775808 ", Aceito},
        {"00009223372036854775807", Aceito},       {"-0000000000000000000000001", Aceito},
        {"9223372036854775808", GrandeDemais},     {"-9223372036854775809", GrandeDemais},
        {"+9223372036854775808", GrandeDemais},    {"12345678901234567890", GrandeDemais},
        {"99999999999999999999999", GrandeDemais}, {" 10000000000000000000 ", GrandeDemais},
        {"12345678901234567890a", NaoInteiro},     {"1234567890 1234567890", NaoInteiro},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const QString texto = QString::fromUtf8(caso.texto);
        const QString problema = problemaEmpresa(texto);
        switch (caso.resposta) {
        case Aceito:
            EXPECT_EQ(problema, QString());
            break;
        case GrandeDemais:
            EXPECT_EQ(problema, QStringLiteral("O código da entidade \"%1\" é grande demais: o maior código "
                                               "aceito é 9223372036854775807 (e o menor, "
                                               "-9223372036854775808). Confira os algarismos do código, ou "
                                               "deixe o campo em branco para gerar os arquivos consolidados.")
                                    .arg(texto));
            break;
        case NaoInteiro:
            EXPECT_TRUE(problema.startsWith(
                QStringLiteral("O código da entidade \"%1\" não é um número inteiro.").arg(texto)))
                << problema.toStdString();
            break;
        }
    }
}

// A non-zero amount decides alone: negative gives "C" and positive "D", whatever the nature. At
// zero a given nature is returned whole, "DC" included. With no nature, the first character of the
// account decides: 1, 3 or 5 give "D"; 2, 4 or 6 give "C"; anything else, a leading blank
// included, gives one blank.
TEST(IndicadorSaldo, SignThenNatureThenClassThenOneBlank)
{
    const struct {
        const char* natureza;
        const char* conta;
        Currency valor;
        const char* indicador;
    } casos[] = {
        {"D", "111", reais(-1234.50), "C"},
        {"C", "211", reais(0.01), "D"},
        {"", "", reais(-1), "C"},
        {"C", "111", reais(0), "C"},
        {"DC", "111", reais(0), "DC"},
        {"", "1", reais(0), "D"},
        {"", "3", reais(0), "D"},
        {"", "5", reais(0), "D"},
        {"", "2", reais(0), "C"},
        {"", "4", reais(0), "C"},
        {"", "6", reais(0), "C"},
        {"", "7", reais(0), " "},
        {"", "", reais(0), " "},
        {"", " 1", reais(0), " "},
        {"", "9", Currency::fromTenThousandths(0), " "},
        {"", "2", Currency::fromTenThousandths(-1), "C"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << caso.natureza << "/" << caso.conta << "/" << caso.valor.tenThousandths());
        EXPECT_EQ(
            INDICADOR_SALDO(QString::fromLatin1(caso.natureza), QString::fromLatin1(caso.conta), caso.valor),
            QString::fromLatin1(caso.indicador));
    }
}

// The history is cleaned like LIMPA_TEXTO, so the hyphen in "tarifa - banco" leaves two blanks.
// When nothing is left, entry type "2" or "4" supplies a fixed text that keeps its accents; other
// types, "02" among them, give an empty history.
TEST(Lancamentos, HistoryFallsBackByEntryTypeAndIndicatorCarriesTheSign)
{
    EXPECT_EQ(historicoLancamento(QStringLiteral("tarifa - banco"), QStringLiteral("2")),
              QStringLiteral("TARIFA  BANCO"));
    EXPECT_EQ(historicoLancamento(QString(), QStringLiteral("2")), QStringLiteral("ABERTURA ORÇAMENTÁRIO"));
    EXPECT_EQ(historicoLancamento(QStringLiteral(" - / "), QStringLiteral("4")),
              QStringLiteral("LANÇAMENTO DE ROTINA"));
    EXPECT_EQ(historicoLancamento(QString(), QStringLiteral("3")), QString());
    EXPECT_EQ(historicoLancamento(QString(), QStringLiteral("02")), QString());

    // A negative amount swaps D and C, while zero or positive keeps the given letter; an unknown
    // letter with a negative amount gives "D".
    EXPECT_EQ(indicadorLancamento(QStringLiteral("D"), reais(0)), QStringLiteral("D"));
    EXPECT_EQ(indicadorLancamento(QStringLiteral("D"), reais(-75.30)), QStringLiteral("C"));
    EXPECT_EQ(indicadorLancamento(QStringLiteral("C"), reais(10)), QStringLiteral("C"));
    EXPECT_EQ(indicadorLancamento(QStringLiteral("C"), reais(-75.30)), QStringLiteral("D"));
    EXPECT_EQ(indicadorLancamento(QStringLiteral("X"), reais(-1)), QStringLiteral("D"));
}

TEST(Lancamentos, TheHistoryFieldHoldsFortyNineCharactersOfItsHundredAndFifty)
{
    LinhaLancamento linha;
    linha.historico = QString(60, QLatin1Char('H'));
    // Field 8 of the entries layout is 150 wide, but formar keeps only 49 characters, so 60 H's
    // become 49 H's followed by 101 blanks.
    const Campo<LinhaLancamento>& historico = LAYOUT_LANCAMENTOS[8];
    const QString campo = ESPACOS_DIREITA(historico.largura, historico.formar(linha));
    EXPECT_EQ(campo, QString(49, QLatin1Char('H')) + QString(101, QLatin1Char(' ')));
}

TEST(Lancamentos, TheAuxiliaryAccountGetsZerosBeforeItIsCleaned)
{
    LinhaLancamento linha;
    linha.conta = QStringLiteral("111110101  ");
    linha.auxiliar = true;
    // With auxiliar set, "00" is appended before cleaning, so the inner blanks stay; without it
    // the trailing blanks are trimmed away.
    EXPECT_EQ(LAYOUT_LANCAMENTOS[1].formar(linha), QStringLiteral("111110101  00"));
    linha.auxiliar = false;
    EXPECT_EQ(LAYOUT_LANCAMENTOS[1].formar(linha), QStringLiteral("111110101"));
}

// If characters 8 and 9 are not "00", the parent is the first seven characters plus "00":
// "111110101" gives "111110100", "1234567" gives "123456700", and "" gives "00". Otherwise the
// last non-zero digit among the first seven becomes 0, so "111110100" gives "111110000". An
// account with only its first digit left gives an empty string.
TEST(ContaPai, OneLevelUpByThePositionOfTheLastNonZeroDigit)
{
    const struct {
        const char* conta;
        const char* candidata;
    } casos[] = {
        {"111110101", "111110100"}, {"111110110", "111110100"},
        {"111110100", "111110000"}, {"111111000", "111110000"},
        {"111110000", "111100000"}, {"111100000", "111000000"},
        {"111000000", "110000000"}, {"110000000", "100000000"},
        {"100000000", ""},          {"1234567", "123456700"},
        {"12345", "1234500"},       {"", "00"},
        {"1 2345678", "1 2345600"}, {"12345 789", "12345 700"},
        {"1234500  ", "123450000"}, // blanks at positions 8-9 are no "00"
        {"1000000000", ""},         {"12345678900", "123456700"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << "'" << caso.conta << "'");
        EXPECT_EQ(CONTA_PAI_CANDIDATA(QString::fromLatin1(caso.conta)), QString::fromLatin1(caso.candidata));
    }
}

TEST(Consultas, TextsAsTheDatabaseReceivesThem)
{
    // Query texts are pinned by exact length and by key fragments.
    EXPECT_EQ(CONSULTA_CENTRO_CUSTO.size(), 146);
    EXPECT_TRUE(CONSULTA_CENTRO_CUSTO.endsWith(QStringLiteral("FROM TABEMPRESA A ")));
    EXPECT_EQ(CABECA_LANCAMENTOS_AUXILIAR.size(), 404);
    EXPECT_EQ(CABECA_LANCAMENTOS_GERAL.size(), 403);
    EXPECT_TRUE(CABECA_LANCAMENTOS_AUXILIAR.contains(QStringLiteral("AND  A.BALCO")));

    const QString ini = QStringLiteral("'01.03.2015'");
    const QString fim = QStringLiteral("'31.03.2015'");
    const QString auxiliar = CONSULTA_LANCAMENTOS(true, QString(), ini, fim);
    const QString geral = CONSULTA_LANCAMENTOS(false, QString(), ini, fim);
    EXPECT_EQ(auxiliar.size(), 1225);
    EXPECT_EQ(geral.size(), 1224);
    EXPECT_EQ(auxiliar.mid(404), geral.mid(403));
    EXPECT_TRUE(geral.endsWith(QStringLiteral("<> 0 ORDER BY 1,2")));
    // The end of the period appears twice, and the company filter is inserted twice as well, which
    // is why adding it grows the text by twice its length.
    EXPECT_EQ(geral.count(QStringLiteral(" AND A.DATAE <= '31.03.2015') ")), 2);

    const QString filtro = QStringLiteral("   AND (A.UG = 1) ");
    const QString comEmpresa = CONSULTA_LANCAMENTOS(false, filtro, ini, fim);
    EXPECT_EQ(comEmpresa.size(), 1224 + 2 * filtro.size());
    EXPECT_TRUE(
        comEmpresa.contains(QStringLiteral("IS NOT NULL    AND (A.UG = 1)    AND (A.DATAE >= '01.03.2015'")));

    // The month text is inserted as given, "03" with its zero included.
    EXPECT_EQ(CONSULTA_SALDOS(QStringLiteral("03"), QString()),
              QStringLiteral("SELECT * FROM CONPLA_TCE_MES A WHERE MES=03 "));
    EXPECT_EQ(CONSULTA_SALDOS(QStringLiteral("03"), filtro),
              QStringLiteral("SELECT * FROM CONPLA_TCE_MES A WHERE MES=03    AND (A.UG = 1) "));
    EXPECT_EQ(CONSULTA_PLANO_NATUREZA, QStringLiteral("SELECT BALCO,D_C,TIPO FROM CONPLA_TCE"));
    EXPECT_EQ(CONSULTA_LISTA_CONTAS, QStringLiteral("SELECT  A.BALCO FROM CONPLA_TCE A "));
    EXPECT_EQ(CONSULTA_PLANO_GERAL,
              QStringLiteral(
                  "SELECT  DISTINCT   ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO,   "
                  "A.BALCO AS CODIGO_CONTA,   A.TIPO AS TIPO_CONTA,   COALESCE(A.TITCO, 'CONTA NÃO "
                  "INFORMADA') AS DESCRICAO_CONTA FROM CONPLA_TCE A "));
    EXPECT_EQ(CONSULTA_PLANO_AUXILIAR, CONSULTA_PLANO_GERAL + QStringLiteral("WHERE A.TIPO='A' "));
}

TEST(Layouts, RecordWidths)
{
    // These widths are the sums of each layout's field widths; the two account-plan layouts share
    // one width.
    EXPECT_EQ(larguraRegistro(LAYOUT_CENTRO_CUSTO), 81);
    EXPECT_EQ(larguraRegistro(LAYOUT_LANCAMENTOS), 284);
    EXPECT_EQ(larguraRegistro(LAYOUT_SALDOS), 106);
    EXPECT_EQ(larguraRegistro(LAYOUT_PLANO_GERAL), 110);
    EXPECT_EQ(larguraRegistro(LAYOUT_PLANO_AUXILIAR), 110);
}

TEST(DatasDoPrograma, AlwaysDayMonthYearWhateverTheDateSeparator)
{
    // The arguments give a comma and a hyphen as separators, yet the program's dates are still
    // read as slash-separated day/month/year text.
    testing_support::FormatoBrasileiro formato(QLatin1Char(','), QLatin1Char('-'));
    EXPECT_EQ(lerDataDiaMesAno(QStringLiteral("01/01/2015")), QDate(2015, 1, 1));
    EXPECT_EQ(lerDataDiaMesAno(QStringLiteral("01/03/2015")), QDate(2015, 3, 1));
    // A two-digit year reads into the century shown: 15 gives 2015 and 99 gives 1999.
    EXPECT_EQ(lerDataDiaMesAno(QStringLiteral("01/01/15")), QDate(2015, 1, 1));
    EXPECT_EQ(lerDataDiaMesAno(QStringLiteral("01/01/99")), QDate(1999, 1, 1));
    // An incomplete year, month 13, hyphens, empty text, letters and a day that does not exist in
    // its month all throw EConvertError.
    for (const char* invalida : {"01/01/", "01/13/2015", "01-01-2015", "", "01/01/abcd", "31/02/2015"}) {
        SCOPED_TRACE(testing::Message() << "'" << invalida << "'");
        EXPECT_THROW(lerDataDiaMesAno(QString::fromLatin1(invalida)), platform::EConvertError);
    }

    // mesDoPeriodo takes the month from the quoted, dot-separated period text; a one-digit month
    // throws.
    EXPECT_EQ(mesDoPeriodo(QStringLiteral("'01.03.2015'")), 3);
    EXPECT_EQ(mesDoPeriodo(QStringLiteral("'01.12.2015'")), 12);
    EXPECT_THROW(mesDoPeriodo(QStringLiteral("'01.7.2015'")), platform::EConvertError);
}

} // namespace
