/*
 * Tests platform::IniFile against real files in a temporary folder that each test has to itself.
 * When reading, names match regardless of case and the blanks around them are dropped. The value
 * starts after the first '='. Comments and bare lines are skipped and quotes are stripped. A
 * missing file, folder, section or key gives the default. When writing, every untouched line keeps
 * its bytes, its line ends and its encoding: a byte-order mark keeps UTF-8, and a new file gets
 * CRLF and single-byte text. A key is replaced in place or appended, and a failure raises
 * EIniFileException naming the host path and the strerror text. The last tests check that a failed
 * write leaves the old content with no stray file, and that hard and symbolic links still see the
 * written content.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFile.h"
#include "support/LimiteDeTamanho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helpers default to settings.ini inside the fixture's own QTemporaryDir, so a test names a
// file only when it needs more than one.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("settings.ini")) const { return dir.filePath(name); }

    void writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("settings.ini")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes(const QString& name = QStringLiteral("settings.ini")) const
    {
        QFile file(path(name));
        // EXPECT rather than ASSERT, because the helper returns a value; after a failed open it
        // yields an empty array.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsWithTheFourRules)
{
    writeBytes("[JORB]\r\n"
               "Ano=2015\r\n"
               "  Servidor  =  srv/3050  \r\n"
               "Vazio=\r\n"
               "Caminho_Base_Dados=C:\\JORB_8\\Dados\\\r\n"
               "Formula=a=b=c\r\n"
               "[Outra]\r\n"
               "Chave=outra\r\n");
    const platform::IniFile ini(path());

    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"JORB", "Ano", "2015"},
        {"jorb", "ANO", "2015"},          // names regardless of case
        {"JORB", "servidor", "srv/3050"}, // blanks around name and value dropped
        {"JORB", "Vazio", ""},            // present and empty: empty, not the default
        {"JORB", "Caminho_Base_Dados", "C:\\JORB_8\\Dados\\"},
        {"JORB", "Formula", "a=b=c"}, // the value starts after the first "="
        {"JORB", "Chave", "padrao"},  // key of another section
        {"JORB", "Falta", "padrao"},  // missing key
        {"Nenhuma", "Ano", "padrao"}, // missing section
        {"OUTRA", "chave", "outra"},
    };
    // One loop covers every case, so SCOPED_TRACE labels each failure with its section/key pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key);
        EXPECT_EQ(ini.readString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                 QStringLiteral("padrao")),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(IniFileTest, AMissingFileOrAFolderReadsAsDefaults)
{
    // A folder carrying the file's name reads like a missing file: the default comes back and no
    // error is raised.
    EXPECT_EQ(platform::IniFile(path(QStringLiteral("nada.ini"))).readString("JORB", "Ano", "2007"), "2007");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.ini")));
    EXPECT_EQ(platform::IniFile(path(QStringLiteral("pasta.ini"))).readString("JORB", "Ano", "2007"), "2007");
}

TEST_F(IniFileTest, CommentsQuotesRepeatsAndBareLines)
{
    // The ';' line before any section and the '#' line inside must not count, and of the two Ano
    // lines the first wins, so Ano reads 2015.
    writeBytes("; Ano=1999\n"
               "[JORB]\n"
               "# Ano=1998\n"
               "SemIgual\n"
               "Ano=2015\n"
               "Ano=2016\n"
               "Aspas=\"C:\\Program Files\\\"\n"
               "[JORB]\n"
               "Outro=1\n");
    const platform::IniFile ini(path());
    EXPECT_EQ(ini.readString("JORB", "Ano", ""), "2015");
    // The surrounding quotes are removed, and the trailing backslash inside them is kept.
    EXPECT_EQ(ini.readString("JORB", "Aspas", ""), "C:\\Program Files\\");
    EXPECT_EQ(ini.readString("JORB", "SemIgual", "d"), "d");
    EXPECT_EQ(ini.readString("JORB", "Outro", "d"), "d"); // only the first section of a name counts
}

TEST_F(IniFileTest, ReadsWindows1252AndFindsTheFileRegardlessOfCase)
{
    // The file is stored as TAVROPARAM.ini and opened as tavroparam.INI, so one read checks both
    // the name resolution and the single-byte decoding of the raw bytes into the expected text.
    writeBytes("[SRP]\r\nNOME=Prefeitura de S\xE3o Jo\xE3o \x80\r\n", QStringLiteral("TAVROPARAM.ini"));
    EXPECT_EQ(platform::IniFile(path(QStringLiteral("tavroparam.INI"))).readString("srp", "nome", ""),
              QString::fromUtf8("Prefeitura de São João €"));
}

TEST_F(IniFileTest, AUtf8ByteOrderMarkNeitherHidesTheFirstSectionNorItsAccents)
{
    // The byte-order mark comes right before '[JORB]'; unless it is removed before parsing, the
    // first header would not be recognised and Ano would read as the default.
    writeBytes("\xEF\xBB\xBF[JORB]\r\nAno=2015\r\nCaminho_Base_Dados=C:\\Cont\xC3\xA1"
               "bil\\\r\n");
    platform::IniFile ini(path());
    EXPECT_EQ(ini.readString("JORB", "Ano", "2007"), QStringLiteral("2015"));
    EXPECT_EQ(ini.readString("JORB", "Caminho_Base_Dados", ""), QString::fromUtf8("C:\\Contábil\\"));

    // After the writes the mark is still there and the new section is in UTF-8: the encoding
    // follows the existing file, not the one used for new files.
    ini.writeString("JORB", "Ano", QString::fromUtf8("2016"));
    ini.writeString("SRP", "NOME", QString::fromUtf8("São João"));
    EXPECT_EQ(readBytes(), QByteArray("\xEF\xBB\xBF[JORB]\r\nAno=2016\r\nCaminho_Base_Dados=C:\\Cont\xC3\xA1"
                                      "bil\\\r\n"
                                      "[SRP]\r\nNOME=S\xC3\xA3o Jo\xC3\xA3o\r\n"));
}

TEST_F(IniFileTest, WritingANewFileUsesCrLfAndWindows1252)
{
    platform::IniFile ini(path());
    // There is no file yet, so this write creates it and the next one appends to the same section.
    ini.writeString("SRP", "NOME", QString::fromUtf8("Câmara Municipal – €"));
    ini.writeString("SRP", "CAMINHO", "/saida");
    // The en dash and the euro sign are expected as one byte each, and reading back must give the
    // original text.
    EXPECT_EQ(readBytes(), QByteArray("[SRP]\r\nNOME=C\xE2mara Municipal \x96 \x80\r\nCAMINHO=/saida\r\n"));
    EXPECT_EQ(ini.readString("SRP", "NOME", ""), QString::fromUtf8("Câmara Municipal – €"));
}

TEST_F(IniFileTest, WritingReplacesInPlaceAppendsKeysAndSectionsAndKeepsEveryOtherLine)
{
    const QByteArray original = "; comentario  \r\n"
                                "[SRP]\r\n"
                                "EMPRESA = 01  \r\n"
                                "nome=Antigo\r\n"
                                "\r\n"
                                "[Outra]\r\n"
                                "  x = y\r\n"
                                "[Ultima]\r\n"
                                "k=v"; // no line end on the last line
    writeBytes(original);
    platform::IniFile ini(path());
    ini.writeString("srp", "NOME", "Novo");     // replaced in place, the file's spelling kept
    ini.writeString("SRP", "REFERENCIA", "03"); // appended after the section's last filled line
    ini.writeString("Ultima", "z", "1");        // the unterminated last line gets its line end
    ini.writeString("Nova", "CHAVE", "valor");  // appended section
    EXPECT_EQ(readBytes(), QByteArray("; comentario  \r\n"
                                      "[SRP]\r\n"
                                      "EMPRESA = 01  \r\n"
                                      "nome=Novo\r\n"
                                      "REFERENCIA=03\r\n"
                                      "\r\n"
                                      "[Outra]\r\n"
                                      "  x = y\r\n"
                                      "[Ultima]\r\n"
                                      "k=v\r\n"
                                      "z=1\r\n"
                                      "[Nova]\r\n"
                                      "CHAVE=valor\r\n"));
    // Writing an empty value leaves the key present and empty, so reading gives an empty string,
    // not the default.
    ini.writeString("SRP", "EMPRESA", "");
    EXPECT_EQ(ini.readString("SRP", "EMPRESA", "padrao"), "");
}

TEST_F(IniFileTest, WritingKeepsTheFilesOwnLineEnds)
{
    // A file with bare LF line ends also gets LF on the keys and sections appended to it.
    writeBytes("[SRP]\nEMPRESA=1\n");
    platform::IniFile ini(path());
    ini.writeString("SRP", "NOME", "x");
    ini.writeString("Z", "a", "b");
    EXPECT_EQ(readBytes(), QByteArray("[SRP]\nEMPRESA=1\nNOME=x\n[Z]\na=b\n"));
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeys)
{
    platform::IniFile ini(path());
    // CR and LF each become a blank, so NOME reads 'a  CAMINHO=/outro' with two spaces, and no
    // CAMINHO line is ever formed.
    ini.writeString("SRP", "NOME", "a\r\nCAMINHO=/outro");
    EXPECT_EQ(ini.readString("SRP", "CAMINHO", "padrao"), "padrao");
    EXPECT_EQ(ini.readString("SRP", "NOME", ""), "a  CAMINHO=/outro");
}

// The system's reason text, decoded from the local encoding, in the form the exception message is
// expected to carry.
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The message names the file as the system sees it (a suite path's "\" become "/") and says why.
TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesWithItsHostNameAndTheSystemsReason)
{
    try {
        // The folder falta does not exist, so opening the file for writing fails with ENOENT.
        platform::IniFile(dir.path() + QStringLiteral("\\falta\\settings.ini"))
            .writeString("SRP", "NOME", "x");
        FAIL() << "no error raised";
    } catch (const platform::EIniFileException& error) {
        EXPECT_EQ(error.message(),
                  "Unable to write to " + path(QStringLiteral("falta/settings.ini")) + ": " + reason(ENOENT));
    }
    // A folder at the file's name also makes a write raise.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.ini")));
    EXPECT_THROW(platform::IniFile(path(QStringLiteral("pasta.ini"))).writeString("SRP", "NOME", "x"),
                 platform::EIniFileException);
}

// A rename would leave the old content under the file's other names, so such a file is rewritten
// where it lies: its space is taken first, and a full disk still leaves it whole.
TEST_F(IniFileTest, AFileWithOtherNamesIsWrittenUnderAllOfThemAndAFullDiskLeavesItWhole)
{
    const QByteArray antigo = "[SRP]\r\nEMPRESA=1\r\n";
    writeBytes(antigo);
    // A second hard link, copia.ini, lets the test see whether writes reach the shared file or a
    // new one put in its place.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(),
                     QFile::encodeName(path(QStringLiteral("copia.ini"))).constData()),
              0);
    {
        // While limite lives, a write that would pass antigo.size() + 10 bytes is expected to fail
        // with EFBIG; the 100-character value goes past that.
        testing_support::LimiteDeTamanho limite(std::size_t(antigo.size()) + 10);
        try {
            platform::IniFile(path()).writeString("SRP", "CAMINHO", QString(100, QLatin1Char('c')));
            ADD_FAILURE() << "no error raised";
        } catch (const platform::EIniFileException& error) {
            EXPECT_EQ(error.message(), "Unable to write to " + path() + ": " + reason(EFBIG));
        }
    }
    // copia.ini still holding antigo shows that the failed write left the shared content whole.
    EXPECT_EQ(readBytes(QStringLiteral("copia.ini")), antigo);

    // With the limit gone the write succeeds and copia.ini sees the appended key, so the file was
    // rewritten where it lies.
    platform::IniFile(path()).writeString("SRP", "NOME", "x");
    EXPECT_EQ(readBytes(QStringLiteral("copia.ini")), antigo + "NOME=x\r\n");
    // Only the two names remain, so no temporary file was left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("copia.ini"), QStringLiteral("settings.ini")}));
}

// A kill or a full disk in the middle of a write must leave the old content whole: the file is
// replaced by a complete new one, which keeps what the old one was (its permissions, a link at
// its name) and leaves nothing else in the folder.
TEST_F(IniFileTest, AWriteReplacesTheFileWholeKeepingItsPermissionsAndALinkAtItsName)
{
    // A file with a byte-order mark and mode 0640, reached through a symbolic link named
    // settings.ini.
    writeBytes("\xEF\xBB\xBF[SRP]\r\nEMPRESA=1\r\n", QStringLiteral("real.ini"));
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("real.ini"))).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real.ini")), path()));

    platform::IniFile(path()).writeString("SRP", "NOME", QString::fromUtf8("São João"));
    // After the write, settings.ini is still a link, the target holds the new key in UTF-8, the
    // mode is still 0640, and the folder holds only the two names.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(readBytes(QStringLiteral("real.ini")),
              QByteArray("\xEF\xBB\xBF[SRP]\r\nEMPRESA=1\r\nNOME=S\xC3\xA3o Jo\xC3\xA3o\r\n"));
    struct stat depois {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("real.ini"))).constData(), &depois), 0);
    EXPECT_EQ(depois.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("real.ini"), QStringLiteral("settings.ini")}));
}

// A link at the settings file's name is where its owner keeps the file, on a share not mounted
// yet too: it stays a link, and its target is written, made where the target's folder exists.
// Where it cannot be made, the message names the target.
TEST_F(IniFileTest, ALinkAtTheNameStaysALinkWhenItsTargetDoesNotExistYet)
{
    // Each case builds its links in a fresh folder; their targets are relative, so they resolve
    // from the folder that holds the link.
    struct Case {
        const char* what;
        QList<std::pair<QString, QString>> links; // name, where it points
        const char* target;                       // in the case's folder
        bool written;
    };
    const Case cases[] = {
        {"to a missing file", {{"settings.ini", "real.ini"}}, "real.ini", true},
        {"through another link into a folder",
         {{"settings.ini", "elo.ini"}, {"elo.ini", "partilha/real.ini"}},
         "partilha/real.ini",
         true},
        {"into a missing folder", {{"settings.ini", "falta/real.ini"}}, "falta/real.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("partilha")));
        for (const auto& [name, pointsTo] : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(pointsTo).constData(),
                                QFile::encodeName(folder.filePath(name)).constData()),
                      0);
        const QString target = folder.filePath(QString::fromLatin1(c.target));

        // failure stays empty when the write raises nothing.
        QString failure;
        try {
            platform::IniFile(folder.filePath(QStringLiteral("settings.ini")))
                .writeString("SRP", "NOME", "x");
        } catch (const platform::EIniFileException& error) {
            failure = error.message();
        }

        // Every link in the chain must still be a link after the write.
        for (const auto& link : c.links)
            EXPECT_TRUE(QFileInfo(folder.filePath(link.first)).isSymLink()) << link.first.toStdString();
        // When the write succeeds, the target is a new file holding only the written key;
        // otherwise the message names the resolved target, not settings.ini, and nothing is
        // created there.
        if (c.written) {
            EXPECT_EQ(failure, QString());
            QFile written(target);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), QByteArray("[SRP]\r\nNOME=x\r\n"));
        } else {
            EXPECT_EQ(failure,
                      "Unable to write to " + target + ": " + QString::fromLocal8Bit(std::strerror(ENOENT)));
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
}

TEST_F(IniFileTest, AWriteThatFailsLeavesTheOldFileAsItWasAndNothingElse)
{
    // The 200 filler bytes make the old content large, and the 100-character value then goes past
    // the limit of antigo.size() + 10.
    const QByteArray antigo = "[SRP]\r\nEMPRESA=1\r\nNOME=" + QByteArray(200, 'x') + "\r\n";
    writeBytes(antigo);
    {
        // The new content is longer than the disk takes.
        testing_support::LimiteDeTamanho limite(std::size_t(antigo.size()) + 10);
        try {
            platform::IniFile(path()).writeString("SRP", "CAMINHO", QString(100, QLatin1Char('c')));
            ADD_FAILURE() << "no error raised";
        } catch (const platform::EIniFileException& error) {
            EXPECT_EQ(error.message(), "Unable to write to " + path() + ": " + reason(EFBIG));
        }
    }
    // The file keeps its old bytes, and no temporary file is left beside it.
    EXPECT_EQ(readBytes(), antigo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList{QStringLiteral("settings.ini")});
}

} // namespace
