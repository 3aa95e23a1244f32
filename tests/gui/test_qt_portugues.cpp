// The texts Qt supplies itself (standard buttons, the folder chooser, the print dialogs) are
// Portuguese once the program has started, and a missing translation file changes nothing.
#include "app/TavroPCASP.h"
#include "platform/ui/Translations.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds a throwaway button box holding only this standard button and reads its label, which
// reflects whatever Qt translators are installed at that moment.
QString textoDoBotao(QDialogButtonBox::StandardButton botao)
{
    QDialogButtonBox caixa(botao);
    return caixa.button(botao)->text();
}

// Counts the QTranslator objects that are children of the application, to see whether loading
// added one.
int tradutoresInstalados()
{
    return int(QCoreApplication::instance()->findChildren<QTranslator*>().size());
}

} // namespace

TEST(QtEmPortugues, SemOArquivoDeTraducaoOsTextosFicamComoEstavam)
{
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    const QString antes = textoDoBotao(QDialogButtonBox::Cancel);
    const int tradutores = tradutoresInstalados();
    testing_support::MessageBoxRecorder caixas;
    // An empty folder holds no translation file: loading reports false, installs nothing and shows
    // no message box.
    EXPECT_FALSE(platform::ui::loadQtTranslationsFrom(vazia.path()));
    EXPECT_EQ(textoDoBotao(QDialogButtonBox::Cancel), antes);
    EXPECT_EQ(tradutoresInstalados(), tradutores);
    EXPECT_TRUE(caixas.boxes().isEmpty());
}

TEST(QtEmPortugues, DepoisDoInicioOsTextosDoQtSaoPortugueses)
{
    testing_support::SuiteFixture suite;
    QByteArrayList argumentos{"TavroPCASP", "qz", "maria"};
    std::vector<char*> argv;
    for (QByteArray& argumento : argumentos)
        argv.push_back(argumento.data());
    argv.push_back(nullptr);
    testing_support::MessageBoxRecorder caixas;
    // Constructing the program with these arguments runs its start-up, which is expected to
    // install the Qt translations.
    ProgramaTavro programa(int(argumentos.size()), argv.data());

    EXPECT_EQ(textoDoBotao(QDialogButtonBox::Cancel), "Cancelar");
    EXPECT_EQ(textoDoBotao(QDialogButtonBox::Save), "Salvar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");

    // A second start-up in the same process keeps one translator.
    const int tradutores = tradutoresInstalados();
    // A repeat load still reports success while the translator count stays as it was.
    EXPECT_TRUE(platform::ui::loadQtTranslations());
    EXPECT_EQ(tradutoresInstalados(), tradutores);
}
