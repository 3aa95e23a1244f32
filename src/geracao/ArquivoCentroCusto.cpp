/*
 * Writes the cost-centre file. One query over TABEMPRESA fills the shared auxiliary dataset, and
 * each row becomes a LinhaCentroCusto written through the three-field layout. The context runs the
 * query, receives the row count before the loop and collects a problem for every description that
 * is too short.
 */
#include "geracao/ArquivoCentroCusto.h"

#include "geracao/CamposRegistro.h"
#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"

namespace geracao {

// The date text is '01/01/' followed by CADCLI.MEXER, and the loop reads it back as
// day/month/year.
const QString CONSULTA_CENTRO_CUSTO =
    QStringLiteral("SELECT ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO, A.EMPRESA AS "
                   "CODIGO_CENTRO_CUSTO, A.NOME AS DESCRICAO FROM TABEMPRESA A ");

const Campo<LinhaCentroCusto> LAYOUT_CENTRO_CUSTO[3] = {
    {.largura = 8, .data = [](const LinhaCentroCusto& l) { return l.dataAtualizacao; }},
    {.largura = 28, .formar = [](const LinhaCentroCusto& l) { return LIMPA_TEXTO(l.codigo); }},
    {.largura = 45, .formar = [](const LinhaCentroCusto& l) { return l.descricao; }},
};

namespace {
const QString kSolucao = QStringLiteral(
    "INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIARES\" ITEM \"CADASTRO DE ENTIDADES\"");
}

ResultadoArquivo GERA_CENTRO_CUSTO(ContextoArquivo& contexto)
{
    platform::db::ClientDataSet& cdsAux = contexto.janela.cdsAux();
    cdsAux.close();
    cdsAux.commandText = CONSULTA_CENTRO_CUSTO;
    contexto.abrir(cdsAux);
    // An empty table writes nothing and returns SemLinhas before iniciarLinhas is ever called.
    if (cdsAux.recordCount() < 1)
        return ResultadoArquivo::SemLinhas;

    contexto.iniciarLinhas(cdsAux.recordCount());
    LinhaCentroCusto linha;
    for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
        linha.dataAtualizacao =
            lerDataDiaMesAno(cdsAux.fieldByName(QStringLiteral("DATA_ATUALIZACAO")).asString());
        linha.codigo = cdsAux.fieldByName(QStringLiteral("CODIGO_CENTRO_CUSTO")).asString();
        linha.descricao = LIMPA_TEXTO(cdsAux.fieldByName(QStringLiteral("DESCRICAO")).asString());
        escreverRegistro(contexto.arquivo, LAYOUT_CENTRO_CUSTO, linha);

        // The check runs on the cleaned description after the record is written, so a description
        // of 0 to 2 characters is still written and is also reported.
        if (linha.descricao.size() < 3)
            contexto.reportarProblema(QStringLiteral("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. ") +
                                          linha.codigo + QLatin1Char(')'),
                                      kSolucao);
        contexto.avancarLinha();
    }
    return ResultadoArquivo::Escrito;
}

} // namespace geracao
