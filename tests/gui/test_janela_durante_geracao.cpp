// The real main window while a run writes a journal of many rows: the window keeps repainting and
// handling what waits for it (here a timer) while the query runs and while the rows are written,
// so the file gauge is seen moving and not only at its ends.
#include "app/ParametrosPrograma.h"
#include "app/UPrincipalTavro.h"
#include "hostdb/uDataModulo.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Gauge.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

constexpr int kLinhasDoDiario = 150000;

// The small fiscal year with a March journal of many lines, each its own group with a debit only,
// so that each line is one record of each journal file.
SuiteOptions anoComDiarioGrande()
{
    SuiteOptions opcoes;
    opcoes.scripts = {QStringLiteral("schema.sql"), QStringLiteral("fiscal_small.sql")};
    opcoes.extraSql =
        QStringLiteral("SET TERM ^ ;\n"
                       "EXECUTE BLOCK AS\n"
                       "  DECLARE I INTEGER = 0;\n"
                       "BEGIN\n"
                       "  WHILE (I < %1) DO\n"
                       "  BEGIN\n"
                       "    INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)\n"
                       "      VALUES (100000 + :I, DATE '2015-03-01' + MOD(:I, 31),\n"
                       "              '1111101' || LPAD(MOD(:I, 97), 2, '0'), 1, 5, 1 + MOD(:I, 1000), 0,\n"
                       "              'LINHA ' || :I);\n"
                       "    I = I + 1;\n"
                       "  END\n"
                       "END^\n"
                       "SET TERM ; ^\n")
            .arg(kLinhasDoDiario);
    return opcoes;
}

// What the file gauge showed at each of its paints.
class PinturasDoGauge : public QObject {
public:
    explicit PinturasDoGauge(platform::ui::Gauge* gauge) : gauge_(gauge) { gauge_->installEventFilter(this); }
    ~PinturasDoGauge() override { gauge_->removeEventFilter(this); }

    struct Pintura {
        int progresso;
        int maximo;
    };
    QList<Pintura> pinturas;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == gauge_ && evento->type() == QEvent::Paint)
            pinturas.append({gauge_->progress(), gauge_->maximum()});
        return false;
    }

private:
    platform::ui::Gauge* gauge_;
};

class JanelaDuranteAGeracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saida.isValid());
        platform::formatSettings().decimalSeparator = QLatin1Char(',');
        platform::formatSettings().dateSeparator = QLatin1Char('/');
        platform::Application::instance()->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
        DefinirParametrosPrograma(
            {QStringLiteral("TavroPCASP"), QStringLiteral("qz"), QStringLiteral("ana")});
        {
            MessageBoxRecorder caixasDoModulo;
            CriarDataModulo();
        }
        MessageBoxRecorder caixas;
        janela = std::make_unique<TfrmPrincipalTavro>();
        frmPrincipalTavro = janela.get();
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        janela->spGeraClick();
        janela->edEmpresa->clear();
        janela->edCaminho->setText(saida.path() + QLatin1Char('/'));
        janela->cbMesRef->setCurrentIndex(2);
    }
    void TearDown() override
    {
        janela.reset();
        LiberarDataModulo();
    }

    SuiteFixture suite{anoComDiarioGrande()};
    QTemporaryDir saida;
    std::unique_ptr<TfrmPrincipalTavro> janela;
};

TEST_F(JanelaDuranteAGeracao, OGaugeDoArquivoEPintadoNoMeioDasLinhasEOsEventosSeguemDuranteAConsulta)
{
    PinturasDoGauge gauge(janela->GParte);
    // A timer stands for everything the window must keep answering: it records what the window
    // showed whenever it got its turn.
    struct Tique {
        QString status;
        int maximoParte;
    };
    QList<Tique> tiques;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        tiques.append({janela->lblStatus->text(), janela->GParte->maximum()});
    });
    relogio.start(10);

    MessageBoxRecorder caixas;
    QTest::mouseClick(janela->btnGeraArq, Qt::LeftButton);
    relogio.stop();

    ASSERT_EQ(caixas.boxes().size(), 1);
    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), 7);
    const int linhasDoAuxiliar = janela->lstStatus->topLevelItem(1)->text(1).toInt();
    ASSERT_GT(linhasDoAuxiliar, kLinhasDoDiario);

    bool pintadoNoMeio = false;
    for (const auto& pintura : gauge.pinturas)
        pintadoNoMeio = pintadoNoMeio || (pintura.progresso > 0 && pintura.progresso < pintura.maximo);
    EXPECT_TRUE(pintadoNoMeio) << gauge.pinturas.size() << " paints, none between the ends";

    // The journal's title is shown just before its query; the gauge takes the journal's rows only
    // once the query has ended. A tick in between came while the query ran.
    bool atendeuDuranteAConsulta = false;
    for (const Tique& tique : tiques)
        atendeuDuranteAConsulta = atendeuDuranteAConsulta ||
                                  (tique.status == QStringLiteral("4.1.1. Lançamentos Diario Auxiliar") &&
                                   tique.maximoParte != linhasDoAuxiliar);
    EXPECT_TRUE(atendeuDuranteAConsulta) << tiques.size() << " ticks";
}

} // namespace
