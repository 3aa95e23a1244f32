/*
 * Builds and writes the journal-entry file for one month. CONSULTA_LANCAMENTOS assembles a union
 * of debit and credit totals per journal group. GERA_LANCAMENTOS runs that query in the shared
 * auxiliary dataset, fills one LinhaLancamento per row and writes it through the nine-field
 * layout. indicadorLancamento flips the letter for a negative total, and historicoLancamento
 * supplies a text from the entry type when the cleaned history is empty.
 */
#include "geracao/ArquivoLancamentos.h"

#include "geracao/CamposRegistro.h"
#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"

namespace geracao {

// Each head selects the debit half: rows with IE from 2 to 31 that have an account, totalled per
// group and given the letter 'D'.
const QString CABECA_LANCAMENTOS_AUXILIAR = QStringLiteral(
    "SELECT A.DATAE AS DATA_LANCAMENTO,   A.BALCO AS CODIGO_CONTA,   A.UG AS CODIGO_CENTRO_CUSTO,   "
    "CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS VALOR,   'D' AS INDICADOR_DEBITO_CREDITO,   "
    "A.SEQUENCIA AS NUMERO_ARQUIVAMENTO,   A.SEQUENCIA AS NUMERO_LANCAMENTO, A.IE,   "
    "SUBSTRING(A.DISCRI FROM 1 FOR 149) AS HISTORICO, COALESCE(A.UG,0) AS \"EMPRESA\" FROM CONDIA_TCE A   "
    "WHERE IE>=2 AND IE<32 AND  A.BALCO IS NOT NULL ");

const QString CABECA_LANCAMENTOS_GERAL = QStringLiteral(
    "SELECT A.DATAE AS DATA_LANCAMENTO,   A.BALCO AS CODIGO_CONTA,   A.UG AS CODIGO_CENTRO_CUSTO,   "
    "CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS VALOR,   'D' AS INDICADOR_DEBITO_CREDITO,   "
    "A.SEQUENCIA AS NUMERO_ARQUIVAMENTO,   A.SEQUENCIA AS NUMERO_LANCAMENTO, A.IE,   "
    "SUBSTRING(A.DISCRI FROM 1 FOR 149) AS HISTORICO, COALESCE(A.UG,0) AS \"EMPRESA\" FROM CONDIA_TCE A   "
    "WHERE IE>=2 AND IE<32 AND A.BALCO IS NOT NULL ");

// filtroEmpresa is pasted in as it is, right after the WHERE conditions, so it must be empty or a
// condition joined with its own AND. sDtIni and sDtFim must already be date literals that the
// database accepts.
QString CONSULTA_LANCAMENTOS(bool auxiliar, const QString& filtroEmpresa, const QString& sDtIni,
                             const QString& sDtFim)
{
    // The entity and the month restrict both halves of the union alike.
    const QString restricao = filtroEmpresa + QStringLiteral("   AND (A.DATAE >= ") + sDtIni +
                              QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(") ");
    // The pieces are joined with no separator, so each one keeps its own leading or trailing
    // blank. The credit half repeats the debit half with CREDI and 'C', and ORDER BY 1,2 sorts the
    // whole union by date, then by account.
    const QString pecas[] = {
        auxiliar ? CABECA_LANCAMENTOS_AUXILIAR : CABECA_LANCAMENTOS_GERAL,
        restricao,
        QStringLiteral(
            "GROUP BY A.BALCO, A.DATAE, A.UG, A.SEQUENCIA, A.IE, SUBSTRING(A.DISCRI FROM 1 FOR 149)  "),
        QStringLiteral("HAVING CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) <> 0 "),
        QStringLiteral(" "),
        QStringLiteral("UNION ALL "),
        QStringLiteral(" "),
        QStringLiteral("SELECT A.DATAE AS DATA_LANCAMENTO, "),
        QStringLiteral("  A.BALCO AS CODIGO_CONTA, "),
        QStringLiteral("  A.UG AS CODIGO_CENTRO_CUSTO, "),
        QStringLiteral("  CAST(SUM(A.CREDI) AS NUMERIC(18,2)) AS VALOR, "),
        QStringLiteral("  'C' AS INDICADOR_DEBITO_CREDITO, "),
        QStringLiteral("  A.SEQUENCIA AS NUMERO_ARQUIVAMENTO, "),
        QStringLiteral("  A.SEQUENCIA AS NUMERO_LANCAMENTO, A.IE, "),
        QStringLiteral("  SUBSTRING(A.DISCRI FROM 1 FOR 149) AS HISTORICO, COALESCE(A.UG,0) AS \"EMPRESA\" "),
        QStringLiteral("FROM CONDIA_TCE A "),
        QStringLiteral("  WHERE IE>=2 AND IE<32 AND A.BALCO IS NOT NULL "),
        restricao,
        QStringLiteral(
            "GROUP BY A.BALCO, A.DATAE, A.SEQUENCIA, A.IE, SUBSTRING(A.DISCRI FROM 1 FOR 149), A.UG  "),
        QStringLiteral("HAVING CAST(SUM(A.CREDI) AS NUMERIC(18,2)) <> 0 "),
        QStringLiteral("ORDER BY 1,2"),
    };
    QString consulta;
    // The reserve is only a size hint: the fixed pieces plus the restriction, which appears twice.
    consulta.reserve(1200 + 2 * restricao.size());
    for (const QString& peca : pecas)
        consulta += peca;
    return consulta;
}

// The fields total 284 characters: 8+28+28+28+17+1+12+12+150. The fourth field is always blank.
const Campo<LinhaLancamento> LAYOUT_LANCAMENTOS[9] = {
    {.largura = 8, .data = [](const LinhaLancamento& l) { return l.data; }},
    campoConta<LinhaLancamento>(28),
    {.largura = 28, .formar = [](const LinhaLancamento& l) { return LIMPA_TEXTO(l.centro); }},
    {.largura = 28, .formar = [](const LinhaLancamento&) { return QString(); }},
    {.largura = 17, .valor = [](const LinhaLancamento& l) { return l.valor; }},
    {.largura = 1, .formar = [](const LinhaLancamento& l) { return l.indicador; }},
    {.largura = 12, .formar = [](const LinhaLancamento& l) { return LIMPA_TEXTO(l.arquivamento); }},
    {.largura = 12, .formar = [](const LinhaLancamento& l) { return LIMPA_TEXTO(l.lancamento); }},
    // Only the first 49 characters of the 150 can hold text.
    {.largura = 150, .formar = [](const LinhaLancamento& l) { return l.historico.left(49); }},
};

// A non-empty cleaned history wins. The fallback depends only on IE compared as text, so for
// example IE "3" with a blank history gives an empty string.
QString historicoLancamento(const QString& historico, const QString& ie)
{
    QString limpo = LIMPA_TEXTO(historico);
    if (!limpo.isEmpty())
        return limpo;
    if (ie == QLatin1String("2"))
        return QStringLiteral("ABERTURA ORÇAMENTÁRIO");
    if (ie == QLatin1String("4"))
        return QStringLiteral("LANÇAMENTO DE ROTINA");
    return QString();
}

// The sign is taken from the ten-thousandths count, so a zero total keeps the query's letter. For
// example, letter "D" with -15.00 gives "C", and any letter other than "D" is treated as "C".
QString indicadorLancamento(const QString& letra, platform::Currency valor)
{
    const bool negativo = valor.tenThousandths() < 0;
    if (letra == QLatin1String("D"))
        return negativo ? QStringLiteral("C") : QStringLiteral("D");
    return negativo ? QStringLiteral("D") : QStringLiteral("C");
}

ResultadoArquivo GERA_LANCAMENTOS(ContextoArquivo& contexto, bool auxiliar, const QString& sDtIni,
                                  const QString& sDtFim)
{
    platform::db::ClientDataSet& cdsAux = contexto.janela.cdsAux();
    cdsAux.close();
    cdsAux.commandText = CONSULTA_LANCAMENTOS(auxiliar, contexto.filtroEmpresa, sDtIni, sDtFim);
    contexto.abrir(cdsAux);
    // A month with no journal lines writes nothing and returns SemLinhas.
    if (cdsAux.recordCount() < 1)
        return ResultadoArquivo::SemLinhas;

    contexto.iniciarLinhas(cdsAux.recordCount());
    // The fields follow the current row: looked up once, read on every row.
    const auto campo = [&](const char* nome) { return cdsAux.fieldByName(QLatin1String(nome)); };
    const platform::db::Field data = campo("DATA_LANCAMENTO");
    const platform::db::Field conta = campo("CODIGO_CONTA");
    const platform::db::Field centro = campo("CODIGO_CENTRO_CUSTO");
    const platform::db::Field valor = campo("VALOR");
    const platform::db::Field indicador = campo("INDICADOR_DEBITO_CREDITO");
    const platform::db::Field arquivamento = campo("NUMERO_ARQUIVAMENTO");
    const platform::db::Field lancamento = campo("NUMERO_LANCAMENTO");
    const platform::db::Field historico = campo("HISTORICO");
    const platform::db::Field ie = campo("IE");
    LinhaLancamento linha;
    // auxiliar is set once, before the loop. Every other member is overwritten on each row, so
    // nothing carries over from one record to the next.
    linha.auxiliar = auxiliar;
    for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
        linha.data = data.asDate();
        linha.conta = conta.asString();
        linha.centro = centro.asString();
        linha.valor = valor.asCurrency();
        // The indicator depends on the sign of the value, so it is set only after valor has been
        // read.
        linha.indicador = indicadorLancamento(indicador.asString(), linha.valor);
        linha.arquivamento = arquivamento.asString();
        linha.lancamento = lancamento.asString();
        // The entry type matters only for a history that cleans to nothing.
        QString limpo = LIMPA_TEXTO(historico.asString());
        // Calling historicoLancamento with an empty history skips a second cleaning and goes
        // straight to the IE fallback.
        linha.historico = limpo.isEmpty() ? historicoLancamento(QString(), ie.asString()) : std::move(limpo);
        // Each row yields exactly one record, written in layout order.
        escreverRegistro(contexto.arquivo, LAYOUT_LANCAMENTOS, linha);
        contexto.avancarLinha();
    }
    return ResultadoArquivo::Escrito;
}

} // namespace geracao
