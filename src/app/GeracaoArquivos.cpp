/*
 * Runs the generation of the seven files. GeraArquivos creates a Geracao, which first checks the
 * month and the entity, saves the choices to TAVROPARAM.ini and writes the report header. It then
 * writes the files one by one in kArquivos order, each through its own step function. The status
 * row of a file is set to "2" while it is written, then to the step's code, or to "3" when the
 * file had no lines and was deleted. The loop stops on a refused entity name or on the window's
 * stop flag. limpar restores the window on every ending, including an exception, which is then
 * rethrown.
 */
#include "app/GeracaoArquivos.h"

#include "app/ArquivoCentroCusto.h"
#include "app/ArquivoLancamentos.h"
#include "app/ArquivoPlano.h"
#include "app/ArquivoSaida.h"
#include "app/ArquivoSaldos.h"
#include "app/ContextoArquivo.h"
#include "app/FiltroEmpresa.h"
#include "app/JanelaGeracao.h"
#include "app/StatusRelatorio.h"
#include "hostdb/TrataErros.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/MessageBox.h"

namespace app {

namespace {

// The title of every message box the run shows.
const QString kAtencao = QStringLiteral("Atenção");
// Sets both the size of the file table and the maximum of the all-files gauge.
constexpr int kTotalArquivos = 7;

// One of the seven files: its name pieces, its section title and its step.
struct DefinicaoArquivo {
    QString prefixo;
    QString sufixo;
    QString titulo;
    // The step receives its definition, so one function serves both the general and the auxiliary
    // variant, chosen by auxiliar.
    ResultadoArquivo (*gerar)(ContextoArquivo& contexto, const DefinicaoArquivo& definicao);
    bool auxiliar;
};

ResultadoArquivo centroCusto(ContextoArquivo& contexto, const DefinicaoArquivo&)
{
    return GERA_CENTRO_CUSTO(contexto);
}

ResultadoArquivo lancamentos(ContextoArquivo& contexto, const DefinicaoArquivo& definicao)
{
    return GERA_LANCAMENTOS(contexto, definicao.auxiliar, contexto.janela.dataInicial(),
                            contexto.janela.dataFinal());
}

ResultadoArquivo saldos(ContextoArquivo& contexto, const DefinicaoArquivo& definicao)
{
    return GERA_SALDOS(contexto, definicao.auxiliar, definicao.titulo, contexto.janela.dataInicial());
}

ResultadoArquivo plano(ContextoArquivo& contexto, const DefinicaoArquivo& definicao)
{
    return GERA_PLANO(contexto, definicao.auxiliar);
}

// The files in the order every run writes them.
const DefinicaoArquivo kArquivos[kTotalArquivos] = {
    {QStringLiteral("ARQ_4.9.3"), QStringLiteral("_CENTRO_CUSTO_DESPESA.txt"),
     QStringLiteral("4.9.3. Centro de Custo/Despesa"), centroCusto, false},
    {QStringLiteral("ARQ_4.1.1"), QStringLiteral("_LANC_DIARIO_AUXILIAR.txt"),
     QStringLiteral("4.1.1. Lançamentos Diario Auxiliar"), lancamentos, true},
    {QStringLiteral("ARQ_4.1.1"), QStringLiteral("_LANC_DIARIO_GERAL.txt"),
     QStringLiteral("4.1.1. Lançamentos Diario Geral"), lancamentos, false},
    {QStringLiteral("ARQ_4.1.2"), QStringLiteral("_SALDO_MESAL_DIARIO_GERAL.txt"),
     QStringLiteral("4.1.2. Saldos Mensais Diario Geral"), saldos, false},
    {QStringLiteral("ARQ_4.1.2"), QStringLiteral("_SALDO_MESAL_DIARIO_AUXILIAR.txt"),
     QStringLiteral("4.1.2. Saldos Mensais Diario Auxiliar"), saldos, true},
    {QStringLiteral("ARQ_4.9.2"), QStringLiteral("_PLANO_DIARIO_GERAL.txt"),
     QStringLiteral("4.9.2. Plano de Contas Diario Geral"), plano, false},
    {QStringLiteral("ARQ_4.9.2"), QStringLiteral("_PLANO_DIARIO_AUXILIAR.txt"),
     QStringLiteral("4.9.2. Plano de Contas Diario Auxiliar"), plano, true},
};

// The folder the run writes to: the box's text with one separator added when it lacks one, so
// that the folder's last name never glues onto the file names. An empty box stays empty: the
// files go to the working directory.
QString pastaDeSaida(const QString& textoCaminho)
{
    // For example, "C:\SAIDA" becomes "C:\SAIDA/", so the file names follow a separator;
    // "C:\SAIDA\" and "out/" come back unchanged.
    if (textoCaminho.isEmpty() || textoCaminho.endsWith(QLatin1Char('/')) ||
        textoCaminho.endsWith(QLatin1Char('\\')))
        return textoCaminho;
    return textoCaminho + QLatin1Char('/');
}

// One run, tied to one window. The folder text is captured once in iniciar, so editing the folder
// box while messages are let through does not change where the later files go.
class Geracao {
public:
    explicit Geracao(JanelaGeracao& janela) : janela_(janela), status_(janela) {}

    void executar();
    void limpar();

private:
    bool iniciar();
    bool gerarArquivo(const DefinicaoArquivo& definicao);
    void terminar();
    void zerarGauges();

    JanelaGeracao& janela_;
    StatusRelatorio status_;
    QString textoCaminho_; // the folder box's text as the run took it
    QString filtroEmpresa_;
    // The part gauge's starting maximum, used by zerarGauges and passed into each file's context.
    int maximoParte_ = 100;
};

// When iniciar refuses, or a file stops the loop, terminar is skipped, so no closing report
// section or final box is written.
void Geracao::executar()
{
    if (!iniciar())
        return;
    for (const DefinicaoArquivo& definicao : kArquivos)
        if (!gerarArquivo(definicao))
            return;
    terminar();
}

bool Geracao::iniciar()
{
    // The status list, gauges and report are reset before any check, so even a refused run leaves
    // the window cleared.
    janela_.limparListaStatus();
    zerarGauges();
    janela_.definirStatus(QString());
    janela_.repintar();
    janela_.mostrarVisualizar(false);
    status_.iniciar();
    janela_.definirParar(false);

    // An index of -1 means no month was chosen; the run stops before writing anything.
    if (janela_.indiceMes() == -1) {
        platform::messageBox(nullptr, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"),
                             kAtencao, platform::MB_ICONINFORMATION);
        janela_.focarMes();
        return false;
    }
    // The entity text goes into the queries and into every file name as typed: refuse what would
    // change the query or the folder before anything is written.
    const QString empresa = janela_.textoEmpresa();
    // A non-empty text is the reason for the refusal and is shown as is.
    const QString problema = problemaEmpresa(empresa);
    if (!problema.isEmpty()) {
        platform::messageBox(nullptr, problema, kAtencao, platform::MB_ICONWARNING);
        return false;
    }

    // The choices are saved only after both checks have passed.
    platform::IniFile parametros(RETORNA_CAMINHO(QStringLiteral("D")) + QStringLiteral("TAVROPARAM.ini"));
    parametros.writeString(QStringLiteral("SRP"), QStringLiteral("EMPRESA"), empresa);
    parametros.writeString(QStringLiteral("SRP"), QStringLiteral("NOME"), janela_.nomeEmpresa());
    parametros.writeString(QStringLiteral("SRP"), QStringLiteral("REFERENCIA"), janela_.textoMes());
    parametros.writeString(QStringLiteral("SRP"), QStringLiteral("CAMINHO"), janela_.textoCaminho());

    status_.escreverCabecalho();
    textoCaminho_ = janela_.textoCaminho();
    status_.definirPasta(pastaDeSaida(textoCaminho_));
    // The entity filter is built once from the text taken at the start and is reused by every
    // file.
    filtroEmpresa_ = FILTRO_EMPRESA(empresa);

    // These stay disabled for the whole run; terminar and limpar enable them again.
    janela_.habilitarGerar(false);
    janela_.habilitarVisualizar(false);
    janela_.mostrarVisualizar(false);
    janela_.repintar();
    return true;
}

bool Geracao::gerarArquivo(const DefinicaoArquivo& definicao)
{
    // The entity box may have been edited while the run let messages through.
    const QString empresa = janela_.textoEmpresa();
    const QString problema = problemaNomeEmpresa(empresa);
    if (!problema.isEmpty()) {
        platform::messageBox(nullptr, problema, kAtencao, platform::MB_ICONWARNING);
        return false;
    }
    // For example, prefix "ARQ_4.9.3", entity "01" and its suffix give
    // "ARQ_4.9.3_01_CENTRO_CUSTO_DESPESA.txt".
    const QString nome = definicao.prefixo + QLatin1Char('_') + empresa + definicao.sufixo;
    status_.ESCREVE_ESTATUS(nome, QStringLiteral("2"));

    QString codigo;
    {
        ArquivoSaida arquivo(pastaDeSaida(textoCaminho_) + nome);
        janela_.definirStatus(definicao.titulo);
        janela_.repintar();
        ContextoArquivo contexto{janela_, status_, arquivo, filtroEmpresa_, maximoParte_};
        // An empty result deletes the file and records "3"; otherwise fechar, which can throw,
        // closes it and the step's own code is used.
        if (definicao.gerar(contexto, definicao) == ResultadoArquivo::SemLinhas) {
            arquivo.apagar();
            codigo = QStringLiteral("3");
        } else {
            arquivo.fechar();
            codigo = contexto.codigoStatus;
        }
    }
    status_.ESCREVE_ESTATUS(nome, codigo);
    janela_.avancarGaugeTodos();
    janela_.repintar();
    // Letting messages through is what allows the stop flag and the entity box to change, which is
    // why both are checked between files.
    janela_.processarMensagens();

    // Cancelling is checked only between files, so the file in progress is always finished first.
    if (janela_.parar()) {
        platform::messageBox(nullptr, QStringLiteral("Operação Cancelada!!"), kAtencao,
                             platform::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void Geracao::terminar()
{
    zerarGauges();
    janela_.definirStatus(QString());
    janela_.repintar();
    status_.escreverFechamento();
    // TemErro decides which closing box appears and whether the button for viewing errors is
    // shown.
    if (TemErro) {
        platform::messageBox(
            nullptr, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
            kAtencao, platform::MB_ICONWARNING);
        janela_.mostrarVisualizar(true);
    } else {
        platform::messageBox(nullptr,
                             QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") +
                                 textoCaminho_,
                             kAtencao, platform::MB_ICONINFORMATION);
        janela_.mostrarVisualizar(false);
    }
    janela_.habilitarGerar(true);
    janela_.habilitarVisualizar(true);
}

void Geracao::zerarGauges()
{
    janela_.definirGaugeParte(maximoParte_, 0);
    janela_.definirGaugeTodos(kTotalArquivos, 0);
}

// This runs after every run, whether finished, refused, cancelled or thrown, so the window never
// keeps Gerar disabled.
void Geracao::limpar()
{
    zerarGauges();
    janela_.definirStatus(QString());
    janela_.repintar();
    janela_.habilitarGerar(true);
    janela_.habilitarCancelar(true);
    janela_.habilitarVisualizar(true);
}

} // namespace

void GeraArquivos(JanelaGeracao& janela)
{
    Geracao geracao(janela);
    try {
        geracao.executar();
    } catch (...) {
        geracao.limpar();
        throw;
    }
    geracao.limpar();
}

} // namespace app
