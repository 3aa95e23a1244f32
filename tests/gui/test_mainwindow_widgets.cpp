// The main window's own widgets: the gauge fed row by row, the side group bar.
#include "platform/ui/Gauge.h"
#include "platform/ui/GroupBar.h"

#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::ui::Gauge;

namespace {

// Defaults are 0 to 100, and setProgress clamps into that range. Lowering the maximum pulls
// progress down with it, and addProgress cannot pass the maximum. A maximum of 0 leaves progress
// and percentDone at 0.
TEST(Gauge, ProgressoFicaEntreMinimoEMaximo)
{
    Gauge gauge;
    EXPECT_EQ(gauge.minimum(), 0);
    EXPECT_EQ(gauge.maximum(), 100);
    gauge.setProgress(150);
    EXPECT_EQ(gauge.progress(), 100);
    gauge.setProgress(-5);
    EXPECT_EQ(gauge.progress(), 0);
    gauge.setProgress(80);
    gauge.setMaximum(7); // a smaller maximum pulls the progress down with it
    EXPECT_EQ(gauge.progress(), 7);
    gauge.addProgress(1);
    EXPECT_EQ(gauge.progress(), 7);
    gauge.setMaximum(0); // a query without rows: empty range, 0 %
    EXPECT_EQ(gauge.progress(), 0);
    EXPECT_EQ(gauge.percentDone(), 0);
    gauge.addProgress(1);
    EXPECT_EQ(gauge.progress(), 0);
}

// Percentages are floored: 1 of 3 gives 33 and 2 of 3 gives 66. For 1,999,999,999 of 2,000,000,000
// the true value is about 99.99999995, which must give 99. The product 1,999,999,999 × 100 does
// not fit in 32 bits, so the expected result also rules out an overflowing product.
TEST(Gauge, PercentagemArredondadaParaBaixo)
{
    Gauge gauge;
    gauge.setMaximum(3);
    const int esperado[] = {0, 33, 66, 100};
    for (int passo = 0; passo <= 3; ++passo) {
        SCOPED_TRACE(testing::Message() << "progress " << passo);
        gauge.setProgress(passo);
        EXPECT_EQ(gauge.percentDone(), esperado[passo]);
    }
    gauge.setMaximum(2'000'000'000);
    gauge.setProgress(1'999'999'999);
    EXPECT_EQ(gauge.percentDone(), 99);
}

// 1,000,000 single steps, or 10,000 rows per percent, must ask for exactly 100 repaints, one for
// each whole percent gained, not one per row.
TEST(Gauge, UmMilhaoDeLinhasPedemCemRepinturas)
{
    Gauge gauge;
    gauge.resize(600, 17);
    gauge.setMaximum(1'000'000);
    gauge.setProgress(0);
    const int antes = gauge.repaintRequests();
    for (int linha = 0; linha < 1'000'000; ++linha)
        gauge.addProgress(1);
    EXPECT_EQ(gauge.progress(), 1'000'000);
    EXPECT_EQ(gauge.repaintRequests() - antes, 100);
}

// At 50 % on a 200-pixel bar, x = 10 lies in the filled left half and x = 190 in the empty right
// half. y = 8 is near the middle of the 17-pixel height.
TEST(Gauge, DesenhaABarraComAPercentagem)
{
    Gauge gauge;
    gauge.resize(200, 17);
    gauge.setBackColor(QColor(0, 128, 128));
    gauge.setForeColor(QColor(64, 200, 200));
    gauge.setProgress(50);
    const QImage imagem = gauge.grab().toImage();
    EXPECT_EQ(QColor(imagem.pixel(10, 8)), QColor(64, 200, 200)); // filled half
    EXPECT_EQ(QColor(imagem.pixel(190, 8)), QColor(0, 128, 128)); // empty half
}

// The raw new is fine here: isAncestorOf shows that the group takes the button as a child, so the
// group's widget tree deletes it.
TEST(GroupBar, GrupoComLegendaEBotoes)
{
    platform::ui::GroupBar barra;
    auto* grupo = barra.addGroup(QStringLiteral("ARQUIVO DIGITAL"));
    auto* botao = new QToolButton;
    grupo->addItem(botao);
    ASSERT_EQ(barra.groups().size(), 1);
    EXPECT_EQ(grupo->caption(), QStringLiteral("ARQUIVO DIGITAL"));
    EXPECT_EQ(grupo->items().size(), 1);
    EXPECT_TRUE(grupo->isAncestorOf(botao));
    EXPECT_TRUE(grupo->captionLabel()->font().bold());
}

} // namespace
