// The per-file frame seen from the window at each moment the run lets messages through: what the
// status row, the label, the gauges and the file on disk show there, and where a stop request
// takes effect.
#include "geracao/StatusRelatorio.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using testing_support::GeracaoTeste;

namespace {

// The file names of a consolidated run, where the empty company gives the double underscore, in
// status-row order.
const QStringList kArquivos = {
    QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"),
    QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.1.1__LANC_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_AUXILIAR.txt"),
};

// Content planted before the run, so stale files can be told apart from written ones.
const QByteArray kAntigo = "conteudo de uma geracao anterior\r\n";

QStringList arquivosNaPasta(const QString& pasta)
{
    // Files only, sorted by name.
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

// One line per moment the run processes messages: which file, which moment, and what the window
// and the disk show then.
class Momentos {
public:
    explicit Momentos(GeracaoTeste& teste) : teste_(teste) {}

    void registrar(const geracao::JanelaSemTela& janela)
    {
        // The last row is the file being worked on at this moment.
        const auto& linha = janela.linhasStatus.last();
        // The counter is keyed by the row count. The first call for a row is its start, and a
        // later call while the row shows image 2 is the balance pause.
        const int vez = ++vezesPorLinha_[int(janela.linhasStatus.size())];
        QString momento;
        // Image 2 marks a row in progress. Any other image is the row's end state.
        if (linha.imagem != 2)
            momento = QStringLiteral("fim %1 parte=%2/%3 todos=%4 subitens=%5")
                          .arg(linha.imagem)
                          .arg(janela.gaugeParte.progresso)
                          .arg(janela.gaugeParte.maximo)
                          .arg(janela.gaugeTodos.progresso)
                          .arg(linha.subitens.size());
        else
            momento = QStringLiteral("%1 rotulo=%2").arg(vez == 1 ? "linha" : "saldo", janela.status);
        log << linha.nome + QLatin1Char(' ') + momento + QStringLiteral(" arquivo=") + arquivo(linha.nome);
    }

    QStringList log;

private:
    QString arquivo(const QString& nome) const
    {
        // The ".parcial" copy is the temporary name the file is written under. Lines are counted
        // by CRLF.
        const QString parcial = nome + QStringLiteral(".parcial");
        if (teste_.existe(parcial))
            return QStringLiteral("%1parcial %2 linhas")
                .arg(teste_.existe(nome) ? "final e " : "")
                .arg(teste_.ler(parcial).count("\r\n"));
        if (!teste_.existe(nome))
            return QStringLiteral("ausente");
        const QByteArray conteudo = teste_.ler(nome);
        // The file still holds the planted content, so the run has not touched it.
        if (conteudo == kAntigo)
            return QStringLiteral("antigo");
        return QStringLiteral("%1 linhas").arg(conteudo.count("\r\n"));
    }

    GeracaoTeste& teste_;
    // Calls so far for each row count.
    QMap<int, int> vezesPorLinha_;
};

TEST(GeracaoEtapas, OldFilesGoFirstAndEachFileIsWrittenUnderATemporaryNameUntilItsRowIsCompleted)
{
    GeracaoTeste teste;
    for (const QString& nome : kArquivos) {
        // Both a final and a ".parcial" stale copy are planted for each file.
        for (const QString& antigoNome : {nome, nome + QStringLiteral(".parcial")}) {
            QFile antigo(teste.pastaSaida() + antigoNome);
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write(kAntigo);
        }
    }
    Momentos momentos(teste);
    teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) { momentos.registrar(janela); };
    // June has no journal lines and no balances: files 2 to 5 meet the empty-result rule.
    teste.gerar(5, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    // Record counts of the three files that survive: cost centre and both charts.
    const QStringList linhas = {teste.janela.linhasStatus[0].subitens.value(0),
                                teste.janela.linhasStatus[5].subitens.value(0),
                                teste.janela.linhasStatus[6].subitens.value(0)};
    // Every row's first moment already shows its file absent, so all stale copies, temporary ones
    // included, are gone before the first file starts. The label at a row's start still carries
    // the previous file's title. Balance files pause once more under their own title with an empty
    // ".parcial".
    const QStringList esperado = {
        kArquivos[0] + QStringLiteral(" linha rotulo= arquivo=ausente"),
        kArquivos[0] + QStringLiteral(" fim 0 parte=3/3 todos=1 subitens=3 arquivo=%1 linhas").arg(linhas[0]),
        kArquivos[1] + QStringLiteral(" linha rotulo=4.9.3. Centro de Custo/Despesa arquivo=ausente"),
        // The empty-result rule leaves the file gauge as the previous file left it.
        kArquivos[1] + QStringLiteral(" fim 3 parte=3/3 todos=2 subitens=0 arquivo=ausente"),
        kArquivos[2] + QStringLiteral(" linha rotulo=4.1.1. Lançamentos Diario Auxiliar arquivo=ausente"),
        kArquivos[2] + QStringLiteral(" fim 3 parte=3/3 todos=3 subitens=0 arquivo=ausente"),
        kArquivos[3] + QStringLiteral(" linha rotulo=4.1.1. Lançamentos Diario Geral arquivo=ausente"),
        kArquivos[3] +
            QStringLiteral(" saldo rotulo=4.1.2. Saldos Mensais Diario Geral arquivo=parcial 0 linhas"),
        kArquivos[3] + QStringLiteral(" fim 3 parte=3/3 todos=4 subitens=0 arquivo=ausente"),
        kArquivos[4] +
            QStringLiteral(" linha rotulo=4.1.2. Saldos Mensais Diario Geral / Mês = 06 arquivo=ausente"),
        kArquivos[4] +
            QStringLiteral(" saldo rotulo=4.1.2. Saldos Mensais Diario Auxiliar arquivo=parcial 0 linhas"),
        kArquivos[4] + QStringLiteral(" fim 3 parte=3/3 todos=5 subitens=0 arquivo=ausente"),
        kArquivos[5] +
            QStringLiteral(" linha rotulo=4.1.2. Saldos Mensais Diario Auxiliar / Mês = 06 arquivo=ausente"),
        kArquivos[5] +
            QStringLiteral(" fim 0 parte=16/16 todos=6 subitens=3 arquivo=%1 linhas").arg(linhas[1]),
        kArquivos[6] + QStringLiteral(" linha rotulo=4.9.2. Plano de Contas Diario Geral arquivo=ausente"),
        kArquivos[6] + QStringLiteral(" fim 0 parte=9/9 todos=7 subitens=3 arquivo=%1 linhas").arg(linhas[2]),
    };
    EXPECT_EQ(momentos.log, esperado);
    // Only the three written files remain. No ".parcial" is left behind.
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), (QStringList{kArquivos[6], kArquivos[5], kArquivos[0]}));
    EXPECT_NE(linhas[0], QStringLiteral("0"));
    EXPECT_NE(linhas[1], QStringLiteral("0"));
}

struct CasoParada {
    // Label used in failure messages.
    const char* quando;
    // Whether the request is made at this moment: the number of rows so far and how many times
    // messages were processed for the last row.
    bool (*pedir)(const geracao::JanelaSemTela& janela, int vez);
    int arquivos; // files written or deleted before the run stops
    // Expected report length at the stop: two opening lines plus six per problem block written so
    // far.
    int linhasRelatorio;
};

class GeracaoParadaEm : public ::testing::TestWithParam<CasoParada> {};

TEST_P(GeracaoParadaEm, TheRequestTakesEffectAtTheStopCheckAfterTheFile)
{
    const CasoParada caso = GetParam();
    GeracaoTeste teste;
    int vez = 0;
    qsizetype linhaAnterior = 0;
    teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) {
        // `vez` counts consecutive calls with the same row count and restarts at 1 when a new row
        // appears.
        vez = janela.linhasStatus.size() == linhaAnterior ? vez + 1 : 1;
        linhaAnterior = janela.linhasStatus.size();
        if (caso.pedir(janela, vez))
            janela.Parar = true;
    };
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    // Even a stop asked in the middle of a file lets that file finish. The number of rows equals
    // the number of files handled.
    ASSERT_EQ(teste.janela.linhasStatus.size(), caso.arquivos) << caso.quando;
    for (const auto& linha : teste.janela.linhasStatus) {
        SCOPED_TRACE(linha.nome.toStdString());
        EXPECT_NE(linha.imagem, 2);
        // Every row, the interrupted one included, ends with its three subitems.
        EXPECT_EQ(linha.subitens.size(), 3);
    }
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()).size(), caso.arquivos);
    // Only the cancel box: no closing lines in the report and no end box.
    ASSERT_EQ(teste.caixas.size(), 1);
    EXPECT_EQ(teste.caixas[0].text, QStringLiteral("Operação Cancelada!!"));
    EXPECT_EQ(teste.janela.relatorio.size(), caso.linhasRelatorio);
    // The closing box of the report is never written.
    EXPECT_NE(teste.janela.relatorio.last(), geracao::linhas_relatorio::REGUA);
    EXPECT_FALSE(teste.janela.visualizarVisivel);
    EXPECT_TRUE(teste.janela.gerarHabilitado);
    EXPECT_EQ(teste.janela.gaugeTodos.progresso, 0);
}

INSTANTIATE_TEST_SUITE_P(Momentos, GeracaoParadaEm,
                         ::testing::Values(
                             // The balance file's own pause, after its title and before its queries.
                             CasoParada{"no saldo geral",
                                        [](const geracao::JanelaSemTela& janela, int vez) {
                                            // Second call on row 4 is the general balance file's
                                            // pause. By then only the cost-centre problem exists,
                                            // so 2 + 6 = 8 report lines.
                                            return janela.linhasStatus.size() == 4 && vez == 2;
                                        },
                                        4, 8},
                             // The pause after the seventh file: the stop check still follows it.
                             CasoParada{"depois do setimo arquivo",
                                        [](const geracao::JanelaSemTela& janela, int) {
                                            // Row 7 in its end state. All three problem blocks are
                                            // in: 2 + 3×6 = 20 lines.
                                            return janela.linhasStatus.size() == 7 &&
                                                   janela.linhasStatus.last().imagem != 2;
                                        },
                                        7, 20}),
                         [](const ::testing::TestParamInfo<CasoParada>& info) {
                             return info.index == 0 ? std::string("SaldoGeral")
                                                    : std::string("DepoisDoSetimo");
                         });

} // namespace
