/*
 * Checks how RETORNA_CAMINHO turns a selector code into a folder or database path from the [JORB]
 * keys of JORB.INI, how PASTA_CONFIGURACAO picks the folder that file is read from, and what
 * LE_VARIAVEL_AMBIENTE returns. The SuiteSettings fixture installs a temporary folder as the
 * executable folder and clears APPDATA, putting both back afterwards. Tests rewrite JORB.INI
 * between calls, and each lookup sees the file as last written. Some selectors also make folders
 * on disk, checked through the same places in host form.
 */
#include "hostdb/TrataErros.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Chaves = std::vector<std::pair<QString, QString>>;

// A failed folder creation carries this text followed by the folder, which the tests append in the
// settings' backslash form.
const QString ERRO_PASTA = QString::fromUtf8("Não é possível criar o diretório: ");

// A temporary installation: an executable folder (installed as the program's) and room for data
// folders; APPDATA is unset unless a test sets it.
class SuiteSettings : public ::testing::Test {
protected:
    // Whether APPDATA was set, and its value, are kept before clearing it, so TearDown restores
    // exactly what the process had.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appDataSet = qEnvironmentVariableIsSet("APPDATA");
        appData = qgetenv("APPDATA");
        qunsetenv("APPDATA");
        exe = dir.path() + "/exe/";
        ASSERT_TRUE(QDir().mkpath(exe));
        platform::setExecutableFolderOverride(exe);
    }

    void TearDown() override
    {
        platform::setExecutableFolderOverride(QString());
        if (appDataSet)
            qputenv("APPDATA", appData);
        else
            qunsetenv("APPDATA");
    }

    // Writes a [JORB] section with CR LF line ends, in Latin-1, replacing any earlier file, so a
    // test can change the settings between lookups.
    static void writeIni(const QString& path, const Chaves& chaves)
    {
        QByteArray text = "[JORB]\r\n";
        for (const auto& [chave, valor] : chaves)
            text += (chave + "=" + valor).toLatin1() + "\r\n";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    }

    void writeJorb(const Chaves& chaves) const { writeIni(exe + "JORB.INI", chaves); }

    // The temporary folder written the way the suite writes folders ("\tmp\...\" + sub).
    QString suiteFolder(const QString& sub = QString()) const
    {
        return QString(dir.path() + "/" + sub).replace('/', '\\');
    }
    // hostFolder names the same place as suiteFolder with "/" separators, so QDir can check what a
    // selector made.
    QString hostFolder(const QString& sub) const { return dir.path() + "/" + sub; }

    QTemporaryDir dir;
    QString exe;
    bool appDataSet = false;
    QByteArray appData;
};

struct Esperado {
    const char* selecao;
    QString caminho;
};

void expectPaths(const std::vector<Esperado>& casos)
{
    for (const Esperado& caso : casos) {
        SCOPED_TRACE(testing::Message() << "selector " << caso.selecao);
        EXPECT_EQ(RETORNA_CAMINHO(QString::fromLatin1(caso.selecao)), caso.caminho);
    }
}

// Returns the message of the conversion error, or "no error"; any other exception escapes and
// fails the test.
QString conversionErrorOf(const char* selecao)
{
    try {
        RETORNA_CAMINHO(QString::fromLatin1(selecao));
    } catch (const platform::EConvertError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

// Conversion errors are caught first and reduced to a fixed text, so only other platform
// exceptions, such as the folder-creation failure, return their own message.
QString folderErrorOf(const char* selecao)
{
    try {
        RETORNA_CAMINHO(QString::fromLatin1(selecao));
    } catch (const platform::EConvertError&) {
        return QStringLiteral("conversion error");
    } catch (const platform::Exception& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

// With Servidor set, B joins Servidor, ":", Caminho_Base_Dados, "ARQ" and Ano, and D joins
// Diretorio_Servidor with the same year folder. SO_Servidor LINUX ends the year folder of B with
// "/". Without Servidor, both B and D come from Caminho_Base_Dados.
TEST_F(SuiteSettings, WorkedShapes)
{
    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv/3050"},
               {"Caminho_Base_Dados", "D:\\JORB_8\\Dados\\"},
               {"Diretorio_Servidor", "J:\\Dados\\"}});
    expectPaths({{"B", "srv/3050:D:\\JORB_8\\Dados\\ARQ2015\\"}, {"D", "J:\\Dados\\ARQ2015\\"}});

    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv/3050"},
               {"SO_Servidor", "LINUX"},
               {"Caminho_Base_Dados", "/dados/jorb_8/"},
               {"Diretorio_Servidor", "J:\\Dados\\"}});
    expectPaths({{"B", "srv/3050:/dados/jorb_8/ARQ2015/"}, {"D", "J:\\Dados\\ARQ2015\\"}});

    writeJorb({{"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\JORB_8\\Dados\\"}});
    expectPaths({{"B", "C:\\JORB_8\\Dados\\ARQ2015\\"}, {"D", "C:\\JORB_8\\Dados\\ARQ2015\\"}});
}

TEST_F(SuiteSettings, ServerModeSelectorsThatCreateNothing)
{
    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv/3050"},
               {"ServidorFOTOS", "fotos/3051"},
               {"Caminho_Base_Dados", "D:\\Jorb_8\\Dados\\"},
               {"Caminho_Base_Fotos", "E:\\Imagens\\"},
               {"Diretorio_Servidor", "J:\\Jorb_8\\Dados\\"}});
    // Codes are read in any case. A counts back from Ano and S forward, with an optional number:
    // da3 gives 2015 - 3 = 2012 and BA-1 gives 2016. B2A, B3A and b4a count back 2, 3 and 4, and
    // an X after B2A is ignored. The BK codes drop the server prefix. Unknown codes, or a suffix
    // on DF or BKA, give an empty path. EXE and TB end the path at the Jorb_8 folder, written
    // JORB_8.
    expectPaths({
        {"D", "J:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"d", "J:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"DF", "J:\\Jorb_8\\Dados\\FOTOS\\"}, // photo folder blank: Diretorio_Servidor
        {"B", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"b", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"BF", "fotos/3051:E:\\Imagens\\FOTOS\\JORBFOTOS.FDB"},
        {"DA", "J:\\Jorb_8\\Dados\\ARQ2014\\"},
        {"da3", "J:\\Jorb_8\\Dados\\ARQ2012\\"},
        {"DS", "J:\\Jorb_8\\Dados\\ARQ2016\\"},
        {"DS2", "J:\\Jorb_8\\Dados\\ARQ2013\\"}, // a suffix counts back, as for DA
        {"BA", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2014\\"},
        {"BA-1", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2016\\"},
        {"BS", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2016\\"},
        {"B2A", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2013\\"},
        {"B2AX", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2013\\"},
        {"B3A", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2012\\"},
        {"b4a", "srv/3050:D:\\Jorb_8\\Dados\\ARQ2011\\"},
        {"TB", "srv/3050:D:\\JORB_8\\TABDEF\\"}, // root of Caminho_Base_Dados, Servidor
        {"BK", "D:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"Bk", "D:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"BKF", "E:\\Imagens\\FOTOS\\JORBFOTOS.FDB"},
        {"BKA", "D:\\Jorb_8\\Dados\\ARQ2014\\"},
        {"BKT", "D:\\Jorb_8\\Dados\\ARQ2015\\TEMP\\"},
        {"AP", "J:\\Jorb_8\\Dados\\"},
        {"EXE", "J:\\JORB_8\\"},
        {"", ""},
        {"XYZ", ""},
        {"DF2", ""},
        {"BKAX", ""},
    });
}

TEST_F(SuiteSettings, ServerModeExplicitTabdefAndPhotoKeys)
{
    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv"},
               {"ServidorFOTOS", "fotos"},
               {"ServidorTABDEF", "tab"},
               {"SO_Servidor", "LINUX"},
               {"Caminho_Base_Dados", "/dados/jorb_8/"},
               {"Caminho_Base_Fotos", "/imagens/Fotos.fdb"},
               {"Caminho_Base_Dados_TABDEF", "/tabelas/"},
               {"Diretorio_Servidor", "J:\\Dados\\"},
               {"Diretorio_Servidor_FOTOS", "K:\\Imagens\\"}});
    // Explicit keys take over: Diretorio_Servidor_FOTOS for DF, and ServidorTABDEF with
    // Caminho_Base_Dados_TABDEF for TB. EXE finds no JORB_8 folder in Diretorio_Servidor and
    // returns that folder whole.
    expectPaths({
        {"B", "srv:/dados/jorb_8/ARQ2015/"},
        {"D", "J:\\Dados\\ARQ2015\\"}, // the workstation's folders always use "\"
        {"DF", "K:\\Imagens\\FOTOS\\"},
        {"BF", "fotos:/imagens/Fotos.fdb"}, // already a database file
        {"BKF", "/imagens/Fotos.fdb"},
        {"TB", "tab:/tabelas/TABDEF/"}, // ends with the separator already: none added
        {"BKT", "/dados/jorb_8/ARQ2015/TEMP/"},
        {"EXE", "J:\\Dados\\"},
    });

    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv"},
               {"SO_Servidor", "linux"}, // not exactly LINUX: Windows separator
               {"Caminho_Base_Dados", "/dados/"},
               {"Caminho_Base_Fotos", "/imagens/"},
               {"Caminho_Base_Dados_TABDEF", "/tabelas"}});
    // Under "linux" the added folders end in "\" after Unix-style bases. With no ServidorFOTOS, BF
    // starts with a bare ":", and "/tabelas", lacking a separator, gets one before TABDEF.
    expectPaths({
        {"B", "srv:/dados/ARQ2015\\"},
        {"BF", ":/imagens/FOTOS\\JORBFOTOS.FDB"},
        {"TB", "srv:/tabelas\\TABDEF\\"},
    });
}

// With no Servidor, B, D and BK all give the year folder under Caminho_Base_Dados,
// Diretorio_Servidor is ignored, and the offset codes still count from Ano.
TEST_F(SuiteSettings, LocalModeSelectors)
{
    writeJorb(
        {{"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\Jorb_8\\Dados\\"}, {"Diretorio_Servidor", "J:\\"}});
    expectPaths({
        {"B", "C:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"D", "C:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"bk", "C:\\Jorb_8\\Dados\\ARQ2015\\"},
        {"DA", "C:\\Jorb_8\\Dados\\ARQ2014\\"},
        {"DA3", "C:\\Jorb_8\\Dados\\ARQ2012\\"},
        {"BA", "C:\\Jorb_8\\Dados\\ARQ2014\\"},
        {"B2AX", "C:\\Jorb_8\\Dados\\ARQ2013\\"},
        {"B3A", "C:\\Jorb_8\\Dados\\ARQ2012\\"},
        {"B4A", "C:\\Jorb_8\\Dados\\ARQ2011\\"},
        {"AP", "C:\\Jorb_8\\Dados\\"},
        {"EXE", "C:\\JORB_8\\"},
        // Everything else, server-only codes included, is the TABDEF folder.
        {"TD", "C:\\JORB_8\\TABDEF\\"},
        {"TB", "C:\\JORB_8\\TABDEF\\"},
        {"DS", "C:\\JORB_8\\TABDEF\\"},
        {"BKA", "C:\\JORB_8\\TABDEF\\"},
        {"XYZ", "C:\\JORB_8\\TABDEF\\"},
        {"", "C:\\JORB_8\\TABDEF\\"},
    });

    writeJorb({{"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\Dados\\"}});
    expectPaths({{"EXE", "C:\\Dados\\"}, {"QQ", "C:\\Dados\\TABDEF\\"}});

    writeJorb({{"Ano", "2015"}, {"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/srv/jorb_8/dados/"}});
    // A LINUX base keeps "/" throughout, and both EXE and the fallback TABDEF folder cut the path
    // after jorb_8, upper-casing that folder.
    expectPaths(
        {{"B", "/srv/jorb_8/dados/ARQ2015/"}, {"EXE", "/srv/JORB_8/"}, {"QQ", "/srv/JORB_8/TABDEF/"}});

    // No separator is inserted after the configured folder.
    writeJorb({{"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\Dados"}});
    expectPaths({{"B", "C:\\DadosARQ2015\\"}, {"EXE", "C:\\Dados\\"}});
}

TEST_F(SuiteSettings, AMissingSettingsFileReadsAsEmptyLocalSettings)
{
    // With no JORB.INI, Ano and Caminho_Base_Dados read as empty, leaving only "ARQ" and the
    // separator.
    expectPaths({{"B", "ARQ\\"}, {"D", "ARQ\\"}});
}

TEST_F(SuiteSettings, OffsetRowsConvertTheYearAndTheSuffix)
{
    writeJorb({{"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\Dados\\"}});
    // A suffix that is not a number fails as an integer conversion, with the text in doubled
    // quotes; a blank before the digit is accepted, so "DA 2" gives 2015 - 2 = 2013.
    EXPECT_EQ(conversionErrorOf("DAX"), "''X'' is not a valid integer value");
    EXPECT_EQ(RETORNA_CAMINHO("DA 2"), "C:\\Dados\\ARQ2013\\");

    writeJorb({{"Ano", "20X5"},
               {"Servidor", "srv"},
               {"Diretorio_Servidor", "J:\\"},
               {"Caminho_Base_Dados", "D:\\"}});
    // A non-numeric year is pasted unchanged by the codes that do no arithmetic, and every offset
    // code fails on it. DAX reports the year rather than its X, so the year is converted before
    // the suffix.
    expectPaths({{"B", "srv:D:\\ARQ20X5\\"}, {"D", "J:\\ARQ20X5\\"}, {"BK", "D:\\ARQ20X5\\"}});
    for (const char* selecao : {"DA", "DS", "BA", "BS", "B2A", "B3A", "B4A", "BKA", "DAX"}) {
        SCOPED_TRACE(testing::Message() << "selector " << selecao);
        EXPECT_EQ(conversionErrorOf(selecao), "''20X5'' is not a valid integer value");
    }

    writeJorb({{"Ano", ""}, {"Caminho_Base_Dados", "C:\\"}});
    EXPECT_EQ(conversionErrorOf("BA"), "'''' is not a valid integer value");
    EXPECT_EQ(RETORNA_CAMINHO("B"), "C:\\ARQ\\");
}

// Jorb_8\Dados exists but ARQ2015 does not, so the codes that make only their last level fail
// until DE, which makes every level, has created the year folder.
TEST_F(SuiteSettings, ServerModeFolderCreation)
{
    const QString dados = suiteFolder("Jorb_8\\Dados\\");
    ASSERT_TRUE(QDir().mkpath(hostFolder("Jorb_8/Dados")));
    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv"},
               {"SO_Servidor", "LINUX"},
               {"Caminho_Base_Dados", "/base/"},
               {"Diretorio_Servidor", dados}});

    // One level only: the year folder is missing.
    EXPECT_EQ(folderErrorOf("TPD"), ERRO_PASTA + dados + "ARQ2015\\TEMP\\");
    // Both temporary codes report the folder under Diretorio_Servidor, and the failure leaves no
    // year folder behind.
    EXPECT_EQ(folderErrorOf("TPB"), ERRO_PASTA + dados + "ARQ2015\\TEMP\\");
    EXPECT_FALSE(QDir(hostFolder("Jorb_8/Dados/ARQ2015")).exists());

    EXPECT_EQ(RETORNA_CAMINHO("DE"), dados + "ARQ2015\\EXPORTA\\");
    EXPECT_TRUE(QDir(hostFolder("Jorb_8/Dados/ARQ2015/EXPORTA")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("TPB"), "/base/ARQ2015\\TEMP\\"); // made through the workstation's view
    EXPECT_TRUE(QDir(hostFolder("Jorb_8/Dados/ARQ2015/TEMP")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("TPD"), dados + "ARQ2015\\TEMP\\");

    // BKAB and BKAD name one BCK folder: the first in Caminho_Base_Dados form, the second under
    // Diretorio_Servidor.
    EXPECT_EQ(RETORNA_CAMINHO("BKAB"), "/base/ARQ2015\\BCK\\");
    EXPECT_TRUE(QDir(hostFolder("Jorb_8/Dados/ARQ2015/BCK")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("BKAD"), dados + "ARQ2015\\BCK\\");
    EXPECT_EQ(RETORNA_CAMINHO("DI"), dados + "ARQ2015\\IMPORTA\\");
    EXPECT_TRUE(QDir(hostFolder("Jorb_8/Dados/ARQ2015/IMPORTA")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("RTM"), dados + "RTM\\");
    EXPECT_TRUE(QDir(hostFolder("Jorb_8/Dados/RTM")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("TD"), suiteFolder("JORB_8\\TABDEF\\")); // found as Jorb_8 on disk
    EXPECT_TRUE(QDir(hostFolder("Jorb_8/TABDEF")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("EXE"), suiteFolder("JORB_8\\"));

    // RTM is one level too; TD and DE make every level.
    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv"},
               {"Diretorio_Servidor", suiteFolder("nova\\")},
               {"Diretorio_Servidor_TABDEF", suiteFolder("tab\\sub")}});
    // Diretorio_Servidor_TABDEF, given without a final separator, gets one before TABDEF, and each
    // missing level, tab and sub included, is made.
    EXPECT_EQ(folderErrorOf("RTM"), ERRO_PASTA + suiteFolder("nova\\RTM\\"));
    EXPECT_EQ(RETORNA_CAMINHO("TD"), suiteFolder("tab\\sub\\TABDEF\\"));
    EXPECT_TRUE(QDir(hostFolder("tab/sub/TABDEF")).exists());
}

TEST_F(SuiteSettings, LocalModeFolderCreation)
{
    const QString base = suiteFolder("dados\\");
    ASSERT_TRUE(QDir().mkpath(hostFolder("dados")));
    writeJorb({{"Ano", "2015"}, {"Caminho_Base_Dados", base}});

    EXPECT_EQ(folderErrorOf("TPD"), ERRO_PASTA + base + "ARQ2015\\TEMP\\");
    EXPECT_EQ(RETORNA_CAMINHO("DE"), base + "ARQ2015\\EXPORTA\\");
    EXPECT_TRUE(QDir(hostFolder("dados/ARQ2015/EXPORTA")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("tpd"), base + "ARQ2015\\TEMP\\");
    EXPECT_TRUE(QDir(hostFolder("dados/ARQ2015/TEMP")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("BKAB"), base + "ARQ2015\\BCK\\");
    EXPECT_TRUE(QDir(hostFolder("dados/ARQ2015/BCK")).exists());
    EXPECT_EQ(RETORNA_CAMINHO("RTM"), base + "RTM\\");
    EXPECT_TRUE(QDir(hostFolder("dados/RTM")).exists());

    // A folder in the way of the data folder: every level that can be made stays.
    QFile bloqueio(hostFolder("dados/ARQ2015/IMPORTA"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_EQ(folderErrorOf("DI"), ERRO_PASTA + base + "ARQ2015\\IMPORTA\\");

    // B and D never create anything.
    writeJorb({{"Ano", "2016"}, {"Caminho_Base_Dados", base}});
    expectPaths({{"B", base + "ARQ2016\\"}, {"D", base + "ARQ2016\\"}});
    EXPECT_FALSE(QDir(hostFolder("dados/ARQ2016")).exists());
}

// Per-user settings turn on only when TERMINAL_SERVICES, stripped of blanks, is exactly "S". N, s,
// SIM and an empty value keep the executable folder, and nothing is made under APPDATA.
TEST_F(SuiteSettings, SettingsFolderIsTheExecutablesUnlessPerUser)
{
    qputenv("APPDATA", (dir.path() + "/appdata").toLocal8Bit());
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), exe); // no JORB.INI at all

    for (const char* valor : {"N", "s", "SIM", ""}) {
        SCOPED_TRACE(testing::Message() << "TERMINAL_SERVICES='" << valor << "'");
        writeJorb({{"TERMINAL_SERVICES", valor}});
        EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), exe);
    }
    EXPECT_FALSE(QDir(dir.path() + "/appdata").exists());

    writeJorb({{"TERMINAL_SERVICES", "S"}});
    // With the mode on, an APPDATA that is empty, only blanks or unset still falls back to the
    // executable folder.
    for (const char* vazio : {"", "   "}) {
        SCOPED_TRACE(testing::Message() << "APPDATA='" << vazio << "'");
        qputenv("APPDATA", vazio);
        EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), exe);
    }
    qunsetenv("APPDATA");
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), exe);
}

TEST_F(SuiteSettings, PerUserCopyIsMadeOnceAndThenUsedUnchanged)
{
    const QString appData = dir.path() + "/appdata";
    qputenv("APPDATA", appData.toLocal8Bit());
    const QString usuario = appData + "/Morvanti/JORB_8/";
    writeJorb({{"TERMINAL_SERVICES", " S "}, {"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\Dados\\"}});

    // The first call copies JORB.INI into a per-user folder under APPDATA and returns that folder;
    // later lookups read the copy.
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), usuario);
    ASSERT_TRUE(QFile::exists(usuario + "JORB.INI"));
    EXPECT_EQ(RETORNA_CAMINHO("B"), "C:\\Dados\\ARQ2015\\");

    // The executable folder's file changes; the user's copy is neither refreshed nor overwritten.
    writeJorb({{"TERMINAL_SERVICES", "S"}, {"Ano", "2016"}, {"Caminho_Base_Dados", "C:\\Outro\\"}});
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), usuario);
    EXPECT_EQ(RETORNA_CAMINHO("B"), "C:\\Dados\\ARQ2015\\");

    // Forcing asks for the copy again, which never overwrites: this call falls back.
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI", true), exe);
    // D still reads the user's copy, 2015 and C:\Dados, so the forced call's fallback does not
    // change where later lookups read.
    EXPECT_EQ(RETORNA_CAMINHO("D"), "C:\\Dados\\ARQ2015\\");

    // Switching the mode off in the executable folder reaches the user at once.
    writeJorb({{"TERMINAL_SERVICES", "N"}, {"Ano", "2017"}, {"Caminho_Base_Dados", "C:\\Outro\\"}});
    // TERMINAL_SERVICES is taken from the executable folder's file on each lookup, so N there
    // sends reads back to that file.
    EXPECT_EQ(RETORNA_CAMINHO("B"), "C:\\Outro\\ARQ2017\\");
}

TEST_F(SuiteSettings, PerUserFolderTakesTheSeparatorOfAppData)
{
    // A value without "/" is joined with "\", which on this system is a separator too.
    const QString appData = QString(dir.path() + "/roaming").replace('/', '\\');
    qputenv("APPDATA", appData.toLocal8Bit());
    writeIni(exe + "jorb.ini", {{"TERMINAL_SERVICES", "S"}, {"Ano", "2015"}}); // any case of the name

    // The copy is named JORB.INI whatever the case of its source; B gives "ARQ2015\" because the
    // copy has no Caminho_Base_Dados.
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), appData + "\\Morvanti\\JORB_8\\");
    EXPECT_TRUE(QFile::exists(dir.path() + "/roaming/Morvanti/JORB_8/JORB.INI"));
    EXPECT_EQ(RETORNA_CAMINHO("B"), "ARQ2015\\");
}

TEST_F(SuiteSettings, APerUserFolderThatCannotBeMadeFallsBackAndIsTriedAgain)
{
    const QString appData = dir.path() + "/appdata";
    QFile bloqueio(appData); // a file where the folder should be
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    qputenv("APPDATA", appData.toLocal8Bit());
    writeJorb({{"TERMINAL_SERVICES", "S"}, {"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\Dados\\"}});

    // A file holds the APPDATA name, so the folder cannot be made; the executable folder is
    // returned and B reads its file.
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), exe);
    EXPECT_EQ(RETORNA_CAMINHO("B"), "C:\\Dados\\ARQ2015\\");

    ASSERT_TRUE(QFile::remove(appData));
    // The failure is not remembered: once the file is removed, the next call makes the folder,
    // joined with "/" because APPDATA uses "/".
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), appData + "/Morvanti/JORB_8/");
}

TEST_F(SuiteSettings, ControlCharactersAtTheEndsCountAsBlanks)
{
    // The settings reader keeps control characters; the suite's own trim drops them with the blanks.
    writeJorb({{"Ano", "2015"},
               {"Servidor", "srv"},
               {"Caminho_Base_Fotos", "E:\\Imagens\\Fotos.fdb\x01"},
               {"Diretorio_Servidor", "J:\\Dados\\"},
               {"Diretorio_Servidor_FOTOS", "\x01\x1f"}});
    // Diretorio_Servidor_FOTOS, only control characters, counts as blank, so DF uses
    // Diretorio_Servidor. Caminho_Base_Fotos comes back with its control character and no
    // FOTOS\JORBFOTOS.FDB added, so it is taken as a database file.
    expectPaths({{"DF", "J:\\Dados\\FOTOS\\"}, {"BKF", "E:\\Imagens\\Fotos.fdb\x01"}});

    const QString appData = dir.path() + "/appdata";
    qputenv("APPDATA", appData.toLocal8Bit());
    writeJorb({{"TERMINAL_SERVICES", "\x01S\t"}});
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), appData + "/Morvanti/JORB_8/");

    qputenv("APPDATA", "\x01 \x02");
    // An APPDATA of control characters and a blank counts as empty, so the executable folder is
    // returned.
    EXPECT_EQ(PASTA_CONFIGURACAO("JORB.INI"), exe);
}

// The value comes back untrimmed, and an unset variable reads as an empty string.
TEST(LeVariavelAmbiente, GivesTheValueOrEmpty)
{
    qputenv("TAVRO_TESTE_AMBIENTE", " C:\\Users\\Ana ");
    EXPECT_EQ(LE_VARIAVEL_AMBIENTE("TAVRO_TESTE_AMBIENTE"), " C:\\Users\\Ana ");
    qunsetenv("TAVRO_TESTE_AMBIENTE");
    EXPECT_EQ(LE_VARIAVEL_AMBIENTE("TAVRO_TESTE_AMBIENTE"), "");
}

} // namespace
