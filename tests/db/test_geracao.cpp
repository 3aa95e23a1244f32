// A whole generation run over the small fiscal year, compared byte for byte with the files worked
// out by hand from the record layouts, with its status list, report text and closing box.
#include "geracao/StatusRelatorio.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"

#include <QDate>
#include <gtest/gtest.h>

using testing_support::arquivoEsperado;
using testing_support::GeracaoTeste;

namespace {

// The templates are in the order the status list reports the files. Index i here pairs with index
// i in the images, line counts and sizes below.
const QStringList kSufixos = {
    QStringLiteral("ARQ_4.9.3_%1_CENTRO_CUSTO_DESPESA.txt"),
    QStringLiteral("ARQ_4.1.1_%1_LANC_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.1.1_%1_LANC_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2_%1_SALDO_MESAL_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2_%1_SALDO_MESAL_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.9.2_%1_PLANO_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.9.2_%1_PLANO_DIARIO_AUXILIAR.txt"),
};

// An empty company leaves nothing between the underscores, so "ARQ_4.9.3_%1_…" becomes
// "ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt".
QStringList nomes(const QString& empresa)
{
    QStringList lista;
    for (const QString& modelo : kSufixos)
        lista << modelo.arg(empresa);
    return lista;
}

// The first differing byte, for a message that points at the field.
QString primeiraDiferenca(const QByteArray& obtido, const QByteArray& esperado)
{
    // Only the common length is scanned. If every byte there matches, the sizes must differ, and
    // the last line reports them.
    const qsizetype n = std::min(obtido.size(), esperado.size());
    for (qsizetype i = 0; i < n; ++i)
        if (obtido[i] != esperado[i]) {
            // lastIndexOf gives -1 when there is no earlier newline, so the first record starts at
            // 0. For example, a difference at byte 25 with the previous '\n' at 19 gives a record
            // from byte 20, column 6.
            const qsizetype inicio = esperado.lastIndexOf('\n', i) + 1;
            return QStringLiteral("byte %1 (record from byte %2, column %3): got '%4', expected '%5'\n got: "
                                  "%6\n exp: %7")
                .arg(i)
                .arg(inicio)
                .arg(i - inicio + 1)
                .arg(QChar(obtido[i]))
                .arg(QChar(esperado[i]))
                .arg(QString::fromLatin1(obtido.mid(inicio, esperado.indexOf('\r', inicio) - inicio)))
                .arg(QString::fromLatin1(esperado.mid(inicio, esperado.indexOf('\r', inicio) - inicio)));
        }
    return QStringLiteral("sizes %1 and %2").arg(obtido.size()).arg(esperado.size());
}

// One fiscal-year case. linhas and tamanhos hold seven entries each, in the order of kSufixos.
struct CasoMarco {
    QString empresa;
    QString pastaEsperada;
    QStringList linhas;
    QStringList tamanhos;
};

class GeracaoMarco : public ::testing::TestWithParam<CasoMarco> {};

TEST_P(GeracaoMarco, WritesTheSevenFilesByteForByteWithStatusAndReport)
{
    const CasoMarco caso = GetParam();
    GeracaoTeste teste;
    teste.janela.nome = QStringLiteral("Prefeitura");
    teste.gerar(2, caso.empresa);
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    const QStringList arquivos = nomes(caso.empresa);
    for (const QString& nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray esperado = arquivoEsperado(caso.pastaEsperada, nome);
        const QByteArray obtido = teste.ler(nome);
        // EXPECT_TRUE with a streamed message builds the first-difference text only on failure,
        // instead of printing both whole files.
        EXPECT_TRUE(obtido == esperado) << primeiraDiferenca(obtido, esperado).toStdString();
    }

    ASSERT_EQ(teste.janela.linhasStatus.size(), 7);
    // The three files with image 0 are the three that the report below lists a problem for.
    const QList<int> imagens = {0, 1, 1, 1, 1, 0, 0};
    // The status line's date is the day the test runs.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "status line " << i << " (" << arquivos[i].toStdString() << ")");
        const auto& linha = teste.janela.linhasStatus[i];
        EXPECT_EQ(linha.nome, arquivos[i]);
        EXPECT_EQ(linha.imagem, imagens[i]);
        // Each file's status line shows its line count, today's date and its size in Kb, with a
        // decimal comma.
        EXPECT_EQ(linha.subitens, (QStringList{caso.linhas[i], hoje, caso.tamanhos[i]}));
    }

    const QStringList relatorio = {
        QStringLiteral("====================== RELACAO DE ERROS E INCONCISTENCIAS ========="),
        QString(),
        QStringLiteral("====================== PROBLEMA ==================================="),
        QStringLiteral("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. 3)"),
        QStringLiteral("SOLUCAO: ----------------------------------------------------------"),
        QStringLiteral(
            "INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIARES\" ITEM \"CADASTRO DE ENTIDADES\""),
        QString(67, QLatin1Char('-')),
        QString(),
        QStringLiteral("====================== PROBLEMA ==================================="),
        QStringLiteral("PLANO_DIARIO_GERAL == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. 621200000) (EMP. 00)"),
        QStringLiteral("SOLUCAO: ----------------------------------------------------------"),
        QStringLiteral("INFORME NO MODULO \"DIÁRIO RAZÃO JORB\" MENU \"PLANO DE CONTAS\""),
        QString(67, QLatin1Char('-')),
        QString(),
        QStringLiteral("====================== PROBLEMA ==================================="),
        QStringLiteral("PLANO_DIARIO_AUXILIAR == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. 621200000) (EMP. 00)"),
        QStringLiteral("SOLUCAO: ----------------------------------------------------------"),
        QStringLiteral("INFORME NO MODULO \"DIÁRIO RAZÃO JORB\" MENU \"PLANO DE CONTAS\""),
        QString(67, QLatin1Char('-')),
        QString(),
        QString(67, QLatin1Char('=')),
        QStringLiteral("FORAM ENCONTRADOS 3 ERROS NA GERACAO DOS ARQUIVOS"),
        QString(67, QLatin1Char('=')),
    };
    // Each problem is a block of heading, problem line, solution heading, where to fix it, and a
    // dashed line. A total of three closes the report.
    EXPECT_EQ(teste.janela.relatorio, relatorio);
    EXPECT_TRUE(app::TemErro);
    // The global counters agree with the three problems in the report.
    EXPECT_EQ(app::QtdErros, 3);

    // Exactly one message box appears, and it warns of the errors.
    ASSERT_EQ(teste.caixas.size(), 1);
    EXPECT_EQ(teste.caixas[0].text,
              QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(teste.caixas[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(teste.caixas[0].flags, 48);
    EXPECT_TRUE(teste.janela.visualizarVisivel);
    EXPECT_TRUE(teste.janela.gerarHabilitado);
    EXPECT_TRUE(teste.janela.visualizarHabilitado);
    EXPECT_TRUE(teste.janela.cancelarHabilitado);
    // Both gauges are back at zero after the run, while the overall maximum stays at one step per
    // file.
    EXPECT_EQ(teste.janela.gaugeParte.progresso, 0);
    EXPECT_EQ(teste.janela.gaugeTodos.progresso, 0);
    EXPECT_EQ(teste.janela.gaugeTodos.maximo, 7);
    EXPECT_EQ(teste.janela.status, QString());
}

// The consolidated case uses an empty company. The general and auxiliary journals of a case always
// share a line count and size.
INSTANTIATE_TEST_SUITE_P(Marco, GeracaoMarco,
                         ::testing::Values(CasoMarco{QString(),
                                                     QStringLiteral("consolidado_03"),
                                                     {"3", "13", "13", "9", "9", "15", "8"},
                                                     {"0,24 Kb", "3,63 Kb", "3,63 Kb", "0,95 Kb", "0,95 Kb",
                                                      "1,64 Kb", "0,88 Kb"}},
                                           CasoMarco{QStringLiteral("1"),
                                                     QStringLiteral("empresa_1_03"),
                                                     {"3", "7", "7", "6", "6", "15", "8"},
                                                     {"0,24 Kb", "1,96 Kb", "1,96 Kb", "0,63 Kb", "0,63 Kb",
                                                      "1,64 Kb", "0,88 Kb"}}),
                         [](const ::testing::TestParamInfo<CasoMarco>& info) {
                             // Test names must be non-empty and alphanumeric, so the empty company
                             // gets a fixed name instead of its value.
                             return info.param.empresa.isEmpty() ? std::string("Consolidado")
                                                                 : std::string("Empresa1");
                         });

} // namespace
