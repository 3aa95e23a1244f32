#include "geracao/ArquivoSaldos.h"

#include "geracao/CamposRegistro.h"
#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntegerText.h"

namespace app {

const QString CONSULTA_PLANO_NATUREZA = QStringLiteral("SELECT BALCO,D_C,TIPO FROM CONPLA_TCE");

QString CONSULTA_SALDOS(const QString& mm, const QString& filtroEmpresa)
{
    return QStringLiteral("SELECT * FROM CONPLA_TCE_MES A WHERE MES=") + mm + QLatin1Char(' ') +
           filtroEmpresa;
}

QString INDICADOR_SALDO(const QString& natureza, const QString& conta, platform::Currency valor)
{
    if (valor.tenThousandths() < 0)
        return QStringLiteral("C");
    if (valor.tenThousandths() > 0)
        return QStringLiteral("D");
    if (!natureza.isEmpty())
        return natureza;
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
    return platform::strToInt(sDtIni.mid(4, 2));
}

const Campo<LinhaSaldo> LAYOUT_SALDOS[8] = {
    {8, [](const LinhaSaldo& l) { return DATA_DDMMAAAA(l.data); }},
    {28,
     [](const LinhaSaldo& l) { return LIMPA_TEXTO(l.auxiliar ? l.conta + QStringLiteral("00") : l.conta); }},
    {17, [](const LinhaSaldo& l) { return campoValor(l.saldoInicial); }},
    {1, [](const LinhaSaldo& l) { return l.indicadorInicial; }},
    {17, [](const LinhaSaldo& l) { return campoValor(l.debito); }},
    {17, [](const LinhaSaldo& l) { return campoValor(l.credito); }},
    {17, [](const LinhaSaldo& l) { return campoValor(l.saldoFinal); }},
    {1, [](const LinhaSaldo& l) { return l.indicadorFinal; }},
};

ResultadoArquivo GERA_SALDOS(ContextoArquivo& contexto, bool auxiliar, const QString& titulo,
                             const QString& sDtIni)
{
    JanelaGeracao& janela = contexto.janela;
    janela.processarMensagens();

    const QString mm = QStringLiteral("%1").arg(mesDoPeriodo(sDtIni), 2, 10, QLatin1Char('0'));
    janela.definirStatus(titulo + QStringLiteral(" / Mês = ") + mm);
    janela.repintar();

    platform::db::ClientDataSet& plano = janela.CDSAUX2();
    plano.close();
    plano.commandText = CONSULTA_PLANO_NATUREZA;
    plano.open();
    plano.setIndexFieldNames(QStringLiteral("BALCO"));

    platform::db::ClientDataSet& saldos = janela.cdsBalancete();
    saldos.close();
    saldos.commandText = CONSULTA_SALDOS(mm, contexto.filtroEmpresa);
    saldos.open();
    saldos.first();
    if (saldos.recordCount() < 1)
        return ResultadoArquivo::SemLinhas;

    contexto.iniciarLinhas(saldos.recordCount());
    // Day 01 of the month, the same in every record; read at the first record that needs it.
    const QString textoData = QString(sDtIni).replace(QLatin1Char('.'), QLatin1Char('/')).mid(1, 10);
    LinhaSaldo linha;
    linha.auxiliar = auxiliar;
    QStringList chave(QString{});
    for (; !saldos.eof(); saldos.next()) {
        linha.conta = saldos.fieldByName(QStringLiteral("BALCO")).asString();
        chave[0] = linha.conta;
        if (plano.findKey(chave) &&
            plano.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("A")) {
            const QString natureza = plano.fieldByName(QStringLiteral("D_C")).asString();
            if (!linha.data.isValid())
                linha.data = lerDataDiaMesAno(textoData);
            linha.saldoInicial = saldos.fieldByName(QStringLiteral("SALDO_INICIAL")).asCurrency();
            linha.debito = saldos.fieldByName(QStringLiteral("DEBIT")).asCurrency();
            linha.credito = saldos.fieldByName(QStringLiteral("CREDI")).asCurrency();
            linha.saldoFinal = saldos.fieldByName(QStringLiteral("SALDO_FINAL")).asCurrency();
            linha.indicadorInicial = INDICADOR_SALDO(natureza, linha.conta, linha.saldoInicial);
            linha.indicadorFinal = INDICADOR_SALDO(natureza, linha.conta, linha.saldoFinal);
            escreverRegistro(contexto.arquivo, LAYOUT_SALDOS, linha);
        }
        contexto.avancarLinha();
    }
    return ResultadoArquivo::Escrito;
}

} // namespace app
