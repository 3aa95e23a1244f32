// The entity lookup window over TABEMPRESA: what Ok, Cancel and a double click take back into the
// main window's entity box and label, and how the grid colours its cells.
#include "app/LocalizaEmpresa.h"
#include "hostdb/uDataModulo.h"
#include "support/MessageBoxRecorder.h"
#include "support/SuiteFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

TEST(LocalizaEmpresa, CellColoursAlternateByRecordNumberAndHighlightTheCurrentRow)
{
    const QColor impar(0xEF, 0xEF, 0xE6), par(0xF7, 0xF7, 0xEF), destaque(0xF7, 0xDE, 0x9C);
    const struct {
        int registro;
        int estado;
        QColor fundo;
    } casos[] = {
        {1, 0, impar},
        {2, 0, par},
        {7, 0, impar},
        {3, CelulaSelecionada, destaque},
        {4, CelulaFocada, destaque},
        {5, CelulaSelecionada | CelulaFocada, destaque},
        {1, CelulaSelecionada | CelulaFixa, impar},
        {2, CelulaFixa, par},
    };
    for (const auto& caso : casos) {
        const CoresCelula cores = gridpesquisaDrawColumnCell(caso.registro, caso.estado);
        EXPECT_EQ(cores.fundo, caso.fundo) << caso.registro << " " << caso.estado;
        EXPECT_EQ(cores.texto, QColor(Qt::black));
    }
}

namespace {

// A suite whose TABEMPRESA holds these rows, with the data module connected to it.
class ComEmpresas : public ::testing::Test {
protected:
    void abrir(const QString& inserts)
    {
        SuiteOptions opcoes;
        opcoes.extraSql =
            QStringLiteral("INSERT INTO CADCLI (CLNT1, EST, MEXER) VALUES ('Cliente', 'SP', '2015');\n") +
            inserts + QStringLiteral("COMMIT;\n");
        suite_ = std::make_unique<SuiteFixture>(opcoes);
        CriarDataModulo();
        ASSERT_TRUE(dm && dm->Conexao.connected());
        empresa_.setText(QStringLiteral("99"));
        nome_.setText(QStringLiteral("antes"));
        dono_.show();
    }
    void TearDown() override
    {
        LiberarDataModulo();
        suite_.reset();
    }

    // Opens the lookup as the lookup button does and acts inside its modal loop.
    void pesquisar(std::function<void(TFrmPesquisaEmpresa&)> acao)
    {
        bool agiu = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(FrmPesquisaEmpresa);
            QTRY_VERIFY(FrmPesquisaEmpresa->isVisible());
            agiu = true;
            acao(*FrmPesquisaEmpresa);
        });
        PesquisarEmpresa(&dono_, &empresa_, &nome_);
        EXPECT_TRUE(agiu);
        EXPECT_EQ(FrmPesquisaEmpresa, nullptr);
    }

    std::unique_ptr<SuiteFixture> suite_;
    QWidget dono_;
    QLineEdit empresa_{&dono_};
    QLabel nome_{&dono_};
};

const QString kTresEmpresas = QStringLiteral(
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (3, 'PREFEITURA MUNICIPAL', 'N');\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (12, 'CÂMARA MUNICIPAL', 'N');\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (1500, 'FUNDO DE SAÚDE', 'S');\n");

} // namespace

TEST_F(ComEmpresas, OkTakesTheFirstRowByNameAndDoubleClickTakesTheRowClicked)
{
    abrir(kTresEmpresas);
    pesquisar([](TFrmPesquisaEmpresa& janela) {
        EXPECT_EQ(janela.windowTitle(), "Pesquisa de Empresas");
        EXPECT_EQ(janela.modelo.rowCount(), 3);
        EXPECT_EQ(janela.focusWidget(), janela.btnOk);
        janela.btnOk->click();
    });
    EXPECT_EQ(empresa_.text(), "12");
    EXPECT_EQ(nome_.text(), QString::fromUtf8("CÂMARA MUNICIPAL"));
    EXPECT_EQ(dono_.focusWidget(), &empresa_);

    pesquisar([](TFrmPesquisaEmpresa& janela) {
        QTableView* grade = janela.gridpesquisa;
        const QRect celula = grade->visualRect(janela.modelo.index(2, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    });
    EXPECT_EQ(empresa_.text(), "3");
    EXPECT_EQ(nome_.text(), "PREFEITURA MUNICIPAL");
}

TEST_F(ComEmpresas, CancelKeepsTheBoxAndLabelAndStillFocusesTheBox)
{
    abrir(kTresEmpresas);
    empresa_.clearFocus();
    pesquisar([](TFrmPesquisaEmpresa& janela) { QTest::keyClick(&janela, Qt::Key_Escape); });
    EXPECT_EQ(empresa_.text(), "99");
    EXPECT_EQ(nome_.text(), "antes");
    EXPECT_EQ(dono_.focusWidget(), &empresa_);
}

TEST_F(ComEmpresas, AnEmptyTableGivesAnEmptyGridAndOkEmptiesBoxAndLabel)
{
    abrir(QString());
    pesquisar([](TFrmPesquisaEmpresa& janela) {
        EXPECT_EQ(janela.modelo.rowCount(), 0);
        QTest::keyClick(&janela, Qt::Key_Return);
    });
    EXPECT_EQ(empresa_.text(), "");
    EXPECT_EQ(nome_.text(), "");
}

TEST_F(ComEmpresas, TheGridPaintsOddEvenAndCurrentRowsInTheirColours)
{
    abrir(kTresEmpresas);
    pesquisar([](TFrmPesquisaEmpresa& janela) {
        QTableView* grade = janela.gridpesquisa;
        grade->setCurrentIndex(janela.modelo.index(1, 0));
        janela.btnOk->setFocus();
        const QImage imagem = grade->viewport()->grab().toImage();
        auto corDaLinha = [&](int linha) {
            const QRect celula = grade->visualRect(janela.modelo.index(linha, 1));
            return imagem.pixelColor(celula.left() + 200, celula.center().y());
        };
        EXPECT_EQ(corDaLinha(0), QColor(0xEF, 0xEF, 0xE6));
        EXPECT_EQ(corDaLinha(1), QColor(0xF7, 0xDE, 0x9C));
        EXPECT_EQ(corDaLinha(2), QColor(0xEF, 0xEF, 0xE6));
        grade->setCurrentIndex(janela.modelo.index(2, 0));
        const QImage depois = grade->viewport()->grab().toImage();
        const QRect segunda = grade->visualRect(janela.modelo.index(1, 1));
        EXPECT_EQ(depois.pixelColor(segunda.left() + 200, segunda.center().y()), QColor(0xF7, 0xF7, 0xEF));
        janela.reject();
    });
}

TEST_F(ComEmpresas, ADatabaseErrorShowsTheDefaultBoxAndTheWindowOpensEmpty)
{
    abrir(kTresEmpresas);
    MessageBoxRecorder caixas;
    TFrmPesquisaEmpresa janela(&dono_);
    janela.cdsLocEmpresa.commandText = QStringLiteral("select EMPRESA, NOME from SEM_TABELA");
    janela.show();
    QTRY_COMPARE(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains("SEM_TABELA")) << caixas.boxes()[0].text.toStdString();
    EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONERROR);
    EXPECT_EQ(janela.modelo.rowCount(), 0);
    EXPECT_TRUE(janela.isVisible());
}
