// The records as the writers put them into the file, against the record the layout tables define:
// every field's text (the amount field's and the date field's routines for those kinds) cut or
// padded to its width, then CR LF. The writers take short ways for the usual values; the bytes
// must be the same whatever the values.
#include "geracao/ArquivoLancamentos.h"
#include "geracao/ArquivoSaida.h"
#include "geracao/ArquivoSaldos.h"
#include "geracao/CamposRegistro.h"
#include "hostdb/funcoes_tce.h"
#include "platform/rtl/Cp1252.h"
#include "support/JanelaGeracaoTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace geracao;
using platform::Currency;

// The record as the layout defines it, field by field.
template <typename Linha, std::size_t N>
QByteArray registroDefinido(const Campo<Linha> (&layout)[N], const Linha& l)
{
    // The reference is built only from the per-field routines, as one QString encoded once at the
    // end, so it never goes through the writers' own shortcuts.
    QString texto;
    for (const Campo<Linha>& campo : layout) {
        // formar wins over valor, and valor over data: a field with neither formar nor valor set
        // is always read as a date.
        const QString valor = campo.formar  ? campo.formar(l)
                              : campo.valor ? campoValor(campo.valor(l))
                                            : DATA_DDMMAAAA(campo.data(l));
        texto += ESPACOS_DIREITA(campo.largura, valor);
    }
    // CR LF is added before encoding; as the Cp1252 tests show, a character the code page lacks
    // becomes one '?', so each character still gives one byte.
    return platform::encodeCp1252(texto + QStringLiteral("\r\n"));
}

// The record as the writers put it into a file.
template <typename Linha, std::size_t N>
QByteArray registroEscrito(const Campo<Linha> (&layout)[N], const Linha& l)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("registro.txt"));
    {
        ArquivoSaida arquivo(caminho);
        escreverRegistro(arquivo, layout, l);
        arquivo.concluir();
    }
    QFile lido(caminho);
    // An unreadable file gives an empty array, which never equals the reference because that
    // always ends in CR LF, so the test fails instead of crashing.
    return lido.open(QIODevice::ReadOnly) ? lido.readAll() : QByteArray();
}

// Empty and blank accounts, trailing spaces, non-digits, non-ASCII letters, a tab, and digit runs
// of 28, 27 and 26 characters for cutting and padding.
const char* const kContas[] = {
    "111110101",
    "111110101  ",
    "11111-010",
    "abc1",
    "",
    "   ",
    "9-",
    "conta'",
    "ÇÃO9",
    "Ç",
    "1234567890123456789012345678",
    "123456789012345678901234567",
    "12345678901234567890123456",
    "A\tB1",
};

// Ten-thousandths: 1250 is 0.1250 and 10050 is 1.0050; 2^53 is where a double stops holding every
// integer, and the last two are the int64 limits.
const std::int64_t kUnidades[] = {
    0,
    100,
    -100,
    123456700,
    -7,
    1250,
    -1250,
    10050,
    9999999999999900,
    (std::int64_t(1) << 53) - 100,
    std::int64_t(1) << 53,
    -(std::int64_t(1) << 53),
    9223372036854775807,
    -9223372036854775807 - 1,
};

const QDate kDatas[] = {QDate(2015, 3, 1),  QDate(1, 1, 1),  QDate(9999, 12, 31),
                        QDate(10000, 1, 1), QDate(-5, 6, 7), QDate()};

TEST(RegistrosEscritos, LancamentosComoOLayoutDefine)
{
    // Kept in scope for the whole test, so every writer call and every reference record is built
    // while it is active.
    testing_support::FormatoBrasileiro formato;
    for (const bool auxiliar : {true, false})
        for (std::size_t i = 0; i < std::size(kContas); ++i) {
            LinhaLancamento l;
            l.auxiliar = auxiliar;
            l.conta = QString::fromUtf8(kContas[i]);
            l.centro = QStringLiteral("12");
            l.valor = Currency::fromTenThousandths(kUnidades[i % std::size(kUnidades)]);
            l.data = kDatas[i % std::size(kDatas)];
            l.indicador = QStringLiteral("D");
            l.arquivamento = QStringLiteral("77");
            l.lancamento = QStringLiteral("77");
            // Sixty characters, so the history field is cut whenever its width is under 60.
            l.historico = QString(60, QLatin1Char('H'));
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                             .arg(auxiliar)
                             .arg(l.conta)
                             .arg(l.valor.tenThousandths())
                             .arg(l.data.toString(Qt::ISODate))
                             .toStdString());
            EXPECT_EQ(registroEscrito(LAYOUT_LANCAMENTOS, l), registroDefinido(LAYOUT_LANCAMENTOS, l));
        }
}

TEST(RegistrosEscritos, SaldosComoOLayoutDefine)
{
    testing_support::FormatoBrasileiro formato;
    for (const bool auxiliar : {true, false})
        for (std::size_t i = 0; i < std::size(kUnidades); ++i) {
            LinhaSaldo l;
            l.auxiliar = auxiliar;
            l.conta = QString::fromUtf8(kContas[i % std::size(kContas)]);
            l.data = kDatas[i % std::size(kDatas)];
            l.saldoInicial = Currency::fromTenThousandths(kUnidades[i]);
            l.debito = Currency::fromTenThousandths(kUnidades[(i + 1) % std::size(kUnidades)]);
            l.credito = Currency::fromTenThousandths(kUnidades[(i + 2) % std::size(kUnidades)]);
            l.saldoFinal = Currency::fromTenThousandths(kUnidades[(i + 3) % std::size(kUnidades)]);
            l.indicadorInicial = QStringLiteral("C");
            l.indicadorFinal = QStringLiteral(" ");
            SCOPED_TRACE(
                QStringLiteral("%1 %2 %3").arg(auxiliar).arg(l.conta).arg(kUnidades[i]).toStdString());
            EXPECT_EQ(registroEscrito(LAYOUT_SALDOS, l), registroDefinido(LAYOUT_SALDOS, l));
        }
}

} // namespace
