// Data cases of the file writers beyond the small year's own: descriptions at the edge of the
// checks, a chart row that is left out before its description is looked at, and balances that
// round to zero at four decimal places.
#include "geracao/StatusRelatorio.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"

#include <QByteArray>
#include <gtest/gtest.h>

using testing_support::arquivoEsperado;
using testing_support::GeracaoTeste;

namespace {

const QString kCentroCusto = QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt");
const QString kSaldoGeral = QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt");
const QString kSaldoAuxiliar = QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_AUXILIAR.txt");
const QString kPlanoGeral = QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt");
const QString kPlanoAuxiliar = QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_AUXILIAR.txt");

QByteArray campo(int largura, const QByteArray& texto)
{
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

class GeracaoCasosLimite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        teste_ = new GeracaoTeste(GeracaoTeste::anoPequeno(kLinhasExtras));
        teste_->gerar(2, QString());
    }
    static void TearDownTestSuite()
    {
        delete teste_;
        teste_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(teste_->erro.isEmpty()) << teste_->erro.toStdString(); }

    // The file as the small year gives it, followed by `extras`.
    static void esperarAcrescimo(const QString& nome, const QByteArray& extras)
    {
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
        for (qsizetype i = 0; i + 2 < relatorio.size(); ++i)
            if (relatorio[i].startsWith(prefixo))
                lista << relatorio[i] + QLatin1Char('|') + relatorio[i + 2];
        return lista;
    }

    static GeracaoTeste* teste_;
};

GeracaoTeste* GeracaoCasosLimite::teste_ = nullptr;

TEST_F(GeracaoCasosLimite, CostCentreDescriptionsOfFewerThanThreeCleanedCharactersAreReportedAndStillWritten)
{
    QByteArray extras;
    for (const auto& [codigo, descricao] :
         {std::pair{"10", "ABC"}, {"11", "AB"}, {"12", ""}, {"13", ""}, {"14", "CAO"}})
        extras += "01012015" + campo(28, codigo) + campo(45, descricao) + "\r\n";
    esperarAcrescimo(kCentroCusto, extras);

    const QString solucao = QStringLiteral(
        "|INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIARES\" ITEM \"CADASTRO DE ENTIDADES\"");
    QStringList esperados;
    for (const char* codigo : {"3", "11", "12", "13"})
        esperados << QStringLiteral("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. %1)").arg(codigo) +
                         solucao;
    EXPECT_EQ(problemas(QStringLiteral("CENTRO_CUSTO_DESPESA")), esperados);
    EXPECT_EQ(teste_->janela.linhasStatus[0].imagem, 0);
}

TEST_F(GeracaoCasosLimite, ChartTitlesThatLoseEverythingButPunctuationAreReportedAfterTheirRecord)
{
    // 71111010 has eight characters: left out before its empty title is looked at.
    const QByteArray data = "01012015";
    QByteArray geral, auxiliar;
    for (const auto& [codigo, descricao] :
         {std::pair{"711110101", ""}, {"711110102", ", ."}, {"711110103", "X"}}) {
        geral += data + campo(28, codigo) + "A" + campo(28, "") + campo(45, descricao) + "\r\n";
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
        for (const char* conta : {"621200000", "711110101", "711110102"})
            esperados
                << arquivo +
                       QStringLiteral(" == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. %1) (EMP. 00)").arg(conta) +
                       solucao;
        EXPECT_EQ(problemas(arquivo + QStringLiteral(" ==")), esperados);
    }
    EXPECT_EQ(app::QtdErros, 10);
}

TEST_F(GeracaoCasosLimite, BalancesThatRoundToZeroAtFourDecimalsTakeTheNatureAndNullsReadAsZero)
{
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
    esperarAcrescimo(kSaldoAuxiliar, registros("00"));
}

} // namespace
