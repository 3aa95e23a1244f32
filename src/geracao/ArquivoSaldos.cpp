/*
 * Writes one monthly balance file. The chart of accounts is loaded and indexed on the account
 * code, then the month's balance rows are walked in order. A row becomes a LinhaSaldo, written
 * through LAYOUT_SALDOS, only when its account is found in the chart with type "A". Fields of both
 * datasets are looked up once, when first needed, and then read again on each row as the cursors
 * move. Every row, written or skipped, passes through contexto.avancarLinha, which can stop the
 * run with EAbort.
 */
#include "geracao/ArquivoSaldos.h"

#include "geracao/CamposRegistro.h"
#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntegerText.h"

#include <optional>

namespace geracao {

const QString CONSULTA_PLANO_NATUREZA = QStringLiteral("SELECT BALCO,D_C,TIPO FROM CONPLA_TCE");

QString CONSULTA_SALDOS(const QString& mm, const QString& filtroEmpresa)
{
    // The filter is appended as given after one blank, so it has to read as a continuation of the
    // WHERE clause. An empty filter leaves only a trailing blank.
    return QStringLiteral("SELECT * FROM CONPLA_TCE_MES A WHERE MES=") + mm + QLatin1Char(' ') +
           filtroEmpresa;
}

QString INDICADOR_SALDO(const QString& natureza, const QString& conta, platform::Currency valor)
{
    // The sign decides first, and the nature and the class matter only at exactly zero. For
    // example, -0.0001 gives "C" whatever natureza holds.
    if (valor.tenThousandths() < 0)
        return QStringLiteral("C");
    if (valor.tenThousandths() > 0)
        return QStringLiteral("D");
    if (!natureza.isEmpty())
        return natureza;
    // An empty code yields a null QChar, which matches no class and ends in the blank.
    const QChar classe = conta.isEmpty() ? QChar() : conta.front();
    if (classe == QLatin1Char('1') || classe == QLatin1Char('3') || classe == QLatin1Char('5'))
        return QStringLiteral("D");
    if (classe == QLatin1Char('2') || classe == QLatin1Char('4') || classe == QLatin1Char('6'))
        return QStringLiteral("C");
    // No nature and no known class: the column holds one blank, never a letter of another record.
    return QStringLiteral(" ");
}

int mesDoPeriodo(const QString& sDtIni)
{
    // Takes the 0-based positions 4 and 5. A shorter string yields fewer characters, which
    // strToInt receives as they are.
    return platform::strToInt(sDtIni.mid(4, 2));
}

// The widths 8+28+17+1+17+17+17+1 add up to the 106 characters of the record. The account field
// writes itself through escreverCampoConta.
const Campo<LinhaSaldo> LAYOUT_SALDOS[8] = {
    {.largura = 8, .data = [](const LinhaSaldo& l) { return l.data; }},
    campoConta<LinhaSaldo>(28),
    {.largura = 17, .valor = [](const LinhaSaldo& l) { return l.saldoInicial; }},
    {.largura = 1, .formar = [](const LinhaSaldo& l) { return l.indicadorInicial; }},
    {.largura = 17, .valor = [](const LinhaSaldo& l) { return l.debito; }},
    {.largura = 17, .valor = [](const LinhaSaldo& l) { return l.credito; }},
    {.largura = 17, .valor = [](const LinhaSaldo& l) { return l.saldoFinal; }},
    {.largura = 1, .formar = [](const LinhaSaldo& l) { return l.indicadorFinal; }},
};

ResultadoArquivo GERA_SALDOS(ContextoArquivo& contexto, bool auxiliar, const QString& titulo,
                             const QString& sDtIni)
{
    JanelaGeracao& janela = contexto.janela;
    janela.processarMensagens();

    // The month is zero-padded to two digits, so 3 becomes "03", both for the status and for the
    // query.
    const QString mm = QStringLiteral("%1").arg(mesDoPeriodo(sDtIni), 2, 10, QLatin1Char('0'));
    janela.definirStatus(titulo + QStringLiteral(" / Mês = ") + mm);
    janela.repintar();

    platform::db::ClientDataSet& plano = janela.CDSAUX2();
    // Closing first makes the open below run the new commandText.
    plano.close();
    plano.commandText = CONSULTA_PLANO_NATUREZA;
    contexto.abrir(plano);
    // findKey below searches this index, so the key list holds one value: the account code.
    plano.setIndexFieldNames(QStringLiteral("BALCO"));

    platform::db::ClientDataSet& saldos = janela.cdsBalancete();
    saldos.close();
    saldos.commandText = CONSULTA_SALDOS(mm, contexto.filtroEmpresa);
    contexto.abrir(saldos);
    saldos.first();
    // On no rows the function returns before the gauge is started and before anything is written.
    if (saldos.recordCount() < 1)
        return ResultadoArquivo::SemLinhas;

    // The gauge counts every balance row, including those that are skipped as non-analytic or
    // unknown.
    contexto.iniciarLinhas(saldos.recordCount());
    // Day 01 of the month, the same in every record; read at the first record that needs it.
    const QString textoData = QString(sDtIni).replace(QLatin1Char('.'), QLatin1Char('/')).mid(1, 10);
    // The fields follow the current row: looked up once, read on every row. A balance field is
    // looked up when the first analytic account needs it, as reading it row by row would.
    const platform::db::Field conta = saldos.fieldByName(QStringLiteral("BALCO"));
    std::optional<platform::db::Field> tipo, natureza, saldoInicial, debito, credito, saldoFinal;
    LinhaSaldo linha;
    linha.auxiliar = auxiliar;
    // A one-element key, reused on every row; only chave[0] changes.
    QStringList chave(QString{});
    for (; !saldos.eof(); saldos.next()) {
        linha.conta = conta.asString();
        chave[0] = linha.conta;
        // tipo and natureza are read after this call, so they give the values of the row it found.
        const bool achou = plano.findKey(chave);
        if (achou && !tipo)
            tipo = plano.fieldByName(QStringLiteral("TIPO"));
        // An unfound account skips the row. The short-circuit keeps tipo from being read while it
        // is still empty.
        if (achou && tipo->asString() == QLatin1String("A")) {
            if (!natureza) {
                natureza = plano.fieldByName(QStringLiteral("D_C"));
                // The date is parsed once and kept in linha for every later record. An invalid
                // textoData therefore throws EConvertError at the first analytic row.
                linha.data = lerDataDiaMesAno(textoData);
                saldoInicial = saldos.fieldByName(QStringLiteral("SALDO_INICIAL"));
                debito = saldos.fieldByName(QStringLiteral("DEBIT"));
                credito = saldos.fieldByName(QStringLiteral("CREDI"));
                saldoFinal = saldos.fieldByName(QStringLiteral("SALDO_FINAL"));
            }
            linha.saldoInicial = saldoInicial->asCurrency();
            linha.debito = debito->asCurrency();
            linha.credito = credito->asCurrency();
            linha.saldoFinal = saldoFinal->asCurrency();
            // The nature decides only a balance of zero.
            const bool algumZero =
                linha.saldoInicial.tenThousandths() == 0 || linha.saldoFinal.tenThousandths() == 0;
            // The nature is passed only when a balance is zero. The nonzero balance ignores it
            // anyway: an initial 0 with a final 150.00 gives the nature for the first indicator
            // and "D" for the second.
            const QString letra = algumZero ? natureza->asString() : QString();
            linha.indicadorInicial = INDICADOR_SALDO(letra, linha.conta, linha.saldoInicial);
            linha.indicadorFinal = INDICADOR_SALDO(letra, linha.conta, linha.saldoFinal);
            escreverRegistro(contexto.arquivo, LAYOUT_SALDOS, linha);
        }
        // Runs for skipped rows too, so the gauge reaches recordCount at the end.
        contexto.avancarLinha();
    }
    return ResultadoArquivo::Escrito;
}

} // namespace geracao
