/*
 * Writes the chart-of-accounts file, general or auxiliary. GERA_PLANO first loads every account
 * code into a second dataset, takes the length of the first code returned and indexes that list on
 * BALCO. It then reads the chart query in the auxiliary dataset and writes only the accounts of
 * that length. For the general file, CONTA_PAI_CANDIDATA derives a parent code by zeroing the
 * trailing levels, and the parent is kept only when the list holds it. A description is reported
 * when TIRA_PONTUACAO leaves nothing of it.
 */
#include "geracao/ArquivoPlano.h"

#include "geracao/CamposRegistro.h"
#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"

#include <optional>

namespace geracao {

const QString CONSULTA_LISTA_CONTAS = QStringLiteral("SELECT  A.BALCO FROM CONPLA_TCE A ");

const QString CONSULTA_PLANO_GERAL =
    QStringLiteral("SELECT  DISTINCT   ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO,   "
                   "A.BALCO AS CODIGO_CONTA,   A.TIPO AS TIPO_CONTA,   "
                   "COALESCE(A.TITCO, 'CONTA NÃO INFORMADA') AS DESCRICAO_CONTA FROM CONPLA_TCE A ");

const QString CONSULTA_PLANO_AUXILIAR = CONSULTA_PLANO_GERAL + QStringLiteral("WHERE A.TIPO='A' ");

namespace {

// c[p..q], positions from 1, cut short where the code ends.
QString trecho(const QString& conta, int de, int ate)
{
    // For example, trecho("123456789", 8, 9) is mid(7, 2), which is "89". Past the end, mid
    // returns what remains, or an empty string.
    return conta.mid(de - 1, ate - de + 1);
}

// Removes every code unit up to the blank at both ends.
QString aparar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Code units 0 to 32 count as blank, so control characters are trimmed as well as spaces.
    while (inicio < fim && texto[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

const QString kSolucao = QStringLiteral("INFORME NO MODULO \"DIÁRIO RAZÃO JORB\" MENU \"PLANO DE CONTAS\"");

} // namespace

// The tests run from the last level up. A code whose positions 8-9 are not "00" drops them, so
// "123456712" gives "123456700". Otherwise the first zero tail that matches decides: "110100100"
// reaches the 8-15 test and gives "110100000", and "100000000" gives empty.
QString CONTA_PAI_CANDIDATA(const QString& c)
{
    if (aparar(trecho(c, 8, 9)) != QLatin1String("00"))
        return aparar(trecho(c, 1, 7)) + QStringLiteral("00");
    if (trecho(c, 2, 9) == QLatin1String("00000000"))
        return QString();
    if (aparar(trecho(c, 3, 10)) == QLatin1String("0000000"))
        return trecho(c, 1, 1) + QStringLiteral("00000000");
    if (aparar(trecho(c, 4, 11)) == QLatin1String("000000"))
        return trecho(c, 1, 2) + QStringLiteral("0000000");
    if (aparar(trecho(c, 5, 12)) == QLatin1String("00000"))
        return trecho(c, 1, 3) + QStringLiteral("000000");
    if (aparar(trecho(c, 6, 13)) == QLatin1String("0000"))
        return trecho(c, 1, 4) + QStringLiteral("00000");
    if (aparar(trecho(c, 8, 15)) == QLatin1String("00"))
        return trecho(c, 1, 5) + QStringLiteral("0000");
    return QString();
}

// General records are 110 characters: date 8, account 28, type 1, parent 28, description 45. The
// parent is blank when none was found.
const Campo<LinhaPlano> LAYOUT_PLANO_GERAL[5] = {
    {.largura = 8, .data = [](const LinhaPlano& l) { return l.dataAtualizacao; }},
    {.largura = 28, .formar = [](const LinhaPlano& l) { return l.conta; }},
    {.largura = 1, .formar = [](const LinhaPlano& l) { return l.tipo; }},
    {.largura = 28, .formar = [](const LinhaPlano& l) { return l.pai; }},
    {.largura = 45, .formar = [](const LinhaPlano& l) { return l.descricao; }},
};

// The auxiliary layout writes the account with "00" appended as the code and the account itself in
// the parent position, so LinhaPlano::pai is never read here.
const Campo<LinhaPlano> LAYOUT_PLANO_AUXILIAR[5] = {
    {.largura = 8, .data = [](const LinhaPlano& l) { return l.dataAtualizacao; }},
    {.largura = 28, .formar = [](const LinhaPlano& l) { return l.conta + QStringLiteral("00"); }},
    {.largura = 1, .formar = [](const LinhaPlano& l) { return l.tipo; }},
    {.largura = 28, .formar = [](const LinhaPlano& l) { return l.conta; }},
    {.largura = 45, .formar = [](const LinhaPlano& l) { return l.descricao; }},
};

ResultadoArquivo GERA_PLANO(ContextoArquivo& contexto, bool auxiliar)
{
    JanelaGeracao& janela = contexto.janela;
    platform::db::ClientDataSet& lista = janela.CDSAUX2();
    lista.close();
    lista.commandText = CONSULTA_LISTA_CONTAS;
    // The list query runs first because both the account length and the parent lookup need it
    // before any chart row is read.
    contexto.abrir(lista);
    // L: the length of the first code the database returns, not of the lowest one.
    const qsizetype tamanhoConta =
        lista.recordCount() > 0 ? lista.fieldByName(QStringLiteral("BALCO")).asString().size() : 0;
    // When the list is empty the length is 0, so only empty codes would pass the length test.
    // Indexing on BALCO lets findKey search the whole list for a candidate.
    lista.setIndexFieldNames(QStringLiteral("BALCO"));

    platform::db::ClientDataSet& cdsAux = janela.cdsAux();
    cdsAux.close();
    cdsAux.commandText = auxiliar ? CONSULTA_PLANO_AUXILIAR : CONSULTA_PLANO_GERAL;
    contexto.abrir(cdsAux);
    // An empty chart still returns Escrito, because the loop simply does not run.
    cdsAux.first();
    contexto.iniciarLinhas(cdsAux.recordCount());

    const auto& layout = auxiliar ? LAYOUT_PLANO_AUXILIAR : LAYOUT_PLANO_GERAL;
    const QString prefixoProblema =
        auxiliar ? QStringLiteral("PLANO_DIARIO_AUXILIAR == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. ")
                 : QStringLiteral("PLANO_DIARIO_GERAL == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. ");
    // The fields follow the current row: looked up once, read on every row; the record's fields
    // when the first account of the chart's length needs them, as reading them row by row would.
    const platform::db::Field conta = cdsAux.fieldByName(QStringLiteral("CODIGO_CONTA"));
    std::optional<platform::db::Field> data, tipo, descricao;
    LinhaPlano linha;
    QString textoDataLido;
    // A one-element key list, reused for every findKey call.
    QStringList chave(QString{});
    for (; !cdsAux.eof(); cdsAux.next()) {
        linha.conta = conta.asString();
        // Codes of any other length write nothing, but they still advance the line count.
        if (linha.conta.size() == tamanhoConta) {
            linha.pai.clear();
            if (!auxiliar) {
                // Only the general file looks up parents. A candidate that the list does not hold
                // leaves the parent blank.
                chave[0] = CONTA_PAI_CANDIDATA(linha.conta);
                if (!chave[0].isEmpty() && lista.findKey(chave))
                    linha.pai = chave[0];
            }
            if (!data) {
                data = cdsAux.fieldByName(QStringLiteral("DATA_ATUALIZACAO"));
                tipo = cdsAux.fieldByName(QStringLiteral("TIPO_CONTA"));
                descricao = cdsAux.fieldByName(QStringLiteral("DESCRICAO_CONTA"));
            }
            // Every row holds the same update date: it is read again only when its text changes.
            const QString textoData = data->asString();
            // The validity test forces a parse whenever the held date was never read or did not
            // parse, even if the text matches the last one.
            if (textoData != textoDataLido || !linha.dataAtualizacao.isValid()) {
                linha.dataAtualizacao = lerDataDiaMesAno(textoData);
                textoDataLido = textoData;
            }
            linha.tipo = tipo->asString();
            linha.descricao = LIMPA_TEXTO(descricao->asString());
            escreverRegistro(contexto.arquivo, layout, linha);

            // The problem is reported after the record is written. The entity is always given as
            // 00.
            if (TIRA_PONTUACAO(linha.descricao).isEmpty())
                contexto.reportarProblema(prefixoProblema + linha.conta + QStringLiteral(") (EMP. 00)"),
                                          kSolucao);
        }
        // Every row advances the line count, written or skipped, matching the total passed to
        // iniciarLinhas.
        contexto.avancarLinha();
    }
    return ResultadoArquivo::Escrito;
}

} // namespace geracao
