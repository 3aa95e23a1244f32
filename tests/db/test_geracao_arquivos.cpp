// What the seven files hold: a whole run over the small fiscal year compared byte for byte with the
// files worked out by hand from the record layouts, with its status list, report text and closing
// box; the data cases at the edge of the checks; balances that round to zero; months, years and
// tables without rows.
#include "geracao/StatusRelatorio.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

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

namespace {

// The seven file-name templates in the order the run lists its status rows: cost centre, auxiliary
// journal, general journal, general balances, auxiliary balances, general chart, auxiliary chart.
// `%1` takes the company, so an empty company leaves a double underscore, as in
// "ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt".
const QStringList kSufixos = {
    QStringLiteral("ARQ_4.9.3_%1_CENTRO_CUSTO_DESPESA.txt"),
    QStringLiteral("ARQ_4.1.1_%1_LANC_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.1.1_%1_LANC_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2_%1_SALDO_MESAL_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2_%1_SALDO_MESAL_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.9.2_%1_PLANO_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.9.2_%1_PLANO_DIARIO_AUXILIAR.txt"),
};

// Fills each template with `empresa` and keeps the template order, so index i of the result
// matches status row i.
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
    // Only the common prefix is compared. A difference that lies only in the length is reported by
    // sizes at the end.
    const qsizetype n = std::min(obtido.size(), esperado.size());
    for (qsizetype i = 0; i < n; ++i)
        if (obtido[i] != esperado[i]) {
            // `lastIndexOf` returns -1 when no earlier '\n' exists, so the first record starts at
            // 0. Example: if a CRLF ends at byte 287 and the first mismatch is at byte 300, the
            // record starts at 288 and the column is 13.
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
    // Reached when one array is a prefix of the other, or when both are equal.
    return QStringLiteral("sizes %1 and %2").arg(obtido.size()).arg(esperado.size());
}

// One March run. `linhas` and `tamanhos` are the expected first and third subitems of each status
// row, in `kSufixos` order. The three files that `linhas` and `tamanhos` give the same values for
// in both cases do not depend on the company.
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
    // Month index 2 is March. The index counts from 0, as the 01032015 balance dates elsewhere in
    // this file show. The hand-made folders carry the suffix _03.
    teste.gerar(2, caso.empresa);
    // A failed run stops the test here, before any file is read.
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    const QStringList arquivos = nomes(caso.empresa);
    for (const QString& nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray esperado = arquivoEsperado(caso.pastaEsperada, nome);
        const QByteArray obtido = teste.ler(nome);
        // `EXPECT_TRUE` on `==` replaces a dump of two whole byte arrays with the located first
        // difference.
        EXPECT_TRUE(obtido == esperado) << primeiraDiferenca(obtido, esperado).toStdString();
    }

    ASSERT_EQ(teste.janela.linhasStatus.size(), 7);
    // In this run, 0 goes with the three files that have a report entry (cost centre and both
    // charts) and 1 with the four without.
    const QList<int> imagens = {0, 1, 1, 1, 1, 0, 0};
    // The second subitem is the date of the run, in dd/MM/yyyy.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "status line " << i << " (" << arquivos[i].toStdString() << ")");
        const auto& linha = teste.janela.linhasStatus[i];
        EXPECT_EQ(linha.nome, arquivos[i]);
        EXPECT_EQ(linha.imagem, imagens[i]);
        // Subitems are record count, date and size. Size is bytes/1024 with two decimals and a
        // comma. Example: 3 cost-centre records of 8+28+45+2 = 83 bytes make 249 bytes, 0.243 Kb,
        // shown as "0,24 Kb". 15 chart records of 112 bytes make 1680 bytes, shown as "1,64 Kb".
        EXPECT_EQ(linha.subitens, (QStringList{caso.linhas[i], hoje, caso.tamanhos[i]}));
    }

    // Each problem takes six lines: header, problem, solution header, solution, a 67-dash rule and
    // a blank. The blocks follow file order, after a two-line opening. A 67-'=' box carrying the
    // error count closes the report.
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
    EXPECT_EQ(teste.janela.relatorio, relatorio);
    // `TemErro` and `QtdErros` are globals the run leaves behind. Here they match the three
    // problem blocks above.
    EXPECT_TRUE(geracao::TemErro);
    EXPECT_EQ(geracao::QtdErros, 3);

    ASSERT_EQ(teste.caixas.size(), 1);
    EXPECT_EQ(teste.caixas[0].text,
              QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(teste.caixas[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(teste.caixas[0].flags, 48);
    EXPECT_TRUE(teste.janela.visualizarVisivel);
    EXPECT_TRUE(teste.janela.gerarHabilitado);
    EXPECT_TRUE(teste.janela.visualizarHabilitado);
    EXPECT_TRUE(teste.janela.cancelarHabilitado);
    // At the end both gauges are back at 0, while the all-files maximum still shows the seven
    // files. The status label is cleared.
    EXPECT_EQ(teste.janela.gaugeParte.progresso, 0);
    EXPECT_EQ(teste.janela.gaugeTodos.progresso, 0);
    EXPECT_EQ(teste.janela.gaugeTodos.maximo, 7);
    EXPECT_EQ(teste.janela.status, QString());
}

// The chart and cost-centre values agree between the two cases. Journal and balance counts differ:
// 13 against 7 and 9 against 6. Example: 7 journal records of 286 bytes make 2002 bytes, shown as
// "1,96 Kb".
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
                             // Test names come from the company: empty gives "Consolidado",
                             // otherwise "Empresa1".
                             return info.param.empresa.isEmpty() ? std::string("Consolidado")
                                                                 : std::string("Empresa1");
                         });

QByteArray campo(int largura, const QByteArray& texto)
{
    // Pads with spaces to `largura` and, through the `true` argument, cuts longer text to that
    // width. Example: `campo(28, "10")` is "10" followed by 26 spaces.
    return texto.leftJustified(largura, ' ', true);
}

// The rows appended to the small year: they come after its own rows (insertion order for the
// entity and balance tables, code order for the chart files).
const QString kLinhasExtras = QStringLiteral(
    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (10, 'A-BC');\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (11, 'A-B');\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (12, ' / - ');\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (13, NULL);\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (14, 'Ção');\n"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('711110101', '', 'A', 'D');\n"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('711110102', ' , . ', 'A', 'D');\n"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('711110103', 'X', 'A', 'D');\n"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('71111010', '', 'A', 'D');\n"
    "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
    "VALUES (3, 4, '111110102', -0.00004, NULL, NULL, NULL);\n"
    "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
    "VALUES (3, 4, '451120100', 0.00005, 0.005, -0.125, 0);\n");

// All tests in this suite read one shared run, built once for the suite, and none of them changes
// it.
class GeracaoCasosLimite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The small year plus `kLinhasExtras`, generated for March (index 2) as the consolidated
        // company.
        teste_ = new GeracaoTeste(GeracaoTeste::anoPequeno(kLinhasExtras));
        teste_->gerar(2, QString());
    }
    static void TearDownTestSuite()
    {
        delete teste_;
        teste_ = nullptr;
    }
    // An `ASSERT` in `SetUp` skips the test body when the shared run failed.
    void SetUp() override { ASSERT_TRUE(teste_->erro.isEmpty()) << teste_->erro.toStdString(); }

    // The file as the small year gives it, followed by `extras`.
    static void esperarAcrescimo(const QString& nome, const QByteArray& extras)
    {
        // `base.size()` splits the output. The extras must come after every base record, or both
        // checks fail.
        const QByteArray obtido = teste_->ler(nome);
        const QByteArray base = arquivoEsperado(QStringLiteral("consolidado_03"), nome);
        EXPECT_EQ(obtido.left(base.size()), base) << nome.toStdString();
        EXPECT_EQ(obtido.mid(base.size()), extras) << nome.toStdString();
    }

    // Each problem of the report with the solution that follows it.
    static QStringList problemas(const QString& prefixo)
    {
        QStringList lista;
        const QStringList& relatorio = teste_->janela.relatorio;
        // `i + 2 < size` guarantees the solution line, two lines below the problem with the
        // "SOLUCAO:" header between them, exists.
        for (qsizetype i = 0; i + 2 < relatorio.size(); ++i)
            if (relatorio[i].startsWith(prefixo))
                lista << relatorio[i] + QLatin1Char('|') + relatorio[i + 2];
        return lista;
    }

    // Owned by the suite: created in `SetUpTestSuite` and deleted in `TearDownTestSuite`.
    static GeracaoTeste* teste_;
};

GeracaoTeste* GeracaoCasosLimite::teste_ = nullptr;

TEST_F(GeracaoCasosLimite, CostCentreDescriptionsOfFewerThanThreeCleanedCharactersAreReportedAndStillWritten)
{
    QByteArray extras;
    // All five entities are written, including the reported ones.
    for (const auto& [codigo, descricao] :
         {std::pair{"10", "ABC"}, {"11", "AB"}, {"12", ""}, {"13", ""}, {"14", "CAO"}})
        extras += "01012015" + campo(28, codigo) + campo(45, descricao) + "\r\n";
    esperarAcrescimo(kCentroCusto, extras);

    const QString solucao = QStringLiteral(
        "|INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIARES\" ITEM \"CADASTRO DE ENTIDADES\"");
    QStringList esperados;
    // Code 3 comes from the small year itself. 11 ("AB") and 12 and 13 (empty) fall under three
    // cleaned characters. 10 ("ABC") and 14 ("CAO") reach three and are not reported.
    for (const char* codigo : {"3", "11", "12", "13"})
        esperados << QStringLiteral("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. %1)").arg(codigo) +
                         solucao;
    EXPECT_EQ(problemas(QStringLiteral("CENTRO_CUSTO_DESPESA")), esperados);
    // The row keeps image 0, the image of a file written with problems.
    EXPECT_EQ(teste_->janela.linhasStatus[0].imagem, 0);
}

TEST_F(GeracaoCasosLimite, ChartTitlesThatLoseEverythingButPunctuationAreReportedAfterTheirRecord)
{
    // 71111010 has eight characters: left out before its empty title is looked at.
    const QByteArray data = "01012015";
    QByteArray geral, auxiliar;
    for (const auto& [codigo, descricao] :
         {std::pair{"711110101", ""}, {"711110102", ", ."}, {"711110103", "X"}}) {
        // A general chart record is date, code(28), type "A", a blank 28-character field and
        // title(45): 8+28+1+28+45+2 = 112 bytes.
        geral += data + campo(28, codigo) + "A" + campo(28, "") + campo(45, descricao) + "\r\n";
        // An auxiliary record carries the code followed by "00" in the first field and the general
        // code in the second.
        auxiliar += data + campo(28, QByteArray(codigo) + "00") + "A" + campo(28, codigo) +
                    campo(45, descricao) + "\r\n";
    }
    esperarAcrescimo(kPlanoGeral, geral);
    esperarAcrescimo(kPlanoAuxiliar, auxiliar);

    const QString solucao =
        QStringLiteral("|INFORME NO MODULO \"DIÁRIO RAZÃO JORB\" MENU \"PLANO DE CONTAS\"");
    for (const QString& arquivo :
         {QStringLiteral("PLANO_DIARIO_GERAL"), QStringLiteral("PLANO_DIARIO_AUXILIAR")}) {
        SCOPED_TRACE(arquivo.toStdString());
        QStringList esperados;
        // Base account 621200000 comes first, then the extras in code order. 711110103 ("X") keeps
        // one letter and is not reported.
        for (const char* conta : {"621200000", "711110101", "711110102"})
            esperados
                << arquivo +
                       QStringLiteral(" == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. %1) (EMP. 00)").arg(conta) +
                       solucao;
        EXPECT_EQ(problemas(arquivo + QStringLiteral(" ==")), esperados);
    }
    // 10 = 4 cost-centre problems + 3 in each chart file.
    EXPECT_EQ(geracao::QtdErros, 10);
}

TEST_F(GeracaoCasosLimite, BalancesThatRoundToZeroAtFourDecimalsTakeTheNatureAndNullsReadAsZero)
{
    // Amount fields are 17 digits of hundredths with no sign. The nature goes in a separate single
    // character.
    const QByteArray zero(17, '0');
    const auto registros = [&](const QByteArray& sufixo) {
        // -0.00004 is zero: the nature D, not the C of a negative balance; the null closing
        // balance is zero too. 0.00005 is one ten-thousandth: "D" although the nature is C, with
        // no hundredth to show; 0.005 rounds up to one hundredth, -0.125 to thirteen.
        return "01032015" + campo(28, "111110102" + sufixo) + zero + "D" + zero + zero + zero + "D\r\n" +
               "01032015" + campo(28, "451120100" + sufixo) + zero + "D" + "00000000000000001" +
               "00000000000000013" + zero + "C\r\n";
    };
    esperarAcrescimo(kSaldoGeral, registros(""));
    // The auxiliary balance file uses the same amounts, with "00" after the code.
    esperarAcrescimo(kSaldoAuxiliar, registros("00"));
}

TEST(GeracaoArquivosVazios, AMonthWithoutJournalLinesOrBalancesDeletesFilesTwoToFive)
{
    GeracaoTeste teste;
    // Month index 5 is June, which has no journal lines and no balances in the small year.
    teste.gerar(5, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    // 3 marks a file deleted for an empty result.
    EXPECT_EQ(imagens(teste), QStringList({"0", "3", "3", "3", "3", "0", "0"}));
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(testing::Message() << "status line " << i << " ("
                                        << teste.janela.linhasStatus[i].nome.toStdString() << ")");
        // Deleted files leave their rows without subitems.
        EXPECT_TRUE(teste.janela.linhasStatus[i].subitens.isEmpty());
    }
    EXPECT_EQ(arquivosNaPasta(teste.pastaSaida()), (QStringList{kPlanoAuxiliar, kPlanoGeral, kCentroCusto}));
    // The cost-centre and chart files come out the same as in March, byte for byte.
    EXPECT_EQ(teste.ler(kCentroCusto), arquivoEsperado(QStringLiteral("consolidado_03"), kCentroCusto));
    EXPECT_EQ(teste.ler(kPlanoGeral), arquivoEsperado(QStringLiteral("consolidado_03"), kPlanoGeral));
}

TEST(GeracaoArquivosVazios, AnEmptyChartLeavesEmptyChartFilesAndBalanceFilesInStateOne)
{
    // The chart rows are removed before the run.
    GeracaoTeste teste(GeracaoTeste::anoPequeno(QStringLiteral("DELETE FROM CONPLA_TCE;\n")));
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    // Both chart files and both balance files still exist, with image 1 and no bytes, although
    // March has balances.
    EXPECT_EQ(imagens(teste), QStringList({"0", "1", "1", "1", "1", "1", "1"}));
    for (const QString& nome : {kSaldoGeral, kSaldoAuxiliar, kPlanoGeral, kPlanoAuxiliar}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(teste.existe(nome));
        EXPECT_TRUE(teste.ler(nome).isEmpty());
    }
    // The general chart row shows count "0" and size "0 Kb".
    EXPECT_EQ(teste.janela.linhasStatus[5].subitens.value(0), QStringLiteral("0"));
    EXPECT_EQ(teste.janela.linhasStatus[5].subitens.value(2), QStringLiteral("0 Kb"));
    // Only the cost-centre problem for code 3 is left, because the chart problems went with the
    // chart.
    EXPECT_EQ(geracao::QtdErros, 1);
}

TEST(GeracaoArquivosVazios, AnEmptyEntityTableDeletesTheCostCentreFile)
{
    GeracaoTeste teste(GeracaoTeste::anoPequeno(QStringLiteral("DELETE FROM TABEMPRESA;\n")));
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    // Unlike the chart files, the cost-centre file is deleted (image 3) when its table is empty.
    EXPECT_EQ(teste.janela.linhasStatus[0].imagem, 3);
    EXPECT_FALSE(teste.existe(kCentroCusto));
    // The two chart problems of 621200000 remain.
    EXPECT_EQ(geracao::QtdErros, 2);
}

TEST(GeracaoPeriodo, TheWholeYearTakesEveryJournalLineOfTheYear)
{
    GeracaoTeste teste;
    // The month is chosen first, then the text and date bounds are overridden to cover the year.
    // `gerar()` without arguments runs with the window as set.
    teste.janela.escolherMes(2, QStringLiteral("2015"));
    teste.janela.mesTexto = QStringLiteral("TODOS");
    teste.janela.sDtIni = QStringLiteral("'01.01.2015'");
    teste.janela.sDtFim = QStringLiteral("'31.12.2015'");
    teste.gerar();
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();

    const QByteArray marco = arquivoEsperado(QStringLiteral("consolidado_03"), kLancGeral);
    const QByteArray ano = teste.ler(kLancGeral);
    // The year adds one 286-byte record before the March block (28 February) and one after it (1
    // April).
    ASSERT_EQ(ano.size(), marco.size() + 2 * 286);
    EXPECT_TRUE(ano.startsWith("28022015111110101"));
    EXPECT_EQ(ano.mid(286, marco.size()), marco);
    EXPECT_TRUE(ano.mid(286 + marco.size()).startsWith("01042015111110101"));
    // January has no balances.
    EXPECT_EQ(teste.janela.linhasStatus[3].imagem, 3);
    // `statusMostrados` keeps each label the run showed. Here it shows that a balance label was
    // shown for month 01.
    EXPECT_TRUE(teste.janela.statusMostrados.contains(
        QStringLiteral("4.1.2. Saldos Mensais Diario Geral / Mês = 01")));
}

TEST(GeracaoPeriodo, TheProgramsOwnDatesReadTheSameWhateverTheDateSeparator)
{
    GeracaoTeste teste;
    // The run below happens with ',' and '-' as separators, for as long as `formato` lives.
    testing_support::FormatoBrasileiro formato(QLatin1Char(','), QLatin1Char('-'));
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    for (const QString& nome : {kCentroCusto, kSaldoGeral, kPlanoGeral, kPlanoAuxiliar}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(teste.ler(nome), arquivoEsperado(QStringLiteral("consolidado_03"), nome));
    }
    EXPECT_TRUE(teste.janela.linhasStatus[0].subitens.value(1).contains(QLatin1Char('-')));
}

TEST(GeracaoSaldos, AZeroBalanceWithoutNatureOrKnownClassGetsOneBlank)
{
    // An account with a NULL nature and zero opening and closing balances in March.
    GeracaoTeste teste(GeracaoTeste::anoPequeno(QStringLiteral(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('711110100', 'Controle', 'A', NULL);\n"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
        "VALUES (3, 3, '711110100', 0, 5, 5, 0);\n")));
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    const QByteArray saldos = teste.ler(kSaldoGeral);
    const QByteArray esperado = arquivoEsperado(QStringLiteral("consolidado_03"), kSaldoGeral);
    // Exactly one 108-byte record is appended after the March records.
    ASSERT_EQ(saldos.size(), esperado.size() + 108);
    EXPECT_EQ(saldos.left(esperado.size()), esperado);
    // Debit and credit of 5 appear as 500 hundredths. Each nature field is a single blank.
    EXPECT_EQ(saldos.mid(esperado.size()),
              QByteArray("01032015711110100                   00000000000000000 00000000000000500"
                         "0000000000000050000000000000000000 \r\n"));
}

TEST(GeracaoPlano, TheCodeLengthComesFromTheFirstCodeReturnedAndANullOneKeepsOnlyEmptyCodes)
{
    testing_support::SuiteOptions opcoes;
    // A database holding only these rows. The NULL code is inserted before '111'.
    opcoes.extraSql = QStringLiteral(
        "INSERT INTO CADCLI (MEXER) VALUES ('2015');\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura');\n"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES (NULL, 'Sem código', 'A', 'D');\n"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('111', 'Curta', 'A', 'D');\n");
    GeracaoTeste teste(opcoes);
    teste.gerar(2, QString());
    ASSERT_TRUE(teste.erro.isEmpty()) << teste.erro.toStdString();
    // The NULL code becomes a blank 28-character field, and its title is upper-cased without the
    // accent. The '111' row is absent from the file.
    const QByteArray registro = QByteArray("01012015") + QByteArray(28, ' ') + "A" + QByteArray(28, ' ') +
                                "SEM CODIGO" + QByteArray(35, ' ') + "\r\n";
    EXPECT_EQ(teste.ler(kPlanoGeral), registro);
    // In the auxiliary record the code field is only "00" padded to 28, and the general-code field
    // is blank.
    EXPECT_EQ(teste.ler(kPlanoAuxiliar), QByteArray("0101201500") + QByteArray(26, ' ') + "A" +
                                             QByteArray(28, ' ') + "SEM CODIGO" + QByteArray(35, ' ') +
                                             "\r\n");
}

} // namespace
