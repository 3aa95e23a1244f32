// The status list and the report text: the fixed report lines, problem and solution blocks, the
// line count and the size column.
#include "geracao/JanelaSemTela.h"
#include "geracao/StatusRelatorio.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Exceptions.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace geracao;

void gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(conteudo);
}

// The five fixed report lines share one width of 67 characters, and the solution banner opens with
// "SOLUCAO: -".
TEST(LinhasRelatorio, EveryFixedLineIs67Characters)
{
    for (const QString& linha :
         {linhas_relatorio::CABECALHO, linhas_relatorio::BANNER_PROBLEMA, linhas_relatorio::BANNER_SOLUCAO,
          linhas_relatorio::FIM_BLOCO, linhas_relatorio::REGUA}) {
        SCOPED_TRACE(linha.toStdString());
        EXPECT_EQ(linha.size(), 67);
    }
    EXPECT_TRUE(linhas_relatorio::BANNER_SOLUCAO.startsWith(QStringLiteral("SOLUCAO: -")));
    EXPECT_EQ(linhas_relatorio::contagem(12),
              QStringLiteral("FORAM ENCONTRADOS 12 ERROS NA GERACAO DOS ARQUIVOS"));
}

// status writes everything into janela, which records the report lines in relatorio, the status
// rows in linhasStatus, how often the list was focused, and calls aoProcessarMensagens when
// messages are processed.
class Relatorio : public ::testing::Test {
protected:
    platform::db::SqlConnection conexao;
    platform::db::ClientDataSet balancete;
    JanelaSemTela janela{conexao, balancete};
    StatusRelatorio status{janela};
};

TEST_F(Relatorio, ProblemsAndSolutionsMakeSixLineBlocksAndCountOnlyProblems)
{
    // iniciar empties the report and resets the shared QtdErros and TemErro, as the second start
    // below confirms.
    status.iniciar();
    EXPECT_FALSE(TemErro);
    status.escreverCabecalho();
    status.ESCREVE_ERRO(QStringLiteral("problema 1"), QStringLiteral("P"));
    status.ESCREVE_ERRO(QStringLiteral("solução 1"), QStringLiteral("S"));
    status.ESCREVE_ERRO(QStringLiteral("problema 2"), QStringLiteral("P"));
    status.ESCREVE_ERRO(QStringLiteral("solução 2"), QStringLiteral("S"));
    status.escreverFechamento();

    // 2 header lines, then two blocks of 6 lines (problem banner, text, solution banner, text,
    // block end, blank), then 3 closing lines whose middle one, index 2 + 12 + 1 = 15, holds the
    // count.
    ASSERT_EQ(janela.relatorio.size(), 2 + 12 + 3);
    EXPECT_EQ(janela.relatorio[2], linhas_relatorio::BANNER_PROBLEMA);
    EXPECT_EQ(janela.relatorio[3], QStringLiteral("problema 1"));
    EXPECT_EQ(janela.relatorio[4], linhas_relatorio::BANNER_SOLUCAO);
    EXPECT_EQ(janela.relatorio[5], QStringLiteral("solução 1"));
    EXPECT_EQ(janela.relatorio[6], linhas_relatorio::FIM_BLOCO);
    EXPECT_EQ(janela.relatorio[7], QString());
    EXPECT_EQ(janela.relatorio[15], QStringLiteral("FORAM ENCONTRADOS 2 ERROS NA GERACAO DOS ARQUIVOS"));
    // Only the "P" entries are counted, so two problems with two solutions give 2, not 4.
    EXPECT_EQ(QtdErros, 2);
    EXPECT_TRUE(TemErro);

    // A new run counts only its own problems.
    status.iniciar();
    EXPECT_TRUE(janela.relatorio.isEmpty());
    EXPECT_EQ(QtdErros, 0);
    EXPECT_FALSE(TemErro);
}

// A lone "S" writes its 4 lines (banner, text, block end, blank) without counting. The kind is
// matched by case, so "p" writes nothing; either way TemErro is set.
TEST_F(Relatorio, ASolutionAloneOrAnUnknownKindStillMarksTheRunAsFaulty)
{
    status.iniciar();
    status.ESCREVE_ERRO(QStringLiteral("só a solução"), QStringLiteral("S"));
    EXPECT_EQ(janela.relatorio.size(), 4);
    EXPECT_EQ(QtdErros, 0);
    EXPECT_TRUE(TemErro);

    status.iniciar();
    status.ESCREVE_ERRO(QStringLiteral("nada"), QStringLiteral("p"));
    EXPECT_TRUE(janela.relatorio.isEmpty());
    EXPECT_EQ(QtdErros, 0);
    EXPECT_TRUE(TemErro);
}

TEST_F(Relatorio, StatusRowsBeginCompleteAndEndAsNothingFound)
{
    testing_support::FormatoBrasileiro formato;
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QLatin1Char('/');
    // The file holds 1100 + 7 = 1107 bytes in 2 CR LF lines, which gives the "2" and "1,08 Kb"
    // subitems once the row is completed.
    gravar(caminho + QStringLiteral("a.txt"), QByteArray(1100, 'x').append("\r\nfim\r\n"));
    status.definirPasta(caminho);
    int processadas = 0;
    janela.aoProcessarMensagens = [&](JanelaSemTela&) { ++processadas; };

    // Status "2" adds a row for the file, processes messages once and focuses the list once.
    status.ESCREVE_ESTATUS(QStringLiteral("a.txt"), QStringLiteral("2"));
    ASSERT_EQ(janela.linhasStatus.size(), 1);
    EXPECT_EQ(janela.linhasStatus[0].imagem, 2);
    EXPECT_EQ(processadas, 1);
    EXPECT_EQ(janela.focosLista, 1);

    // Status "1" for the same file updates that row: its image, then line count, today's short
    // date and size.
    status.ESCREVE_ESTATUS(QStringLiteral("a.txt"), QStringLiteral("1"));
    EXPECT_EQ(janela.linhasStatus[0].imagem, 1);
    EXPECT_EQ(janela.linhasStatus[0].subitens,
              (QStringList{QStringLiteral("2"), platform::formatShortDate(QDate::currentDate()),
                           QStringLiteral("1,08 Kb")}));

    // A status other than "1" only changes the image, so b.txt never gets subitems.
    status.ESCREVE_ESTATUS(QStringLiteral("b.txt"), QStringLiteral("2"));
    status.ESCREVE_ESTATUS(QStringLiteral("b.txt"), QStringLiteral("3"));
    EXPECT_EQ(janela.linhasStatus[1].imagem, 3);
    EXPECT_TRUE(janela.linhasStatus[1].subitens.isEmpty());
}

TEST_F(Relatorio, CompletingARowWhoseFileIsMissingRaisesAndLeavesTheRowBeingFilled)
{
    QTemporaryDir pasta;
    status.definirPasta(pasta.path() + QLatin1Char('/'));
    status.ESCREVE_ESTATUS(QStringLiteral("sumiu.txt"), QStringLiteral("2"));
    // The file is read before the row changes, so the exception leaves the image at 2 and the
    // subitems empty.
    EXPECT_THROW(status.ESCREVE_ESTATUS(QStringLiteral("sumiu.txt"), QStringLiteral("1")),
                 platform::EInOutError);
    EXPECT_EQ(janela.linhasStatus[0].imagem, 2);
    EXPECT_TRUE(janela.linhasStatus[0].subitens.isEmpty());
}

// CR LF ends count one line each, trailing text without an end counts one more, and an empty file
// gives 0; a missing file raises EInOutError.
TEST(ContaLinhas, CountsLineEndsAndTrailingText)
{
    QTemporaryDir pasta;
    const struct {
        QByteArray conteudo;
        int linhas;
    } casos[] = {
        {"", 0},
        {"abc", 1},
        {"abc\r\n", 1},
        {"abc\r\ndef", 2},
        {"\r\n\r\n\r\n", 3},
        {QByteArray(3 << 20, 'x') + "\r\n" + QByteArray(10, 'y'), 2}, // across read blocks
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << caso.conteudo.size() << " bytes: " << caso.conteudo.left(20).toStdString());
        const QString caminho = pasta.path() + QStringLiteral("/f.txt");
        gravar(caminho, caso.conteudo);
        EXPECT_EQ(CONTA_LINHAS(caminho), caso.linhas);
    }
    EXPECT_THROW(CONTA_LINHAS(pasta.path() + QStringLiteral("/nada.txt")), platform::EInOutError);
}

// Bytes are divided by 1024 and rounded to two decimals, with halves going up and trailing zeros
// dropped: 128 gives 0.125, shown as "0,13"; 896 gives 0.875, shown as "0,88"; 5 gives 0.0049,
// shown as "0"; 1500000 gives 1464.84375, shown as "1464,84".
TEST(TextoTamanho, KilobytesWithTwoDecimalsAtMostAndTheProcessSeparator)
{
    testing_support::FormatoBrasileiro formato;
    const struct {
        qint64 bytes;
        const char* texto;
    } casos[] = {
        {0, "0 Kb"},       {128, "0,13 Kb"},
        {512, "0,5 Kb"},   {1024, "1 Kb"},
        {1100, "1,07 Kb"}, {1500000, "1464,84 Kb"},
        {249, "0,24 Kb"},  {896, "0,88 Kb"},
        {5, "0 Kb"},       {1024 * 1024 * 1024, "1048576 Kb"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.bytes << " bytes");
        EXPECT_EQ(TEXTO_TAMANHO(caso.bytes), QString::fromLatin1(caso.texto));
    }

    // The decimal separator follows the process format, so switching it to '.' turns 1100 bytes
    // into "1.07 Kb".
    testing_support::FormatoBrasileiro ponto(QLatin1Char('.'));
    EXPECT_EQ(TEXTO_TAMANHO(1100), QStringLiteral("1.07 Kb"));
}

} // namespace
