/*
 * Table-driven tests for the fixed-width and text-cleaning helpers of funcoes_tce.h. Each test
 * keeps its cases in a local struct array, runs every case under SCOPED_TRACE so a failure names
 * its input, and compares the QString the helper returns. Widths and lengths count UTF-16 code
 * units, as QString counts them. The last test passes one text through every helper and checks
 * that it comes back unchanged.
 */
#include "hostdb/funcoes_tce.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <ostream>

// Failures show the text itself, not its bytes.
namespace {

// Test literals are UTF-8 source text, so decoding them with fromUtf8 keeps "ção" or an emoji as
// those characters rather than as separate Latin-1 bytes.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds expected padding: blanks(4) is the result of padding an empty text to width 4.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// Builds expected zero runs: zeros(17) is the full field for an empty or all-separator amount.
QString zeros(int count)
{
    return QString(count, QLatin1Char('0'));
}

} // namespace

// ESPACOS_DIREITA both cuts and pads, so its result is always exactly the width: 5 with "abc"
// gives "abc  ", 3 with "abcdef" gives "abc", and a zero or negative width gives an empty string.
TEST(funcoes_tce, ESPACOS_DIREITA_CutsOrPadsToExactlyTheWidth)
{
    const struct {
        int largura;
        QString texto;
        QString expected;
    } cases[] = {
        {5, u("abc"), u("abc  ")},
        {3, u("abcdef"), u("abc")},
        {0, u("abc"), QString()},
        {-1, u("abc"), QString()},
        {-5, QString(), QString()},
        {4, QString(), blanks(4)},
        {3, u("abc"), u("abc")},
        {17, u("00000000000123456"), u("00000000000123456")},
        {2, u("ção"), u("çã")},
        // Widths count UTF-16 code units: a character outside the BMP is two of them.
        {3, u("a😀b"), u("a😀")},
        {2, u("a😀b"), QString(u("a😀")).left(2)},
        {4, u(" a\t"), u(" a\t ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.largura << " '" << c.texto.toStdString() << "'");
        const QString result = ESPACOS_DIREITA(c.largura, c.texto);
        EXPECT_EQ(result, c.expected);
        // Holds the length rule for every case, including negative widths: -5 must give size 0,
        // which is qMax(0, -5).
        EXPECT_EQ(result.size(), qMax(0, c.largura));
    }
}

// Unlike ESPACOS_DIREITA, a text longer than the width comes back whole ("123456" at 5 stays six
// characters), and blanks or signs are ordinary characters that the zeros go in front of.
TEST(funcoes_tce, ZEROS_ESQUERDA_PadsWithZerosAndNeverCuts)
{
    const struct {
        QString texto;
        int largura;
        QString expected;
    } cases[] = {
        {u("123"), 5, u("00123")},  {u("123456"), 5, u("123456")}, {u("12345"), 5, u("12345")},
        {QString(), 17, zeros(17)}, {QString(), 0, QString()},     {u("123"), 0, u("123")},
        {u("123"), -4, u("123")},   {u(" -a"), 5, u("00 -a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.texto.toStdString() << "' " << c.largura);
        EXPECT_EQ(ZEROS_ESQUERDA(c.texto, c.largura), c.expected);
    }
}

// Only '.', ',', '-' and the ASCII blank are removed before padding. For "-1.234,56" at 17 that
// leaves "123456", six characters, so eleven zeros go in front; "R$ 1,00" leaves "R$100" and gets
// twelve. A result longer than the width, as with the twenty digits, is not cut.
TEST(funcoes_tce, NUMERO_ZEROS_ESQUERDA_DropsSeparatorsAndSignThenPads)
{
    const struct {
        QString texto;
        int largura;
        QString expected;
    } cases[] = {
        {u("-1.234,56"), 17, u("00000000000123456")},
        {u(" 12 345,00 "), 17, u("00000000001234500")},
        {u("R$ 1,00"), 17, u("000000000000R$100")},
        {QString(), 17, zeros(17)},
        {u("...,, --"), 17, zeros(17)},
        {u("123456789012345678,90"), 17, u("12345678901234567890")},
        {u("1.234,56"), 3, u("123456")},
        {u("1.234,56"), -1, u("123456")},
        // Everything else stays: plus sign, tab, no-break space, letters.
        {u("+1\t2\u00A03x"), 9, u("00+1\t2\u00A03x")},
        {u("0,00"), 17, zeros(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.texto.toStdString() << "' " << c.largura);
        EXPECT_EQ(NUMERO_ZEROS_ESQUERDA(c.texto, c.largura), c.expected);
    }
}

// The year is always four digits, zero-padded (year 987 gives "0987"). The invalid QDate() is
// expected to give the same text as the valid date written just before it in the cases.
TEST(funcoes_tce, DATA_DDMMAAAA_WritesDayMonthAndFourDigitYear)
{
    const struct {
        QDate data;
        const char* expected;
    } cases[] = {
        {QDate(2015, 3, 5), "05032015"}, {QDate(2015, 12, 31), "31122015"}, {QDate(1899, 12, 30), "30121899"},
        {QDate(987, 1, 2), "02010987"},  {QDate(5, 11, 23), "23110005"},    {QDate(9999, 12, 31), "31129999"},
        {QDate(), "30121899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.data.toString(Qt::ISODate).toStdString() << "'");
        EXPECT_EQ(DATA_DDMMAAAA(c.data), QString::fromLatin1(c.expected));
    }

    // A QDateTime is accepted as well, and its time of day has no effect on the text.
    EXPECT_EQ(DATA_DDMMAAAA(QDateTime(QDate(2015, 3, 5), QTime(23, 59, 59))), u("05032015"));
}

// Each CR and LF is removed with nothing put in its place, so words on either side of a break
// join; tabs and blanks stay.
TEST(funcoes_tce, TIRA_QUEBRAS_DeletesCarriageReturnsAndLineFeeds)
{
    const struct {
        QString texto;
        QString expected;
    } cases[] = {
        {u("linha 1\r\nlinha 2"), u("linha 1linha 2")},
        {u("\r\n\n\r"), QString()},
        {u("a\rb\nc"), u("abc")},
        {u(" a\tb "), u(" a\tb ")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TIRA_QUEBRAS(c.texto), c.expected);
    }
}

// Only precomposed single code units listed in the table are folded. A base letter followed by a
// combining accent is left as it is, and so is Ÿ, although ÿ is folded.
TEST(funcoes_tce, TIRA_ACENTOS_FoldsOnlyTheLettersOfItsTable)
{
    const struct {
        QString texto;
        QString expected;
    } cases[] = {
        {u("Ação Pública"), u("Acao Publica")},
        {u("áâãàäå ÁÂÃÀÄÅ"), u("aaaaaa AAAAAA")},
        {u("éêèë ÉÊÈË íîìï ÍÎÌÏ"), u("eeee EEEE iiii IIII")},
        {u("óôõòö ÓÔÕÒÖ úûùü ÚÛÙÜ"), u("ooooo OOOOO uuuu UUUU")},
        {u("çÇñÑýÿÝ"), u("cCnNyyY")},
        // Outside the table: unchanged, also a letter with a combining accent.
        {u("ŸæÆøØßªº°ÐðÞþ×÷"), u("ŸæÆøØßªº°ÐðÞþ×÷")},
        {u("a\u0301e\u0327"), u("a\u0301e\u0327")},
        {u("Ł😀"), u("Ł😀")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TIRA_ACENTOS(c.texto), c.expected);
    }
}

// From the cases: '-' is deleted; '/', '\\', '"' and '\'' become blanks; CR becomes a blank while
// LF is deleted, so "\r\n" leaves one blank and a lone "\n" joins words; accents are folded by the
// table and then a-z are upper-cased; the ends are trimmed. In "peças - lote", deleting the hyphen
// leaves the two blanks around it.
TEST(funcoes_tce, LIMPA_TEXTO_CleansUpperCasesAndTrims)
{
    const struct {
        QString texto;
        QString expected;
    } cases[] = {
        {u("Aquisição de peças - lote 3/2015 (d'água)"), u("AQUISICAO DE PECAS  LOTE 3 2015 (D AGUA)")},
        {u("linha 1\r\nlinha 2"), u("LINHA 1 LINHA 2")},
        {u("linha 1\nlinha 2"), u("LINHA 1LINHA 2")},
        {u("linha 1\rlinha 2"), u("LINHA 1 LINHA 2")},
        {u("Nº 12 - Praça Central\t"), u("Nº 12  PRACA CENTRAL")},
        {u("a\"b\\c/d'e"), u("A B C D E")},
        {u("---"), QString()},
        {u("///"), QString()},
        {u(" \t\r\n\x01 "), QString()},
        {QString(), QString()},
        // Blanks made by the replacements at the ends go with the trim; inside they stay.
        {u("'abc'"), u("ABC")},
        {u("-abc-"), u("ABC")},
        {u("a - - b"), u("A   B")},
        // A tab inside survives; the no-break space is neither trimmed nor deleted.
        {u("a\tb"), u("A\tB")},
        {u("\u00A0a\u00A0"), u("\u00A0A\u00A0")},
        // Only a-z are upper-cased: letters the accent table leaves stay as they are.
        {u("øßæ ÿ ñ"), u("øßæ Y N")},
        {u("ç"), u("C")},
        {u("1.234,56 +x_y"), u("1.234,56 +X_Y")},
        {u("a😀b"), u("A😀B")},
        // Texts that are clean already come back as they are; one unit to clean anywhere is enough.
        {u("111110101 00"), u("111110101 00")},
        {u("PRONTO 12/"), u("PRONTO 12")},
        {u("CODIGO 12 "), u("CODIGO 12")},
        {u("CODIGO-12"), u("CODIGO12")},
        {u("ÇÃO 12"), u("CAO 12")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(LIMPA_TEXTO(c.texto), c.expected);
    }
}

// Deletes only '.' and ','; the hyphen stays. The trim removes blanks, tabs, CR and LF at the
// ends, but a leading no-break space is kept.
TEST(funcoes_tce, TIRA_PONTUACAO_DeletesStopsAndCommasAndTrims)
{
    const struct {
        QString texto;
        QString expected;
    } cases[] = {
        {u(" 1.234,56 "), u("123456")}, {u("Conta. Corrente, Banco"), u("Conta Corrente Banco")},
        {u("\t. ,x, . \r\n"), u("x")},  {u("...,,,"), QString()},
        {u("a - b"), u("a - b")},       {u(" \tabc\r\n"), u("abc")},
        {u("\u00A0a."), u("\u00A0a")},  {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TIRA_PONTUACAO(c.texto), c.expected);
    }
}

// Only ASCII '0' to '9' count, and leading zeros are kept, so "007" stays three characters.
TEST(funcoes_tce, APENAS_DIGITOS_KeepsTheDigitsInOrder)
{
    const struct {
        QString texto;
        QString expected;
    } cases[] = {
        {u("1.1.1.2-2"), u("11122")}, {u("abc"), QString()},
        {u("１２3"), u("3")}, // full-width digits are not "0" to "9"
        {u("007"), u("007")},         {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(APENAS_DIGITOS(c.texto), c.expected);
    }
}

// Every helper gets the same const text, with its return discarded; the two checks then confirm
// that the text still equals both its copy and its literal.
TEST(funcoes_tce, ArgumentsStayUnchanged)
{
    const QString texto = u(" Ação - 1.2/3\r\n ");
    const QString copia = texto;
    ESPACOS_DIREITA(4, texto);
    NUMERO_ZEROS_ESQUERDA(texto, 30);
    LIMPA_TEXTO(texto);
    TIRA_PONTUACAO(texto);
    TIRA_ACENTOS(texto);
    TIRA_QUEBRAS(texto);
    APENAS_DIGITOS(texto);
    EXPECT_EQ(texto, copia);
    EXPECT_EQ(texto, u(" Ação - 1.2/3\r\n "));
}
