// How a generation run starts and ends: the month check, the entity texts, the settings file, the
// closing box, failures of the database and the disk, the choices held for the whole run, the
// stop request and the output folder as typed.
#include "geracao/GeracaoArquivos.h"
#include "geracao/StatusRelatorio.h"
#include "geracao/TravaGeracao.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/IniFile.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/LimiteDeTamanho.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::arquivoEsperado;
using testing_support::arquivosNaPasta;
using testing_support::GeracaoTeste;
using testing_support::imagens;
using testing_support::kCentroCusto;
using testing_support::kLancAuxiliar;
using testing_support::kLancGeral;
using testing_support::kPlanoAuxiliar;
using testing_support::kPlanoGeral;
using testing_support::kSaldoAuxiliar;
using testing_support::kSaldoGeral;
using testing_support::kSemProblemas;
using testing_support::LimiteDeTamanho;

namespace {

// Every test calls this after its run, so each way a run can end (success, refusal, error, disk
// failure or stop) must leave both gauges at zero, the status text empty and the three buttons
// enabled.
void esperarJanelaRestaurada(const GeracaoTeste& teste)
{
    EXPECT_EQ(teste.janela.gaugeParte.progresso, 0);
    EXPECT_EQ(teste.janela.gaugeTodos.progresso, 0);
    EXPECT_EQ(teste.janela.status, QString());
    EXPECT_TRUE(teste.janela.gerarHabilitado);
    EXPECT_TRUE(teste.janela.cancelarHabilitado);
    EXPECT_TRUE(teste.janela.visualizarHabilitado);
}

// Calling gerar() with no arguments leaves the month unchosen. The window is first given an old
// report, an old status row and a visible viewer. This shows the run clears all three before the
// month check refuses it.
TEST(GeracaoInicio, WithoutAMonthNothingIsWrittenAndTheMonthBoxGetsTheFocus)
{
    GeracaoTeste teste;
    teste.janela.relatorio << QStringLiteral("relatório anterior");
    teste.janela.linhasStatus.append({QStringLiteral("linha anterior"), 1, {}});
    teste.janela.visualizarVisivel = true;
    teste.gerar();

    // The refusal is exactly one box. Nothing goes to teste.erro.
    ASSERT_EQ(teste.caixas.size(), 1);
    EXPECT_EQ(teste.caixas[0].text, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"));
    EXPECT_EQ(teste.caixas[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(teste.caixas[0].flags, 64);
    // focosMes counts how often the month box was given the focus. One refusal gives it exactly
    // once.
    EXPECT_EQ(teste.janela.focosMes, 1);
    EXPECT_TRUE(teste.janela.linhasStatus.isEmpty());
    EXPECT_TRUE(teste.janela.relatorio.isEmpty());
    EXPECT_FALSE(teste.janela.visualizarVisivel);
    // The month check comes before both the output folder and the settings file are touched.
    EXPECT_TRUE(arquivosNaPasta(teste.pastaSaida()).isEmpty());
    EXPECT_FALSE(QFile::exists(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini")));
    esperarJanelaRestaurada(teste);
}

TEST(GeracaoInicio, TheSettingsFileGetsTheFourKeysInOrder)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(kSemProblemas));
    teste.janela.nome = QStringLiteral("Prefeitura Municipal de São João");
    // Month index 2 is March: the same index gives "03 - Março" here and "Mês = 03" in the gauge
    // test. The second argument is the entity text.
    teste.gerar(2, QStringLiteral("1"));
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    QFile ini(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The file is compared byte for byte. One comparison therefore checks the key order (EMPRESA,
    // NOME, REFERENCIA, CAMINHO), the CRLF line ends, the CP1252 encoding of "ã" and "ç", and that
    // CAMINHO is the folder as typed, trailing separator included.
    const QByteArray esperado = platform::encodeCp1252(
        QStringLiteral(
            "[SRP]\r\nEMPRESA=1\r\nNOME=Prefeitura Municipal de São João\r\nREFERENCIA=03 - Março\r\n"
            "CAMINHO=") +
        teste.pastaSaida() + QStringLiteral("\r\n"));
    EXPECT_EQ(ini.readAll(), esperado);
}

TEST(GeracaoInicio, EntityTextsThatWouldChangeTheQueryOrTheFolderEndTheRunBeforeAnythingIsWritten)
{
    // The cases cover text that could change the query ("1 OR 1=1"), digits followed by letters,
    // path pieces ("..", "/", "\", ":") and numbers outside the signed 64-bit range. Two are
    // given: a 20-digit value, and the minimum minus one.
    for (const QString& empresa :
         {QStringLiteral("1 OR 1=1"), QStringLiteral("12abc"), QStringLiteral("../1"), QStringLiteral("1/2"),
          QStringLiteral("a\\b"), QStringLiteral("1:2"), QStringLiteral("12345678901234567890"),
          QStringLiteral("-9223372036854775809")}) {
        SCOPED_TRACE(empresa.toStdString());
        GeracaoTeste teste;
        teste.gerar(2, empresa);
        // A refused entity text is reported only through the box, not as an error.
        EXPECT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
        ASSERT_EQ(teste.caixas.size(), 1);
        EXPECT_EQ(teste.caixas[0].caption, QStringLiteral("Atenção"));
        // The box quotes the rejected text itself, so each case can be told apart in its message.
        EXPECT_TRUE(teste.caixas[0].text.contains(empresa)) << teste.caixas[0].text.toStdString();
        EXPECT_TRUE(teste.janela.linhasStatus.isEmpty());
        EXPECT_TRUE(teste.janela.relatorio.isEmpty());
        EXPECT_TRUE(arquivosNaPasta(teste.pastaSaida()).isEmpty());
        EXPECT_FALSE(QFile::exists(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini")));
        // The folder above the output folder is listed too. This shows that "../1" created nothing
        // beside the output folder either.
        QDir acima(teste.pastaSaida());
        acima.cdUp();
        EXPECT_EQ(arquivosNaPasta(acima.path()), (QStringList{"bin", "dados", "saida"}));
        esperarJanelaRestaurada(teste);
    }
}

// "abc" is accepted while "12abc" is refused. A text with no digits at all produces the
// consolidated contents. The file names still carry the text as typed.
TEST(GeracaoInicio, AnEntityTextWithoutDigitsIsAConsolidatedRunUnderItsOwnNames)
{
    GeracaoTeste teste;
    teste.gerar(2, QStringLiteral("abc"));
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_EQ(teste.ler(QStringLiteral("ARQ_4.1.1_abc_LANC_DIARIO_GERAL.txt")),
              arquivoEsperado(QStringLiteral("consolidado_03"), kLancGeral));
    // The first status row is always the cost-center file (4.9.3). That is the first file of every
    // run.
    EXPECT_EQ(teste.janela.linhasStatus[0].nome, QStringLiteral("ARQ_4.9.3_abc_CENTRO_CUSTO_DESPESA.txt"));
}

// The name keeps the leading blank ("ARQ_4.1.1_ 1_…"). The contents equal entity 1's expected
// file, so the query read " 1" as the number 1.
TEST(GeracaoInicio, BlanksAroundTheEntityNumberGoIntoTheQueryAndTheNames)
{
    GeracaoTeste teste;
    teste.gerar(2, QStringLiteral(" 1"));
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_EQ(
        teste.ler(QStringLiteral("ARQ_4.1.1_ 1_LANC_DIARIO_GERAL.txt")),
        arquivoEsperado(QStringLiteral("empresa_1_03"), QStringLiteral("ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt")));
}

TEST(GeracaoInicio, ASignedEntityNumberRunsAsTheQueryComparesIt)
{
    GeracaoTeste mais;
    mais.gerar(2, QStringLiteral("+1"));
    ASSERT_TRUE(mais.erro.isEmpty()) << mais.erro.toStdString();
    // "+1" is named as typed but selects the rows of entity 1.
    EXPECT_EQ(
        mais.ler(QStringLiteral("ARQ_4.1.1_+1_LANC_DIARIO_GERAL.txt")),
        arquivoEsperado(QStringLiteral("empresa_1_03"), QStringLiteral("ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt")));

    // The ends of the 64-bit range the database reads the number in, and codes inside it.
    for (const QString& empresa :
         {QStringLiteral("-5"), QStringLiteral("-9223372036854775808"), QStringLiteral("9223372036854775807"),
          QStringLiteral("000000000000000000000005")}) {
        SCOPED_TRACE(empresa.toStdString());
        GeracaoTeste semLinhas;
        semLinhas.gerar(2, empresa);
        ASSERT_TRUE(semLinhas.erro.isEmpty()) << semLinhas.erro.toStdString();
        // Image strings are in file order: cost center, auxiliary journal, general journal,
        // general balances, auxiliary balances, general chart, auxiliary chart. For an entity
        // without rows, the four journal and balance rows get "3" and their files are absent.
        EXPECT_EQ(imagens(semLinhas), QStringList({"0", "3", "3", "3", "3", "0", "0"}));
        // Only the cost-center file and the two chart files are written, each under the entity
        // text exactly as typed, leading zeros and signs included.
        EXPECT_EQ(arquivosNaPasta(semLinhas.pastaSaida()),
                  (QStringList{"ARQ_4.9.2_" + empresa + "_PLANO_DIARIO_AUXILIAR.txt",
                               "ARQ_4.9.2_" + empresa + "_PLANO_DIARIO_GERAL.txt",
                               "ARQ_4.9.3_" + empresa + "_CENTRO_CUSTO_DESPESA.txt"}));
        // A run that leaves files unwritten still ends with a single warning box.
        ASSERT_EQ(semLinhas.caixas.size(), 1);
        EXPECT_EQ(semLinhas.caixas[0].caption, QStringLiteral("Atenção"));
    }
}

// A clean run ends with five report lines: header, blank line, ruler, a count of zero errors and a
// closing ruler. The viewer stays hidden.
TEST(GeracaoFim, ARunWithoutProblemsEndsWithTheSuccessBoxAndFiveReportLines)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(kSemProblemas));
    teste.janela.visualizarVisivel = true;
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    EXPECT_EQ(imagens(teste), QStringList({"1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(teste.janela.relatorio,
              (QStringList{geracao::linhas_relatorio::CABECALHO, QString(), geracao::linhas_relatorio::REGUA,
                           QStringLiteral("FORAM ENCONTRADOS 0 ERROS NA GERACAO DOS ARQUIVOS"),
                           geracao::linhas_relatorio::REGUA}));
    ASSERT_EQ(teste.caixas.size(), 1);
    // The box text joins the message to the output folder with two carriage returns, and ends with
    // the folder as typed.
    EXPECT_EQ(teste.caixas[0].text,
              QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") +
                  teste.pastaSaida());
    EXPECT_EQ(teste.caixas[0].flags, 64);
    EXPECT_FALSE(teste.janela.visualizarVisivel);
    // TemErro is shared state read after the run. It stays false when no problem was found.
    EXPECT_FALSE(geracao::TemErro);
    esperarJanelaRestaurada(teste);
}

// Two runs are made on one window. Seven rows rather than fourteen, three errors rather than six,
// and a 23-line report show that rows, counters and report start fresh each run.
TEST(GeracaoFim, ASecondRunCountsOnlyItsOwnProblems)
{
    GeracaoTeste teste;
    teste.gerar(2, QString());
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_EQ(teste.janela.linhasStatus.size(), 7);
    EXPECT_EQ(geracao::QtdErros, 3);
    EXPECT_EQ(teste.janela.relatorio.size(), 23);
    // The second run overwrites the first run's file with the same contents rather than appending
    // to it.
    EXPECT_EQ(teste.ler(kLancGeral), arquivoEsperado(QStringLiteral("consolidado_03"), kLancGeral));
}

TEST(GeracaoFim, GaugesStepPerRowAndPerFile)
{
    GeracaoTeste teste;
    QList<QPair<int, int>> parteAoTerminar;
    QList<int> todosAoTerminar;
    // The hook runs each time the run pumps messages. Keeping only calls where the last row is no
    // longer at image 2 (being filled) samples the gauges just after each file ends.
    teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) {
        if (janela.linhasStatus.last().imagem != 2) {
            parteAoTerminar << qMakePair(janela.gaugeParte.progresso, janela.gaugeParte.maximo);
            todosAoTerminar << janela.gaugeTodos.progresso;
        }
    };
    teste.gerar(2, QString());
    // Rows of the query, skipped ones included: 3 entities, 13 journal groups twice, 11 balance
    // rows twice, 16 distinct chart rows and 9 of type A.
    EXPECT_EQ(parteAoTerminar,
              (QList<QPair<int, int>>{{3, 3}, {13, 13}, {13, 13}, {11, 11}, {11, 11}, {16, 16}, {9, 9}}));
    // The overall gauge steps once per finished file, from 1 to 7 against a maximum of 7.
    EXPECT_EQ(todosAoTerminar, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(teste.janela.gaugeTodos.maximo, 7);
    // The status line of each balance file names the month being generated as two digits.
    EXPECT_TRUE(teste.janela.statusMostrados.contains(
        QStringLiteral("4.1.2. Saldos Mensais Diario Geral / Mês = 03")));
    EXPECT_TRUE(teste.janela.statusMostrados.contains(
        QStringLiteral("4.1.2. Saldos Mensais Diario Auxiliar / Mês = 03")));
}

TEST(GeracaoFalhas, AFailingQueryEndsTheRunWithItsRowBeingFilledAndTheWindowRestored)
{
    // Two client rows make the fiscal-year subquery of the first file return two values.
    GeracaoTeste teste(
        GeracaoTeste::anoPequeno(QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2016');\n")));
    teste.gerar(2, QString());
    EXPECT_FALSE(teste.erro.isEmpty());
    ASSERT_EQ(teste.janela.linhasStatus.size(), 1);
    // The failing row stays at image 2, the state of a file still being filled.
    EXPECT_EQ(teste.janela.linhasStatus[0].imagem, 2);
    // The file being written goes, under its final name and its temporary one.
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), QStringList());
    // The report keeps only the header and the blank line written before the first file. No
    // closing lines and no box follow an error.
    EXPECT_EQ(teste.janela.relatorio, (QStringList{geracao::linhas_relatorio::CABECALHO, QString()}));
    EXPECT_FALSE(teste.janela.visualizarVisivel);
    EXPECT_TRUE(teste.caixas.isEmpty());
    esperarJanelaRestaurada(teste);
}

TEST(GeracaoFalhas, AFolderAtAFilesNameEndsTheRunNamingItBeforeAnyFileIsWritten)
{
    // A folder in a file's place cannot be deleted as a file; older files of the other names go.
    for (const QString& bloqueado : {kLancAuxiliar, kLancAuxiliar + QStringLiteral(".parcial")}) {
        SCOPED_TRACE(bloqueado.toStdString());
        GeracaoTeste teste;
        ASSERT_TRUE(QDir().mkpath(teste.pastaSaida() + bloqueado + QStringLiteral("/conteudo")));
        // An old cost-center file is planted first. The folder afterwards holds only the blocker,
        // so older files of the other names were deleted before the run stopped.
        QFile antigo(teste.pastaSaida() + kCentroCusto);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.close();
        teste.gerar(2, QString());
        EXPECT_TRUE(teste.erro.startsWith(QStringLiteral("Há uma pasta com o nome do arquivo \"") +
                                          teste.pastaSaida() + bloqueado + QStringLiteral("\" (")))
            << teste.erro.toStdString();
        // No status row exists, so the check happens before the first file starts.
        EXPECT_EQ(imagens(teste), QStringList());
        EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), QStringList{bloqueado});
        // The blocking folder's own contents are left untouched.
        EXPECT_EQ(arquivosNaPasta(teste.pastaSaida() + bloqueado), QStringList{QStringLiteral("conteudo")});
        esperarJanelaRestaurada(teste);
    }
}

TEST(GeracaoFalhas, AFileTheDiskCannotHoldEndsTheRunWithTheSystemsReasonAndIsDeleted)
{
    // 30 000 journal entries in March: an auxiliary journal file of about 8.6 MB.
    GeracaoTeste teste(GeracaoTeste::anoPequeno(QStringLiteral(
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
        "  WHILE (I < 30000) DO BEGIN\n"
        "    INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)\n"
        "      VALUES (:I + 1000, '2015-03-10', '111110101', 1, 2, 10.5, 0, 'LANCAMENTO ' || :I);\n"
        "    I = I + 1;\n"
        "  END\n"
        "END^\n"
        "SET TERM ; ^\n")));
    const qint64 banco = QFileInfo(teste.suite.databasePath()).size();
    // The database itself must stay under the limit. Otherwise the limit would stop the database
    // rather than the output file.
    ASSERT_LT(banco, 6 * 1024 * 1024);
    {
        // The 6 MiB limit is 6 × 1024 × 1024 = 6 291 456 bytes. The braces end the limiter's scope
        // before any checks read files.
        LimiteDeTamanho limite(6 * 1024 * 1024);
        teste.gerar(2, QString());
    }
    // The error passes on the system's "File too large" reason with the full path of the file that
    // could not be written.
    EXPECT_EQ(
        teste.erro,
        QStringLiteral("Cannot write file \"%1\": File too large").arg(teste.pastaSaida() + kLancAuxiliar));
    // The cost-center file finished ("0"). The auxiliary journal row stays at "2", and its partly
    // written file is gone from the folder.
    EXPECT_EQ(imagens(teste), QStringList({"0", "2"}));
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), QStringList{kCentroCusto});
    esperarJanelaRestaurada(teste);
}

TEST(GeracaoFalhas, ASettingsFileThatCannotBeWrittenEndsTheRunBeforeTheReportAndTheFiles)
{
    GeracaoTeste teste;
    // A folder with a child entry takes the settings file's name, so the file cannot be created
    // there.
    ASSERT_TRUE(QDir().mkpath(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini/x")));
    teste.gerar(2, QString());
    EXPECT_TRUE(teste.erro.contains(QStringLiteral("TAVROPARAM.ini"))) << teste.erro.toStdString();
    // The report, the status rows and the output files all stay empty. This shows the settings
    // file is written before any of them.
    EXPECT_TRUE(teste.janela.relatorio.isEmpty());
    EXPECT_TRUE(teste.janela.linhasStatus.isEmpty());
    EXPECT_TRUE(arquivosNaPasta(teste.pastaSaida()).isEmpty());
    esperarJanelaRestaurada(teste);
}

TEST(GeracaoEscolhas, WhatTheUserChoseAtTheStartHoldsForEveryFileWhateverTheBoxesSayLater)
{
    GeracaoTeste teste;
    const QString outraPasta = teste.suite.root() + QStringLiteral("/outra/");
    ASSERT_TRUE(QDir().mkpath(outraPasta));
    QList<bool> habilitadasEntreArquivos;
    // The hook records whether the choice boxes are enabled between files. It then retypes month,
    // entity, name and folder, as a user could while a run goes on.
    teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) {
        habilitadasEntreArquivos << janela.escolhasHabilitadas;
        // What a user could type while the boxes stayed open: another month, entity and folder.
        janela.escolherMes(10, QStringLiteral("2015"));
        janela.empresa = QStringLiteral("2");
        janela.nome = QStringLiteral("Outra");
        janela.caminho = outraPasta;
    };
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_FALSE(habilitadasEntreArquivos.isEmpty());
    // The boxes are disabled at every pump during the run and enabled again once it ends.
    EXPECT_FALSE(habilitadasEntreArquivos.contains(true));
    EXPECT_TRUE(teste.janela.escolhasHabilitadas);

    // The files still match consolidated March in the original folder. The values typed mid-run
    // changed neither the query nor the names.
    EXPECT_EQ(imagens(teste), QStringList({"0", "1", "1", "1", "1", "0", "0"}));
    const QStringList nomes = {kCentroCusto,   kLancAuxiliar, kLancGeral,    kSaldoGeral,
                               kSaldoAuxiliar, kPlanoGeral,   kPlanoAuxiliar};
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(teste.ler(nome), arquivoEsperado(QStringLiteral("consolidado_03"), nome));
    }
    // The folder typed mid-run receives nothing.
    EXPECT_EQ(arquivosNaPasta(outraPasta), QStringList());
    EXPECT_EQ(teste.caixas.size(), 1);
    esperarJanelaRestaurada(teste);
}

TEST(GeracaoEscolhas, TheBoxesOpenAgainHoweverTheRunEnds)
{
    struct Caso {
        const char* nome;
        QString extraSql;
        bool cancelar;
    };
    const Caso casos[] = {
        {"cancelada", QString(), true},
        {"erro na consulta", QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2016');\n"), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        GeracaoTeste teste(GeracaoTeste::anoPequeno(caso.extraSql));
        bool fechadasDuranteARun = false;
        // The flag is overwritten at each pump, so the check below reads the state seen at the
        // last pump of the run.
        teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) {
            fechadasDuranteARun = !janela.escolhasHabilitadas;
            // Only the "cancelada" case requests a stop. The other case ends through the failing
            // query.
            janela.Parar = caso.cancelar;
        };
        teste.gerar(2, QString());
        EXPECT_TRUE(fechadasDuranteARun);
        EXPECT_TRUE(teste.janela.escolhasHabilitadas);
    }
}

TEST(GeracaoParada, AStopRequestEndsTheRunAfterTheFileBeingWritten)
{
    GeracaoTeste teste;
    teste.janela.aoProcessarMensagens = [](geracao::JanelaSemTela& janela) {
        // The second row appears when the auxiliary journal file begins. The stop is requested at
        // that point.
        if (janela.linhasStatus.size() == 2)
            janela.Parar = true; // "Cancelar" pressed while the second file begins
    };
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    // The file being written when the stop came is finished: its row reaches "1" with its full 13
    // groups. No later file starts.
    EXPECT_EQ(imagens(teste), QStringList({"0", "1"}));
    EXPECT_EQ(teste.janela.linhasStatus[1].subitens.value(0), QStringLiteral("13"));
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), (QStringList{kLancAuxiliar, kCentroCusto}));
    ASSERT_EQ(teste.caixas.size(), 1);
    EXPECT_EQ(teste.caixas[0].text, QStringLiteral("Operação Cancelada!!"));
    EXPECT_EQ(teste.caixas[0].flags, 64);
    // The report keeps its blocks so far, without closing lines.
    EXPECT_EQ(teste.janela.relatorio.size(), 8);
    EXPECT_FALSE(teste.janela.visualizarVisivel);
    esperarJanelaRestaurada(teste);

    // The next run clears the request.
    teste.janela.aoProcessarMensagens = nullptr;
    // With the hook cleared, a new run on the same window produces all seven rows, so the stop
    // request does not carry over.
    teste.gerar();
    EXPECT_EQ(teste.janela.linhasStatus.size(), 7);
}

TEST(GeracaoPasta, AFolderWithoutTrailingSeparatorStillHoldsTheFiles)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(kSemProblemas));
    QString pasta = teste.pastaSaida();
    // chop(1) drops the trailing separator. The run must still place all seven files inside the
    // folder, not beside it.
    pasta.chop(1);
    teste.janela.caminho = pasta;
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()).size(), 7);
    ASSERT_EQ(teste.caixas.size(), 1);
    // The success box shows the folder exactly as typed, without the separator.
    EXPECT_EQ(teste.caixas[0].text,
              QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") + pasta);
}

TEST(GeracaoPasta, AnEmptyFolderBoxWritesIntoTheWorkingDirectory)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(kSemProblemas));
    const QString trabalho = teste.suite.root() + QStringLiteral("/trabalho/");
    ASSERT_TRUE(QDir().mkpath(trabalho));
    const QString anterior = QDir::currentPath();
    // The working directory is changed so that an empty folder box can be seen to resolve against
    // it.
    ASSERT_TRUE(QDir::setCurrent(trabalho));
    teste.janela.caminho = QString();
    teste.gerar(2, QString());
    // The previous directory is restored before any ASSERT can return early. A failure here
    // therefore cannot leave later tests in the wrong directory.
    QDir::setCurrent(anterior);
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    EXPECT_EQ(arquivosNaPasta(trabalho).size(), 7);
    EXPECT_TRUE(arquivosNaPasta(teste.pastaSaida()).isEmpty());
    EXPECT_EQ(imagens(teste), QStringList({"1", "1", "1", "1", "1", "1", "1"}));
    // Row 2 is the general journal. Its 13 groups show the query ran fully with an empty folder
    // box.
    EXPECT_EQ(teste.janela.linhasStatus[2].subitens.value(0), QStringLiteral("13"));
    ASSERT_EQ(teste.caixas.size(), 1);
    // With an empty folder box, nothing follows "Arquivos Gerados em: ".
    EXPECT_EQ(teste.caixas[0].text,
              QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: "));
}

// The run reserves its names in the folder before it writes anything, so a folder it cannot use
// ends it there, named with the real cause.
TEST(GeracaoPasta, AFolderThatCannotHoldTheFilesEndsTheRunBeforeAnythingIsWritten)
{
    GeracaoTeste teste;
    // A regular file is created so that one case can name it as if it were a folder.
    QFile arquivo(teste.suite.root() + QStringLiteral("/um_arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const struct {
        QString pasta;
        QString inicio;
    } casos[] = {
        {teste.suite.root() + QStringLiteral("/nao_existe/"), QStringLiteral("A pasta \"%1\" não existe (")},
        {teste.suite.root() + QStringLiteral("/um_arquivo/"),
         QStringLiteral("A pasta \"%1\" não é uma pasta")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pasta.toStdString());
        // The same window is reused. Each case must still leave no rows, no report, no settings
        // file and no box.
        teste.janela.caminho = caso.pasta;
        teste.gerar(2, QString());
        // Each message starts with the folder as typed and then the cause: missing, or not a
        // folder.
        EXPECT_TRUE(teste.erro.startsWith(caso.inicio.arg(caso.pasta))) << teste.erro.toStdString();
        EXPECT_TRUE(teste.janela.linhasStatus.isEmpty());
        EXPECT_TRUE(teste.janela.relatorio.isEmpty());
        EXPECT_FALSE(QFile::exists(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini")));
        EXPECT_TRUE(teste.caixas.isEmpty());
        esperarJanelaRestaurada(teste);
    }
    // The missing folder is not created by the refused run.
    EXPECT_FALSE(QDir(casos[0].pasta).exists());
}

TEST(GeracaoPasta, EditingTheFolderBoxDuringTheRunChangesNeitherTheFilesNorTheBoxes)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(kSemProblemas));
    const QString outra = teste.suite.root() + QStringLiteral("/outra/");
    ASSERT_TRUE(QDir().mkpath(outra));
    // The hook keeps retyping the folder box during the whole run.
    teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) { janela.caminho = outra; };
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()).size(), 7);
    EXPECT_TRUE(arquivosNaPasta(outra).isEmpty());
    EXPECT_EQ(imagens(teste), QStringList({"1", "1", "1", "1", "1", "1", "1"}));
    ASSERT_EQ(teste.caixas.size(), 1);
    // The closing box names the folder chosen at the start, not the one typed mid-run.
    EXPECT_TRUE(teste.caixas[0].text.endsWith(teste.pastaSaida()));
}

// Two windows or two workstations exporting one entity into one folder: the second run, started
// while the first writes, is refused before it changes anything, and the first one's files are
// all its own.
TEST(GeracaoTrava, ASecondRunOfTheEntityIntoTheFolderIsRefusedWhileTheFirstWrites)
{
    GeracaoTeste teste;
    // The second window shares the first window's connection, so both runs target the same entity
    // and the same folder.
    geracao::JanelaSemTela segunda(teste.conexao, teste.balancete);
    segunda.escolherMes(3, QStringLiteral("2015"));
    segunda.caminho = teste.pastaSaida();
    bool tentou = false;
    teste.janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& janela) {
        // The second run is attempted once, while the first run's second file is being filled, so
        // the first run is holding the folder mid-write.
        if (tentou || janela.linhasStatus.size() != 2 || janela.linhasStatus[1].imagem != 2)
            return;
        tentou = true;
        const QStringList antes = arquivosNaPasta(teste.pastaSaida());
        geracao::GeraArquivos(segunda);
        // The refused run leaves the folder listing exactly as it found it.
        EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), antes);
    };
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    ASSERT_TRUE(tentou);

    // The refusal reaches the second window as one warning message naming the folder. It adds no
    // status rows and leaves Gerar enabled.
    ASSERT_EQ(segunda.mensagens.size(), 1);
    EXPECT_EQ(
        segunda.mensagens[0].texto,
        QStringLiteral("Outra exportação dos arquivos consolidados está gravando arquivos na pasta \"%1\". "
                       "Aguarde o fim dela ou escolha outra pasta.")
            .arg(teste.pastaSaida()));
    EXPECT_EQ(segunda.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(segunda.mensagens[0].icone, geracao::JanelaGeracao::Icone::Aviso);
    EXPECT_TRUE(segunda.linhasStatus.isEmpty());
    EXPECT_TRUE(segunda.gerarHabilitado);

    // The first run completes undisturbed, with the same images as an uncontended run.
    EXPECT_EQ(imagens(teste), QStringList({"0", "1", "1", "1", "1", "0", "0"}));
    for (const QString& nome : {kCentroCusto, kLancAuxiliar, kSaldoGeral, kPlanoAuxiliar}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(teste.ler(nome), arquivoEsperado(QStringLiteral("consolidado_03"), nome));
    }
    // The settings are the first run's; its lock file went with it.
    EXPECT_EQ(platform::IniFile(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini"))
                  .readString(QStringLiteral("SRP"), QStringLiteral("REFERENCIA"), QString()),
              QStringLiteral("03 - Março"));
    // Counting hidden entries too, exactly the seven output files remain, so the lock file was
    // removed at the end of the run.
    EXPECT_EQ(
        QDir(teste.pastaSaida()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 7);
}

// Something planted at the lock file's name ends the run with a box naming it, before the run
// writes anything, the settings file included; the thing and the file it names are left as they
// were.
TEST(GeracaoTrava, SomethingPlantedAtTheLockFilesNameEndsTheRunBeforeAnythingIsWritten)
{
    GeracaoTeste teste;
    const QString privado = teste.suite.root() + QStringLiteral("/privado");
    {
        QFile arquivo(privado);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    // Mode 0600 gives the private file no group or other access. The check at the end reads these
    // bits back.
    ASSERT_EQ(::chmod(QFile::encodeName(privado).constData(), 0600), 0);
    // For entity "1" the lock name is ".ARQ_1.trava" in the output folder.
    const QString trava = teste.pastaSaida() + QStringLiteral(".ARQ_1.trava");
    const struct {
        const char* nome;
        std::function<int()> plantar;
        QString inicio;
    } casos[] = {
        {"hard link",
         [&] { return ::link(QFile::encodeName(privado).constData(), QFile::encodeName(trava).constData()); },
         QStringLiteral("Há uma ligação física (hard link) com o nome do arquivo \"%1\"")},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(trava).constData(), 0600); },
         QStringLiteral("Há um pipe nomeado (FIFO) com o nome do arquivo \"%1\"")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case plants its entry, expects the run to refuse with a message naming the entry's
        // kind, then removes the entry before the next case.
        ASSERT_EQ(caso.plantar(), 0);
        teste.gerar(2, QStringLiteral("1"));
        EXPECT_TRUE(teste.erro.startsWith(caso.inicio.arg(trava))) << teste.erro.toStdString();
        EXPECT_TRUE(teste.caixas.isEmpty());
        EXPECT_TRUE(teste.janela.linhasStatus.isEmpty());
        EXPECT_FALSE(QFile::exists(teste.suite.dataFolder() + QStringLiteral("TAVROPARAM.ini")));
        // The planted entry is the only thing in the folder, so the run wrote nothing beside it.
        EXPECT_EQ(QDir(teste.pastaSaida())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral(".ARQ_1.trava")});
        esperarJanelaRestaurada(teste);
        ASSERT_TRUE(QFile::remove(trava));
    }
    // The private file's group and other read/write bits are still clear, so the run did not
    // change the mode of the file the hard link names.
    EXPECT_EQ(QFileInfo(privado).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

TEST(GeracaoTrava, RunsOfOtherEntitiesIntoTheFolderGoOn)
{
    GeracaoTeste teste;
    // The consolidated lock (empty entity text) is held for the whole test by this object.
    geracao::TravaGeracao consolidada(teste.pastaSaida(), QString());
    ASSERT_TRUE(consolidada.obtida());
    // A run for entity "1" goes on in full while the consolidated lock is held.
    teste.gerar(2, QStringLiteral("1"));
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    EXPECT_EQ(teste.janela.linhasStatus.size(), 7);
    EXPECT_EQ(
        teste.ler(QStringLiteral("ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt")),
        arquivoEsperado(QStringLiteral("empresa_1_03"), QStringLiteral("ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt")));

    // A consolidated run into the same folder is refused with one box while the lock is still
    // held, and no rows are added.
    teste.gerar(2, QString());
    EXPECT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    ASSERT_EQ(teste.caixas.size(), 1);
    EXPECT_TRUE(
        teste.caixas[0].text.startsWith(QStringLiteral("Outra exportação dos arquivos consolidados")));
    EXPECT_TRUE(teste.janela.linhasStatus.isEmpty());
}

} // namespace
