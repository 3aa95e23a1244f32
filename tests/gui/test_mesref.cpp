// The reference month: the last day of a month, and the period literals that the month box's
// text and the fiscal year give, with the box driven as the user drives it.
#include "app/ParametrosPrograma.h"
#include "app/UPrincipalTavro.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;

namespace {

// The cases cover the Gregorian leap rules: 2016 and 2000 are leap years, 1900 is not. Year 4
// still gets February 29.
TEST(ULTIMO_DIA_MES, UltimoDiaDeCadaMesNoCalendarioGregoriano)
{
    struct Caso {
        std::uint16_t mes, ano, dia;
    };
    const Caso casos[] = {
        {1, 2015, 31},
        {2, 2015, 28},
        {2, 2016, 29},
        {2, 2000, 29},
        {2, 1900, 28},
        {3, 2015, 31},
        {4, 2015, 30},
        {5, 2015, 31},
        {6, 2015, 30},
        {7, 2015, 31},
        {8, 2015, 31},
        {9, 2015, 30},
        {10, 2015, 31},
        {11, 2015, 30},
        {12, 2015, 31},
        // Outside 1 to 12 the arithmetic still finds a date: the day before January 1.
        {0, 2015, 31},
        {13, 2015, 31},
        {100, 2015, 31},
        {12, 9998, 31},
        {2, 4, 29},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.mes << "/" << caso.ano);
        EXPECT_EQ(ULTIMO_DIA_MES(caso.mes, caso.ano), caso.dia);
    }
}

// Each case needs a date that cannot exist; year 0 also has no valid date.
TEST(ULTIMO_DIA_MES, SemDataValidaErroDeConversao)
{
    EXPECT_THROW(ULTIMO_DIA_MES(12, 9999), platform::EConvertError);    // January of 10000
    EXPECT_THROW(ULTIMO_DIA_MES(65535, 2015), platform::EConvertError); // -1 cut to 16 bits: month 0
    EXPECT_THROW(ULTIMO_DIA_MES(3, 0), platform::EConvertError);
}

// The generation page as the user sees it, with the fiscal year already read.
class MesReferencia : public ::testing::Test {
protected:
    // No data module is created here, so the show step's box about the client record goes to
    // semBanco. mexer is then set by hand, as no client was read. The '/' date separator is the
    // one the error texts later show.
    void SetUp() override
    {
        platform::Application::instance()->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
        platform::formatSettings().dateSeparator = QLatin1Char('/');
        DefinirParametrosPrograma({QStringLiteral("TavroPCASP"), QStringLiteral("qz")});
        {
            MessageBoxRecorder semBanco; // the show step stops at the client record here
            janela.show();
        }
        janela.spGeraClick();
        janela.mexer = QStringLiteral("2015");
    }

    void escolher(const QString& entrada)
    {
        // findText gives -1 for an unknown entry, which clears the selection instead of failing.
        janela.cbMesRef->setCurrentIndex(janela.cbMesRef->findText(entrada));
    }

    // Clears the box as the program would (no change event), then types key by key.
    void digitar(const QString& texto)
    {
        janela.cbMesRef->lineEdit()->clear();
        QTest::keyClicks(janela.cbMesRef->lineEdit(), texto);
    }

    void literais(const char* inicio, const char* fim)
    {
        EXPECT_EQ(janela.sDtIni, QString::fromUtf8(inicio));
        EXPECT_EQ(janela.sDtFim, QString::fromUtf8(fim));
    }

    TfrmPrincipalTavro janela;
    // Boxes from the show step went to semBanco, so this recorder starts empty. The tests clear it
    // between cases.
    MessageBoxRecorder caixas;
};

TEST_F(MesReferencia, EntradasEscolhidasDaoOPrimeiroEOUltimoDia)
{
    struct Caso {
        const char* mexer;
        const char* entrada;
        const char* inicio;
        const char* fim;
    };
    const Caso casos[] = {
        {"2015", "01 - Janeiro", "'01.01.2015'", "'31.01.2015'"},
        {"2016", "02 - Fevereiro", "'01.02.2016'", "'29.02.2016'"},
        {"2015", "02 - Fevereiro", "'01.02.2015'", "'28.02.2015'"},
        {"2000", "02 - Fevereiro", "'01.02.2000'", "'29.02.2000'"},
        {"1900", "02 - Fevereiro", "'01.02.1900'", "'28.02.1900'"},
        {"2015", "03 - Março", "'01.03.2015'", "'31.03.2015'"},
        {"2015", "04 - Abril", "'01.04.2015'", "'30.04.2015'"},
        {"2015", "09 - Setembro", "'01.09.2015'", "'30.09.2015'"},
        {"2015", "12 - Dezembro", "'01.12.2015'", "'31.12.2015'"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.mexer) + " " + caso.entrada);
        janela.mexer = QString::fromUtf8(caso.mexer);
        // Resetting to -1 makes every pick an index change, even when a case repeats the previous
        // entry, such as February three times.
        janela.cbMesRef->setCurrentIndex(-1);
        escolher(QString::fromUtf8(caso.entrada));
        literais(caso.inicio, caso.fim);
        EXPECT_GE(janela.cbMesRef->currentIndex(), 0);
    }
    EXPECT_TRUE(caixas.boxes().isEmpty());
}

TEST_F(MesReferencia, EntradaEscolhidaPeloTeclado)
{
    escolher(QStringLiteral("03 - Março"));
    // Key Down from March selects April, and the literals are recomputed for it.
    QTest::keyClick(janela.cbMesRef, Qt::Key_Down);
    EXPECT_EQ(janela.cbMesRef->currentText(), QStringLiteral("04 - Abril"));
    literais("'01.04.2015'", "'30.04.2015'");
}

TEST_F(MesReferencia, TextosDigitados)
{
    struct Caso {
        const char* texto;
        const char* inicio; // null: conversion error, the literals stay
        const char* fim;
    };
    const Caso casos[] = {
        {"TODOS", "'01.01.2015'", "'31.12.2015'"},
        {"TO", "'01.01.2015'", "'31.12.2015'"},
        {"7", "'01.7.2015'", "'31.7.2015'"},
        {"11 - qualquer", "'01.11.2015'", "'30.11.2015'"},
        {" 2", "'01. 2.2015'", "'28. 2.2015'"},
        {"todos", nullptr, nullptr},
        {"To", nullptr, nullptr},
        {"13", nullptr, nullptr},
        {"00", nullptr, nullptr},
        {"-1", nullptr, nullptr},
        {"+3", nullptr, nullptr},
        {"x", nullptr, nullptr},
        {" <Escolha o Mês>", nullptr, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        janela.sDtIni = QStringLiteral("antes");
        janela.sDtFim = QStringLiteral("antes");
        // Everything but the last key is already there; the last key completes the text.
        const QString texto = QString::fromUtf8(caso.texto);
        // The prefix is set without key events and the cursor is moved to its end, so only the
        // last key stroke reaches the box's handling.
        janela.cbMesRef->lineEdit()->setText(texto.chopped(1));
        janela.cbMesRef->lineEdit()->end(false);
        caixas.clear();
        QTest::keyClicks(janela.cbMesRef->lineEdit(), texto.right(1));
        EXPECT_EQ(janela.cbMesRef->currentText(), QString::fromUtf8(caso.texto));
        EXPECT_EQ(janela.cbMesRef->currentIndex(), -1);
        if (caso.inicio) {
            literais(caso.inicio, caso.fim);
        } else {
            literais("antes", "antes");
            // A failed text leaves both literals at "antes" and shows an error box with the
            // application title.
            ASSERT_FALSE(caixas.boxes().isEmpty());
            EXPECT_EQ(caixas.boxes().last().flags, platform::MB_ICONERROR);
            EXPECT_EQ(caixas.boxes().last().caption, QStringLiteral("Gerador de Arquivos - Tavro"));
        }
    }
}

// After a clear, "0" alone makes '01/0/2015', which is rejected, and the December literals stay.
// Adding "3" makes "03", which gives March with no new box.
TEST_F(MesReferencia, TresDigitadoTeclaATecla)
{
    escolher(QStringLiteral("12 - Dezembro"));
    digitar(QStringLiteral("0"));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("'01/0/2015' is not a valid date."));
    literais("'01.12.2015'", "'31.12.2015'");
    QTest::keyClicks(janela.cbMesRef->lineEdit(), QStringLiteral("3"));
    EXPECT_EQ(caixas.boxes().size(), 1);
    literais("'01.03.2015'", "'31.03.2015'");
    // A typed text selects no entry: the run will refuse it until one is picked.
    EXPECT_EQ(janela.cbMesRef->currentIndex(), -1);
}

// Deleting all the text leaves an empty month, which fails integer conversion and keeps the May
// literals.
TEST_F(MesReferencia, CaixaLimpaPeloUsuarioGuardaOsLiterais)
{
    escolher(QStringLiteral("05 - Maio"));
    janela.cbMesRef->lineEdit()->selectAll();
    QTest::keyClick(janela.cbMesRef->lineEdit(), Qt::Key_Delete);
    EXPECT_TRUE(janela.cbMesRef->currentText().isEmpty());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("'''' is not a valid integer value."));
    literais("'01.05.2015'", "'31.05.2015'");
    EXPECT_EQ(janela.cbMesRef->currentIndex(), -1);
}

// Typed text that equals an entry selects it (June is index 5). One Backspace breaks the match,
// and the index drops back to -1.
TEST_F(MesReferencia, TextoIgualAUmaEntradaSelecionaAEntrada)
{
    digitar(QStringLiteral("06 - Junho"));
    EXPECT_EQ(janela.cbMesRef->currentIndex(), 5);
    EXPECT_EQ(janela.cbMesRef->currentText(), QStringLiteral("06 - Junho"));
    literais("'01.06.2015'", "'30.06.2015'");
    QTest::keyClick(janela.cbMesRef->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(janela.cbMesRef->currentIndex(), -1);
    EXPECT_EQ(janela.cbMesRef->currentText(), QStringLiteral("06 - Junh"));
}

TEST_F(MesReferencia, SemExercicioTodaEscolhaFalha)
{
    for (const char* exercicio : {"", "ABCD", "20150"}) {
        SCOPED_TRACE(exercicio);
        janela.mexer = QString::fromUtf8(exercicio);
        janela.sDtIni = QStringLiteral("antes");
        caixas.clear();
        janela.cbMesRef->setCurrentIndex(-1);
        escolher(QStringLiteral("03 - Março"));
        EXPECT_EQ(caixas.boxes().size(), 1);
        digitar(QStringLiteral("TODOS"));
        EXPECT_EQ(janela.sDtIni, QStringLiteral("antes"));
    }
}

TEST_F(MesReferencia, OsTextosDeDataDoProgramaValemComQualquerSeparadorDoSistema)
{
    // With '.' or '-' as the system separator, picks raise no box and the literals keep their
    // dotted form.
    for (const QChar separador : {QLatin1Char('.'), QLatin1Char('-')}) {
        SCOPED_TRACE(testing::Message() << "separator '" << separador.toLatin1() << "'");
        platform::formatSettings().dateSeparator = separador;
        escolher(QStringLiteral("03 - Março"));
        EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.boxes().value(0).text.toStdString();
        EXPECT_EQ(janela.sDtIni, "'01.03.2015'");
        EXPECT_EQ(janela.sDtFim, "'31.03.2015'");
        digitar(QStringLiteral("TODOS")); // "T" alone is no month: its box is the usual one
        EXPECT_EQ(janela.sDtFim, "'31.12.2015'");
        caixas.clear();
        escolher(QStringLiteral("02 - Fevereiro"));
        EXPECT_EQ(janela.sDtFim, "'28.02.2015'");
    }
}

} // namespace
