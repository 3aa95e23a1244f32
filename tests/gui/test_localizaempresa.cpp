// The entity lookup window over TABEMPRESA: what Ok, Cancel and a double click take back into the
// main window's entity box and label, and how the grid colours its cells.
#include "app/LocalizaEmpresa.h"
#include "hostdb/uDataModulo.h"
#include "platform/rtl/Exceptions.h"
#include "support/MessageBoxRecorder.h"
#include "support/SuiteFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

// The colour choice is a plain function of a 1-based record number and state flags. Odd records
// get impar and even ones get par. Selected or focused cells get destaque unless CelulaFixa is
// also set, and the text is black in every case.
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
        SCOPED_TRACE(testing::Message() << "row " << caso.registro << ", state " << caso.estado);
        const CoresCelula cores = gridpesquisaDrawColumnCell(caso.registro, caso.estado);
        EXPECT_EQ(cores.fundo, caso.fundo);
        EXPECT_EQ(cores.texto, QColor(Qt::black));
    }
}

namespace {

// A suite whose TABEMPRESA holds these rows, with the data module connected to it.
class ComEmpresas : public ::testing::Test {
protected:
    // Each test builds a new suite: one CADCLI row, the given TABEMPRESA rows, then a COMMIT. The
    // box and label start as "99" and "antes", so a lookup that leaves them alone can be told
    // apart from one that writes them.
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
        // The owner is shown so that focus can land on the box and be read back through
        // focusWidget.
        dono_.show();
    }
    // Frees things in the reverse order of abrir: the data module's connection goes before the
    // suite it is connected to.
    void TearDown() override
    {
        LiberarDataModulo();
        suite_.reset();
    }

    // Opens the lookup as the lookup button does and acts inside its modal loop.
    void pesquisar(std::function<void(TFrmPesquisaEmpresa&)> acao)
    {
        // Becomes true only if the queued action really ran inside the lookup's modal loop.
        bool agiu = false;
        // The zero timer fires once PesquisarEmpresa's modal loop is running; QTRY_VERIFY then
        // waits until the window is actually visible.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(FrmPesquisaEmpresa);
            QTRY_VERIFY(FrmPesquisaEmpresa->isVisible());
            agiu = true;
            acao(*FrmPesquisaEmpresa);
        });
        // Blocks until the action closes the window by accepting or cancelling.
        PesquisarEmpresa(&dono_, &empresa_, &nome_);
        EXPECT_TRUE(agiu);
        // The global is cleared whenever the lookup returns.
        EXPECT_EQ(FrmPesquisaEmpresa, nullptr);
    }

    // Held by pointer because its options depend on the inserts, which are known only when abrir
    // is called.
    std::unique_ptr<SuiteFixture> suite_;
    QWidget dono_;
    // Declared after dono_, so the box and label are destroyed first and remove themselves from
    // their parent; in the other order dono_ would delete them as children before their own
    // destructors ran.
    QLineEdit empresa_{&dono_};
    QLabel nome_{&dono_};
};

// Sorted by name the grid shows CÂMARA (12), FUNDO DE SAÚDE (1500), then PREFEITURA (3); the tests
// rely on these row positions.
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
    // Ok without moving takes the first row in name order, which is code 12, not the lowest code
    // 3.
    EXPECT_EQ(empresa_.text(), "12");
    EXPECT_EQ(nome_.text(), QString::fromUtf8("CÂMARA MUNICIPAL"));
    // The lookup gives focus back to the entity box after it closes.
    EXPECT_EQ(dono_.focusWidget(), &empresa_);

    pesquisar([](TFrmPesquisaEmpresa& janela) {
        QTableView* grade = janela.gridpesquisa;
        const QRect celula = grade->visualRect(janela.modelo.index(2, 1));
        // The single click makes row 2 current, and the double click then takes that row.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    });
    EXPECT_EQ(empresa_.text(), "3");
    EXPECT_EQ(nome_.text(), "PREFEITURA MUNICIPAL");
}

TEST_F(ComEmpresas, CancelKeepsTheBoxAndLabelAndStillFocusesTheBox)
{
    abrir(kTresEmpresas);
    // Focus is cleared first, so the check below shows that the lookup itself moves focus back to
    // the box, even on cancel.
    empresa_.clearFocus();
    pesquisar([](TFrmPesquisaEmpresa& janela) { QTest::keyClick(&janela, Qt::Key_Escape); });
    EXPECT_EQ(empresa_.text(), "99");
    EXPECT_EQ(nome_.text(), "antes");
    EXPECT_EQ(dono_.focusWidget(), &empresa_);
}

TEST_F(ComEmpresas, AnEmptyTableGivesAnEmptyGridAndOkEmptiesBoxAndLabel)
{
    // With no rows there is no current record, so Return writes empty text into both the box and
    // the label.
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
        // Row 1 is made current and focus is moved to Ok, so the highlight must show even while
        // the grid is not focused.
        grade->setCurrentIndex(janela.modelo.index(1, 0));
        janela.btnOk->setFocus();
        const QImage imagem = grade->viewport()->grab().toImage();
        auto corDaLinha = [&](int linha) {
            const QRect celula = grade->visualRect(janela.modelo.index(linha, 1));
            // The check needs a background pixel, not text, so the point lies 200 px into the name
            // cell at its vertical middle.
            return imagem.pixelColor(celula.left() + 200, celula.center().y());
        };
        // Rows 0 and 2 are records 1 and 3, which are odd and get impar; row 1 is current and gets
        // destaque.
        EXPECT_EQ(corDaLinha(0), QColor(0xEF, 0xEF, 0xE6));
        EXPECT_EQ(corDaLinha(1), QColor(0xF7, 0xDE, 0x9C));
        EXPECT_EQ(corDaLinha(2), QColor(0xEF, 0xEF, 0xE6));
        grade->setCurrentIndex(janela.modelo.index(2, 0));
        const QImage depois = grade->viewport()->grab().toImage();
        const QRect segunda = grade->visualRect(janela.modelo.index(1, 1));
        // Once row 2 is current, row 1 (record 2, even) falls back to par.
        EXPECT_EQ(depois.pixelColor(segunda.left() + 200, segunda.center().y()), QColor(0xF7, 0xF7, 0xEF));
        // reject ends the modal loop; otherwise pesquisar would not return.
        janela.reject();
    });
}

TEST_F(ComEmpresas, ADatabaseErrorShowsTheDefaultBoxAndTheWindowOpensEmpty)
{
    abrir(kTresEmpresas);
    MessageBoxRecorder caixas;
    // Built directly instead of through PesquisarEmpresa, so that its query can be replaced before
    // it runs.
    TFrmPesquisaEmpresa janela(&dono_);
    janela.cdsLocEmpresa.commandText = QStringLiteral("select EMPRESA, NOME from SEM_TABELA");
    janela.show();
    // The error box comes through the event loop after show, so the count is polled rather than
    // read at once.
    QTRY_COMPARE(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains("SEM_TABELA")) << caixas.boxes()[0].text.toStdString();
    EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONERROR);
    // After the failed query the grid is empty and the window stays open.
    EXPECT_EQ(janela.modelo.rowCount(), 0);
    EXPECT_TRUE(janela.isVisible());
}

TEST_F(ComEmpresas, LayoutGridSettingsAndTabOrder)
{
    abrir(kTresEmpresas);
    pesquisar([](TFrmPesquisaEmpresa& janela) {
        EXPECT_EQ(janela.size(), QSize(426, 261));
        EXPECT_TRUE(janela.windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
        EXPECT_EQ(janela.font().pixelSize(), 11);
        const QWidget* painel = janela.findChild<QWidget*>(QStringLiteral("Panel1"));
        ASSERT_TRUE(painel);
        // The button panel is 35 px tall at the bottom of the full width, and the grid takes the
        // 226 px above it.
        EXPECT_EQ(painel->geometry(), QRect(0, 261 - 35, 426, 35));
        EXPECT_EQ(janela.btnOk->geometry(), QRect(274, 5, 75, 25));
        EXPECT_EQ(janela.BitBtn1->geometry(), QRect(351, 5, 75, 25));
        EXPECT_EQ(janela.btnOk->text(), "&Ok");
        EXPECT_EQ(janela.BitBtn1->text(), "&Cancela");
        EXPECT_TRUE(janela.btnOk->isDefault());
        EXPECT_FALSE(janela.btnOk->icon().isNull());

        QTableView* grade = janela.gridpesquisa;
        EXPECT_EQ(grade->geometry(), QRect(0, 0, 426, 261 - 35));
        EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(grade->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_TRUE(grade->verticalHeader()->isVisible());
        EXPECT_TRUE(grade->horizontalHeader()->isVisible());
        EXPECT_TRUE(grade->tabKeyNavigation());
        EXPECT_EQ(grade->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        EXPECT_EQ(grade->columnWidth(1), 334);
        EXPECT_EQ(janela.modelo.headerData(0, Qt::Horizontal, Qt::DisplayRole), "EMPRESA");
        EXPECT_EQ(janela.modelo.headerData(1, Qt::Horizontal, Qt::DisplayRole), "NOME");
        for (const QFont& fonte : {grade->font(), grade->horizontalHeader()->font()}) {
            SCOPED_TRACE(fonte.toString().toStdString());
            EXPECT_EQ(fonte.family(), "Arial");
            EXPECT_EQ(fonte.pixelSize(), 11);
        }
        // The code is an integer field, shown on the right of its cell; the name on the left.
        EXPECT_EQ(janela.modelo.data(janela.modelo.index(0, 0), Qt::TextAlignmentRole).toInt() &
                      Qt::AlignHorizontal_Mask,
                  int(Qt::AlignRight));
        EXPECT_EQ(janela.modelo.data(janela.modelo.index(0, 1), Qt::TextAlignmentRole).toInt() &
                      Qt::AlignHorizontal_Mask,
                  int(Qt::AlignLeft));

        // Silver below the rows, the fixed cells' colour in the titles and the indicator column,
        // a column line between the two columns and none between the rows.
        const QImage imagem = grade->grab().toImage();
        // A point 3 px above the viewport's bottom, below the three rows, mapped into the grid's
        // coordinates because the image is a grab of the whole grid.
        const QPoint abaixo = grade->viewport()->mapTo(grade, QPoint(200, grade->viewport()->height() - 3));
        EXPECT_EQ(imagem.pixelColor(abaixo), QColor(0xC0, 0xC0, 0xC0));
        const QRect titulo = grade->horizontalHeader()->geometry();
        EXPECT_EQ(imagem.pixelColor(titulo.left() + 150, titulo.top() + 3), QColor(0x33, 0x62, 0x73));
        const QRect indicador = grade->verticalHeader()->geometry();
        // The middle of the first row, in grid coordinates: the header's top plus the row's
        // position within the viewport plus half its height.
        const int meioPrimeiraLinha =
            indicador.top() + grade->rowViewportPosition(0) + grade->rowHeight(0) / 2;
        EXPECT_EQ(imagem.pixelColor(indicador.left() + 1, meioPrimeiraLinha), QColor(0x33, 0x62, 0x73));
        EXPECT_EQ(imagem.pixelColor(indicador.center().x(), indicador.bottom() - 2),
                  QColor(0xC0, 0xC0, 0xC0));
        const QImage celulas = grade->viewport()->grab().toImage();
        const QRect primeira = grade->visualRect(janela.modelo.index(0, 1));
        const QRect segunda = grade->visualRect(janela.modelo.index(1, 1));
        // With no line between rows, a cell's bottom pixel matches its centre, and so does the
        // next row's top pixel.
        EXPECT_EQ(celulas.pixelColor(primeira.left() + 200, primeira.bottom()),
                  celulas.pixelColor(primeira.left() + 200, primeira.center().y()));
        EXPECT_EQ(celulas.pixelColor(segunda.left() + 200, segunda.top()),
                  celulas.pixelColor(segunda.left() + 200, segunda.center().y()));
        // The code's digits lie in the right half of their cell.
        const QRect codigo = grade->visualRect(janela.modelo.index(2, 0));
        const QColor fundo = celulas.pixelColor(codigo.left() + 1, codigo.top() + 1);
        int primeiroTraco = -1;
        // The scan stops short of the cell's right edge so that the column line there is not taken
        // for a digit; the primeiroTraco < 0 test ends the outer loop after the inner break.
        for (int x = codigo.left(); x < codigo.right() - 1 && primeiroTraco < 0; ++x)
            for (int y = codigo.top(); y <= codigo.bottom(); ++y)
                if (celulas.pixelColor(x, y) != fundo) {
                    primeiroTraco = x;
                    break;
                }
        // If no ink is found, primeiroTraco stays -1 and this check fails as well.
        EXPECT_GT(primeiroTraco, codigo.center().x());

        // Tab order: Ok, Cancela, the grid, and round again.
        EXPECT_EQ(janela.focusWidget(), janela.btnOk);
        QTest::keyClick(janela.btnOk, Qt::Key_Tab);
        EXPECT_EQ(janela.focusWidget(), janela.BitBtn1);
        QTest::keyClick(janela.BitBtn1, Qt::Key_Tab);
        EXPECT_EQ(janela.focusWidget(), grade);
        janela.reject();
    });
}

TEST_F(ComEmpresas, EnterOkEscCancelAndTheCloseButtonCancel)
{
    abrir(kTresEmpresas);
    // Only Enter accepts. The current row 1 is FUNDO DE SAÚDE, code 1500, so the three cancelling
    // paths must leave "99" and "antes" untouched.
    const struct {
        const char* nome;
        std::function<void(TFrmPesquisaEmpresa&)> acao;
        bool aceita;
    } casos[] = {
        {"Enter on the grid",
         [](TFrmPesquisaEmpresa& j) {
             // The grid takes focus first, so the key is handled while the grid is focused.
             j.gridpesquisa->setFocus();
             j.gridpesquisa->setCurrentIndex(j.modelo.index(1, 1));
             QTest::keyClick(j.gridpesquisa, Qt::Key_Return);
         },
         true},
        {"Esc on the grid",
         [](TFrmPesquisaEmpresa& j) {
             j.gridpesquisa->setFocus();
             j.gridpesquisa->setCurrentIndex(j.modelo.index(1, 1));
             QTest::keyClick(j.gridpesquisa, Qt::Key_Escape);
         },
         false},
        {"Cancela",
         [](TFrmPesquisaEmpresa& j) {
             j.gridpesquisa->setCurrentIndex(j.modelo.index(1, 1));
             QTest::mouseClick(j.BitBtn1, Qt::LeftButton);
         },
         false},
        {"close button",
         [](TFrmPesquisaEmpresa& j) {
             j.gridpesquisa->setCurrentIndex(j.modelo.index(1, 1));
             j.close();
         },
         false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Reset before each case, since an accepting case overwrites both.
        empresa_.setText(QStringLiteral("99"));
        nome_.setText(QStringLiteral("antes"));
        pesquisar(caso.acao);
        EXPECT_EQ(empresa_.text(), caso.aceita ? "1500" : "99");
        EXPECT_EQ(nome_.text(), caso.aceita ? QString::fromUtf8("FUNDO DE SAÚDE") : QString("antes"));
        // Every path, accepting or not, gives focus back to the box.
        EXPECT_EQ(dono_.focusWidget(), &empresa_);
    }
}

TEST_F(ComEmpresas, ADoubleClickBelowTheRowsOrOnTheTitlesTakesTheCurrentRow)
{
    abrir(kTresEmpresas);
    // Both places have no row under the pointer, so the double click has to fall back to the
    // current row.
    for (bool noTitulo : {false, true}) {
        SCOPED_TRACE(noTitulo ? "double click on the titles" : "double click below the rows");
        empresa_.setText(QStringLiteral("99"));
        pesquisar([noTitulo](TFrmPesquisaEmpresa& janela) {
            QTableView* grade = janela.gridpesquisa;
            // Row 2 in name order is PREFEITURA, code 3.
            grade->setCurrentIndex(janela.modelo.index(2, 0));
            if (noTitulo)
                QTest::mouseDClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(150, 5));
            else
                QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {},
                                   QPoint(100, grade->viewport()->height() - 5));
            // If the double click did not close the window, reject ends the modal loop so that the
            // test finishes instead of hanging.
            if (janela.isVisible()) {
                ADD_FAILURE() << "the double click left the window open";
                janela.reject();
            }
        });
        EXPECT_EQ(empresa_.text(), "3");
    }
}

TEST_F(ComEmpresas, AnErrorAfterTheModalLoopFreesTheWindowBeforeItGoesOn)
{
    abrir(kTresEmpresas);
    QPointer<TFrmPesquisaEmpresa> janela;
    bool livreAoFalhar = false;
    // Ok writes the code into the box, so this makes that write throw; the error must come back
    // out of PesquisarEmpresa.
    QObject::connect(&empresa_, &QLineEdit::textChanged,
                     [&] { throw platform::Exception(QStringLiteral("falha ao mostrar a empresa")); });
    QTimer::singleShot(0, [&] {
        janela = FrmPesquisaEmpresa;
        janela->btnOk->click();
    });
    try {
        PesquisarEmpresa(&dono_, &empresa_, &nome_);
        ADD_FAILURE() << "the error did not come through";
    } catch (const platform::Exception& erro) {
        // Checked inside the catch, at the moment the error arrives: by then the window must
        // already be deleted and the global cleared.
        livreAoFalhar = janela.isNull() && FrmPesquisaEmpresa == nullptr;
        EXPECT_EQ(erro.message(), "falha ao mostrar a empresa");
    }
    EXPECT_TRUE(livreAoFalhar);
    // The label keeps "antes", so it is not written before the failing write of the box.
    EXPECT_EQ(nome_.text(), "antes");
}

TEST_F(ComEmpresas, BothColumnsFitTheWindowWithoutAHorizontalScrollBar)
{
    // More rows than the window shows, so the vertical scroll bar takes its share of the width,
    // and a code of more digits than an entity code has.
    QString linhas;
    // Thirty rows, more than fit on screen. Row 30's code is 1234567, and the names carry
    // two-digit numbers 01 to 30.
    for (int i = 1; i <= 30; ++i)
        linhas += QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (%1, "
                                 "'ENTIDADE %2 DO MUNICÍPIO DE SÃO JOÃO', 'N');\n")
                      .arg(i == 30 ? 1234567 : i)
                      .arg(i, 2, 10, QLatin1Char('0'));
    abrir(linhas);
    pesquisar([](TFrmPesquisaEmpresa& janela) {
        EXPECT_EQ(janela.size(), QSize(426, 261));
        QTableView* grade = janela.gridpesquisa;
        // Lets the pending layout run, so that the scroll bars' visibility is settled before it is
        // read.
        QApplication::processEvents();
        EXPECT_TRUE(grade->verticalScrollBar()->isVisible());
        EXPECT_FALSE(grade->horizontalScrollBar()->isVisible());
        // A maximum of 0 means there is no horizontal scrolling at all, not merely a hidden bar.
        EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(grade->columnWidth(1), 334);

        // Each column lies inside the viewport, and the code column is ten digits wide and holds
        // the long code and its title whole.
        const int largura = grade->viewport()->width();
        for (int coluna : {0, 1}) {
            SCOPED_TRACE(coluna);
            EXPECT_GE(grade->columnViewportPosition(coluna), 0);
            EXPECT_LE(grade->columnViewportPosition(coluna) + grade->columnWidth(coluna), largura);
        }
        const QFontMetrics celula(grade->font());
        // The code column must be between ten digit widths plus 4 and plus 8; with a 6 px digit,
        // that is 64 to 68 px.
        EXPECT_GE(grade->columnWidth(0), 10 * celula.horizontalAdvance(QLatin1Char('0')) + 4);
        EXPECT_LE(grade->columnWidth(0), 10 * celula.horizontalAdvance(QLatin1Char('0')) + 8);
        // It must also hold the seven-digit code with 4 px to spare, and the title EMPRESA at its
        // size hint.
        EXPECT_GE(grade->columnWidth(0), celula.horizontalAdvance(QStringLiteral("1234567")) + 4);
        EXPECT_GE(grade->columnWidth(0), grade->horizontalHeader()->sectionSizeHint(0));
        janela.reject();
    });
}
