#include "geracao/GeracaoArquivos.h"

#include "geracao/ArquivoCentroCusto.h"
#include "geracao/ArquivoLancamentos.h"
#include "geracao/ArquivoPlano.h"
#include "geracao/ArquivoSaida.h"
#include "geracao/ArquivoSaldos.h"
#include "geracao/ContextoArquivo.h"
#include "geracao/FiltroEmpresa.h"
#include "geracao/JanelaGeracao.h"
#include "geracao/Sincronizacao.h"
#include "geracao/StatusRelatorio.h"
#include "geracao/TravaGeracao.h"
#include "hostdb/TrataErros.h"
#include "platform/rtl/EndSignal.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ForcedEnd.h"
#include "platform/rtl/IniFile.h"

#include <QDir>
#include <optional>

namespace geracao {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
constexpr int kTotalArquivos = 7;

// What the user chose when the run started: every file of the run takes its name, filter and
// dates from here, whatever the boxes hold later.
struct Escolhas {
    QString textoMes;
    QString empresa;
    QString nome;
    QString caminho;
    QString dataInicial;
    QString dataFinal;
};

// One of the seven files: its name pieces, its section title and its step.
struct DefinicaoArquivo {
    QString prefixo;
    QString sufixo;
    QString titulo;
    ResultadoArquivo (*gerar)(ContextoArquivo& contexto, const DefinicaoArquivo& definicao,
                              const Escolhas& escolhas);
    bool auxiliar;

    QString nome(const QString& empresa) const { return prefixo + QLatin1Char('_') + empresa + sufixo; }
};

ResultadoArquivo centroCusto(ContextoArquivo& contexto, const DefinicaoArquivo&, const Escolhas&)
{
    return GERA_CENTRO_CUSTO(contexto);
}

ResultadoArquivo lancamentos(ContextoArquivo& contexto, const DefinicaoArquivo& definicao,
                             const Escolhas& escolhas)
{
    return GERA_LANCAMENTOS(contexto, definicao.auxiliar, escolhas.dataInicial, escolhas.dataFinal);
}

ResultadoArquivo saldos(ContextoArquivo& contexto, const DefinicaoArquivo& definicao,
                        const Escolhas& escolhas)
{
    return GERA_SALDOS(contexto, definicao.auxiliar, definicao.titulo, escolhas.dataInicial);
}

ResultadoArquivo plano(ContextoArquivo& contexto, const DefinicaoArquivo& definicao, const Escolhas&)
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
    if (textoCaminho.isEmpty() || textoCaminho.endsWith(QLatin1Char('/')) ||
        textoCaminho.endsWith(QLatin1Char('\\')))
        return textoCaminho;
    return textoCaminho + QLatin1Char('/');
}

// The run under way, or the last one an end signal reached: what the end line tells. A forced end
// reads it from another thread, so it changes only in a change of the end state
// (platform/rtl/ForcedEnd.h); it is never destroyed, since a forced end may come while exit()
// destroys the statics.
GeracaoInterrompida& estadoDaGeracao()
{
    static GeracaoInterrompida* const estado = new GeracaoInterrompida;
    return *estado;
}

class Geracao {
public:
    explicit Geracao(JanelaGeracao& janela) : janela_(janela), status_(janela) {}

    void executar();
    void limpar();

private:
    bool iniciar();
    bool reservarArquivos();
    void apagarArquivosAnteriores();
    void sincronizarPastaDeSaida();
    bool gerarArquivo(const DefinicaoArquivo& definicao);
    void terminar();
    void zerarGauges();

    JanelaGeracao& janela_;
    StatusRelatorio status_;
    Escolhas escolhas_;
    QString pasta_; // the folder the files go to, from escolhas_.caminho
    QString filtroEmpresa_;
    int maximoParte_ = 100;
    bool escolhasTravadas_ = false;
    std::optional<TravaGeracao> trava_;
    bool pastaPorSincronizar_ = false; // names deleted or renamed since the folder's last sync
};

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
    janela_.limparListaStatus();
    zerarGauges();
    janela_.definirStatus(QString());
    janela_.repintar();
    janela_.mostrarVisualizar(false);
    status_.iniciar();
    janela_.definirParar(false);

    if (janela_.indiceMes() == -1) {
        janela_.mostrarMensagem(QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"),
                                kAtencao, JanelaGeracao::Icone::Informacao);
        janela_.focarMes();
        return false;
    }
    escolhas_ = Escolhas{janela_.textoMes(),     janela_.textoEmpresa(), janela_.nomeEmpresa(),
                         janela_.textoCaminho(), janela_.dataInicial(),  janela_.dataFinal()};
    // The entity text goes into the queries and into every file name as typed: refuse what would
    // change the query or the folder before anything is written.
    const QString problema = problemaEmpresa(escolhas_.empresa);
    if (!problema.isEmpty()) {
        janela_.mostrarMensagem(problema, kAtencao, JanelaGeracao::Icone::Aviso);
        return false;
    }
    pasta_ = pastaDeSaida(escolhas_.caminho);
    if (!reservarArquivos())
        return false;

    platform::IniFile parametros(RETORNA_CAMINHO(QStringLiteral("D")) + QStringLiteral("TAVROPARAM.ini"));
    parametros.writeStrings(QStringLiteral("SRP"), {{QStringLiteral("EMPRESA"), escolhas_.empresa},
                                                    {QStringLiteral("NOME"), escolhas_.nome},
                                                    {QStringLiteral("REFERENCIA"), escolhas_.textoMes},
                                                    {QStringLiteral("CAMINHO"), escolhas_.caminho}});

    status_.escreverCabecalho();
    status_.definirPasta(pasta_);
    filtroEmpresa_ = FILTRO_EMPRESA(escolhas_.empresa);

    janela_.habilitarGerar(false);
    janela_.habilitarVisualizar(false);
    janela_.mostrarVisualizar(false);
    janela_.habilitarEscolhas(false);
    escolhasTravadas_ = true;
    platform::changeEndState([this](platform::EndStateChange&) {
        estadoDaGeracao() = GeracaoInterrompida{true, pasta_, {}, {}};
    });
    janela_.repintar();

    apagarArquivosAnteriores();
    sincronizarPastaDeSaida();
    return true;
}

// Taken before anything is written, the settings file included: a run refused here changes
// nothing. Another run of the entity into this folder would delete this one's files and have its
// own renamed by it.
bool Geracao::reservarArquivos()
{
    trava_.emplace(pasta_, escolhas_.empresa);
    if (trava_->obtida())
        return true;
    const QString pasta = pasta_.isEmpty() ? QDir::currentPath() : pasta_;
    const QString exportacao =
        escolhas_.empresa.isEmpty()
            ? QStringLiteral("Outra exportação dos arquivos consolidados")
            : QStringLiteral("Outra exportação da entidade \"%1\"").arg(escolhas_.empresa);
    janela_.mostrarMensagem(exportacao +
                                QStringLiteral(" está gravando arquivos na pasta \"%1\". Aguarde o fim "
                                               "dela ou escolha outra pasta.")
                                    .arg(pasta),
                            kAtencao, JanelaGeracao::Icone::Aviso);
    return false;
}

// A deletion or a rename is on the disk only once the folder is: until then a power cut can bring
// back an old file or lose a finished one's name.
void Geracao::sincronizarPastaDeSaida()
{
    pastaPorSincronizar_ = false;
    sincronizarPasta(pasta_);
}

// Files an earlier run left under the names this run writes would sit beside this run's files as
// if they belonged to it; a run that ends early must leave only its own.
void Geracao::apagarArquivosAnteriores()
{
    for (const DefinicaoArquivo& definicao : kArquivos) {
        const QString caminho = pasta_ + definicao.nome(escolhas_.empresa);
        apagarArquivoAnterior(caminho);
        apagarArquivoAnterior(caminhoParcial(caminho));
    }
    pastaPorSincronizar_ = true;
}

bool Geracao::gerarArquivo(const DefinicaoArquivo& definicao)
{
    platform::abortIfEndRequested();
    const QString nome = definicao.nome(escolhas_.empresa);
    status_.ESCREVE_ESTATUS(nome, QStringLiteral("2"));
    platform::abortIfEndRequested();

    QString codigo;
    {
        // The file being written is the one a stop deletes; it is named so with its creation.
        ArquivoSaida arquivo(pasta_ + nome, [&nome] { estadoDaGeracao().descartado = nome; });
        janela_.definirStatus(definicao.titulo);
        janela_.repintar();
        ContextoArquivo contexto{janela_, status_, arquivo, filtroEmpresa_, maximoParte_};
        if (definicao.gerar(contexto, definicao, escolhas_) == ResultadoArquivo::SemLinhas) {
            arquivo.apagar([] { estadoDaGeracao().descartado.clear(); });
            codigo = QStringLiteral("3");
        } else {
            pastaPorSincronizar_ = true;
            arquivo.concluir([&nome] {
                estadoDaGeracao().descartado.clear();
                estadoDaGeracao().concluidos << nome;
            });
            codigo = contexto.codigoStatus;
        }
    }
    status_.ESCREVE_ESTATUS(nome, codigo);
    janela_.avancarGaugeTodos();
    janela_.repintar();
    janela_.processarMensagens();
    platform::abortIfEndRequested();

    if (janela_.parar()) {
        sincronizarPastaDeSaida();
        janela_.mostrarMensagem(QStringLiteral("Operação Cancelada!!"), kAtencao,
                                JanelaGeracao::Icone::Informacao);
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
    sincronizarPastaDeSaida();
    if (TemErro) {
        janela_.mostrarMensagem(
            QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"), kAtencao,
            JanelaGeracao::Icone::Aviso);
        janela_.mostrarVisualizar(true);
    } else {
        janela_.mostrarMensagem(QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") +
                                    escolhas_.caminho,
                                kAtencao, JanelaGeracao::Icone::Informacao);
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

void Geracao::limpar()
{
    zerarGauges();
    janela_.definirStatus(QString());
    janela_.repintar();
    janela_.habilitarGerar(true);
    janela_.habilitarCancelar(true);
    janela_.habilitarVisualizar(true);
    if (escolhasTravadas_)
        janela_.habilitarEscolhas(true);
    // A run that an exception ends keeps the files it finished: their names are made durable
    // too, as far as the disk allows.
    if (pastaPorSincronizar_) {
        pastaPorSincronizar_ = false;
        try {
            sincronizarPasta(pasta_);
        } catch (const platform::Exception&) {
        }
    }
}

} // namespace

GeracaoInterrompida geracaoInterrompidaPorSinal()
{
    return estadoDaGeracao();
}

void GeraArquivos(JanelaGeracao& janela)
{
    Geracao geracao(janela);
    const auto aoTerminar = [&geracao] {
        geracao.limpar();
        // A run that an end signal reaches is the one whose files the program names as it ends.
        platform::changeEndState([](platform::EndStateChange&) {
            if (!platform::endRequested())
                estadoDaGeracao() = GeracaoInterrompida{};
        });
    };
    try {
        geracao.executar();
    } catch (...) {
        aoTerminar();
        throw;
    }
    aoTerminar();
}

} // namespace geracao
