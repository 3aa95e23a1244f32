// The program's message boxes: how the line breaks of the texts it passes show.
#include "platform/ui/MessageBox.h"
#include "support/QtPrinting.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// Each case pairs the text handed to messageBoxText with the text the box must show: a CR LF pair,
// a lone CR and a lone LF each become one LF. So "A\n\rB" is two breaks, because LF then CR is not
// a pair, and "A\r\r\nB" is a lone CR and then a pair; both give "A\n\nB".
TEST(MessageBox, EachCrLfCrOrLfIsOneLineBreak)
{
    const struct {
        const char* texto;
        const char* mostrado;
    } casos[] = {
        {"Linha 1\r\nLinha 2", "Linha 1\nLinha 2"},
        {"Linha 1\rLinha 2", "Linha 1\nLinha 2"},
        {"Linha 1\nLinha 2", "Linha 1\nLinha 2"},
        {"Operação Concluida com Sucesso!\r\rArquivos Gerados em: /saida",
         "Operação Concluida com Sucesso!\n\nArquivos Gerados em: /saida"},
        {"A\r\n\r\nB", "A\n\nB"},
        {"A\n\rB", "A\n\nB"},
        {"A\r\r\nB", "A\n\nB"},
        {"Fim\r", "Fim\n"},
        {"Fim\r\n", "Fim\n"},
        {"\r\nInício", "\nInício"},
        {"Sem quebra", "Sem quebra"},
        {"", ""},
    };
    for (const auto& caso : casos) {
        // The trace labels any failure with its input, so the failing case can be found among the
        // dozen.
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(platform::messageBoxText(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.mostrado));
    }
}

TEST(MessageBox, TheBoxShownCarriesTheConvertedTextCaptionAndIcon)
{
    QString texto, legenda;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    // The box is modal, so the test relies on messageBox not returning until the box closes. The
    // zero-delay timer fires inside the box's event loop, reads the shown text, caption and icon,
    // then clicks Ok so that messageBox returns IDOK.
    QTimer::singleShot(0, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(caixa);
        texto = caixa->text();
        legenda = caixa->windowTitle();
        icone = caixa->icon();
        caixa->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(platform::messageBox(nullptr, QStringLiteral("Erro ao gravar.\r\nTente de novo."),
                                   QStringLiteral("Atenção"), platform::MB_ICONWARNING),
              platform::IDOK);
    EXPECT_EQ(texto, "Erro ao gravar.\nTente de novo.");
    EXPECT_EQ(legenda, "Atenção");
    EXPECT_EQ(icone, QMessageBox::Warning);
}
