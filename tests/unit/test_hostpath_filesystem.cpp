/*
 * Checks the host-path layer. toHostPath turns backslashes into forward slashes. resolveFileName
 * matches each level of a path against what exists on disk, regardless of case. The file helpers
 * (existence, size, modification time, delete, folder creation and no-overwrite copy) must accept
 * backslashed paths with any letter case. Each test builds its files in its own QTemporaryDir,
 * which is removed with its contents when the test ends.
 */
#include "platform/rtl/Environment.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/HostPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper only returns from the helper, so the calling test goes on after
// a failed open; the failure is still recorded with the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
// after a failed open, readAll gives an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(HostPath, BackslashesBecomeSeparatorsAndTheDriveStays)
{
    // Only the separator character changes: the drive letter and the trailing separator stay, and
    // a path already in slash form passes through unchanged.
    EXPECT_EQ(platform::toHostPath("J:\\Dados\\ARQ2015\\"), "J:/Dados/ARQ2015/");
    EXPECT_EQ(platform::toHostPath("/dados/jorb_8/ARQ2015/"), "/dados/jorb_8/ARQ2015/");
    EXPECT_EQ(platform::toHostPath("\\tmp\\x/y"), "/tmp/x/y");
}

TEST(HostPath, AFileIsFoundRegardlessOfCaseAtEveryLevel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Dados/ARQ2015"));
    writeFile(dir.filePath("Dados/ARQ2015/JORB.INI"), "x");
    const QString root = dir.path() + "/";
    const QString found = root + "Dados/ARQ2015/JORB.INI";

    // Every casing, down to an all-lowercase one, must map to the single spelling created on disk.
    for (const char* asked : {"Dados/ARQ2015/JORB.INI", "Dados/ARQ2015/jorb.ini", "Dados/ARQ2015/Jorb.ini",
                              "dados/arq2015/jorb.ini"}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(platform::resolveFileName(root + asked), found);
    }
    // A folder keeps its trailing separator; a missing name keeps its spelling under the folder found.
    EXPECT_EQ(platform::resolveFileName(root + "DADOS/arq2015/"), root + "Dados/ARQ2015/");
    // Only the levels that exist are corrected: dados/arq2015 becomes Dados/ARQ2015, while the
    // missing file name keeps the case it was asked with.
    EXPECT_EQ(platform::resolveFileName(root + "dados/arq2015/TAVROPARAM.ini"),
              root + "Dados/ARQ2015/TAVROPARAM.ini");
    // When the first level is already missing, the whole path comes back as it was given.
    EXPECT_EQ(platform::resolveFileName(root + "nada/nada.ini"), root + "nada/nada.ini");
    EXPECT_EQ(platform::resolveFileName(""), "");
}

TEST(HostPath, AnExactNameWinsOverOtherSpellings)
{
    QTemporaryDir dir;
    // On a case-sensitive file system both spellings exist side by side, and the exact match must
    // win over the other spelling.
    writeFile(dir.filePath("jorb.ini"), "minusculas");
    writeFile(dir.filePath("JORB.INI"), "maiusculas");
    EXPECT_EQ(platform::resolveFileName(dir.filePath("jorb.ini")), dir.filePath("jorb.ini"));
    EXPECT_EQ(platform::resolveFileName(dir.filePath("JORB.INI")), dir.filePath("JORB.INI"));
}

TEST(FileSystem, FilesBySuiteOrHostName)
{
    QTemporaryDir dir;
    // The temporary path in backslash form with a trailing backslash, which the helpers must
    // convert before touching the disk.
    const QString suiteFolder = QString(dir.path()).replace('/', '\\') + "\\";
    writeFile(dir.filePath("Arquivo.TXT"), "12345");

    EXPECT_TRUE(platform::fileExists(suiteFolder + "arquivo.txt"));
    EXPECT_FALSE(platform::fileExists(suiteFolder));
    EXPECT_TRUE(platform::directoryExists(suiteFolder));
    EXPECT_FALSE(platform::directoryExists(suiteFolder + "arquivo.txt"));
    EXPECT_EQ(platform::fileSize(suiteFolder + "ARQUIVO.txt"), 5);
    // -1 marks a missing file, which keeps it apart from an empty file's 0.
    EXPECT_EQ(platform::fileSize(suiteFolder + "falta.txt"), -1);
    EXPECT_TRUE(platform::fileModified(dir.filePath("arquivo.txt")).isValid());
    EXPECT_FALSE(platform::fileModified(dir.filePath("falta.txt")).isValid());

    EXPECT_TRUE(platform::deleteFile(suiteFolder + "ARQUIVO.TXT"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Arquivo.TXT")));
    // A second delete of the same file fails, and so does a delete aimed at a folder.
    EXPECT_FALSE(platform::deleteFile(suiteFolder + "ARQUIVO.TXT"));
    EXPECT_FALSE(platform::deleteFile(suiteFolder));
}

TEST(FileSystem, FolderCreationAllLevelsOrOne)
{
    QTemporaryDir dir;
    const QString suiteRoot = QString(dir.path()).replace('/', '\\');
    // createDirectory makes only the last level, so it fails while ARQ2015 is missing and leaves
    // nothing behind; forceDirectories makes every level.
    EXPECT_FALSE(platform::createDirectory(suiteRoot + "\\ARQ2015\\TEMP\\"));
    EXPECT_FALSE(QDir(dir.filePath("ARQ2015")).exists());
    EXPECT_TRUE(platform::forceDirectories(suiteRoot + "\\ARQ2015\\EXPORTA\\"));
    EXPECT_TRUE(QDir(dir.filePath("ARQ2015/EXPORTA")).exists());
    EXPECT_TRUE(platform::createDirectory(suiteRoot + "\\arq2015\\TEMP\\")); // lands in the existing ARQ2015
    EXPECT_TRUE(QDir(dir.filePath("ARQ2015/TEMP")).exists());
    EXPECT_TRUE(platform::createDirectory(suiteRoot + "\\ARQ2015\\TEMP\\")); // already there
    EXPECT_TRUE(platform::forceDirectories(dir.filePath("ARQ2015")));

    writeFile(dir.filePath("arquivo"), "x");
    // A regular file standing where a folder level should be makes both calls fail.
    EXPECT_FALSE(platform::forceDirectories(dir.filePath("arquivo/sub/")));
    EXPECT_FALSE(platform::createDirectory(dir.filePath("arquivo")));
}

TEST(FileSystem, CopyNeverOverwrites)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("origem.ini"), "novo");
    EXPECT_TRUE(platform::copyFileNoOverwrite(dir.filePath("ORIGEM.INI"), dir.filePath("copia.ini")));
    EXPECT_EQ(readFile(dir.filePath("copia.ini")), "novo");

    writeFile(dir.filePath("Existente.ini"), "antigo");
    // The destination counts as existing under another case too, so Existente.ini keeps its old
    // content.
    EXPECT_FALSE(platform::copyFileNoOverwrite(dir.filePath("origem.ini"), dir.filePath("existente.INI")));
    EXPECT_EQ(readFile(dir.filePath("Existente.ini")), "antigo");
    EXPECT_FALSE(platform::copyFileNoOverwrite(dir.filePath("falta.ini"), dir.filePath("outra.ini")));
    EXPECT_FALSE(QFile::exists(dir.filePath("outra.ini")));
    // A missing destination folder is not created for the copy.
    EXPECT_FALSE(platform::copyFileNoOverwrite(dir.filePath("origem.ini"), dir.filePath("sem/pasta.ini")));
}

TEST(Environment, ReadsAVariableAndGivesEmptyWhenAbsent)
{
    // qputenv changes this process's environment, so the variable is removed afterwards; once it
    // is unset, it reads as an empty string.
    qputenv("TAVRO_TESTE_VARIAVEL", "C:\\Users\\Ana");
    EXPECT_EQ(platform::environmentVariable("TAVRO_TESTE_VARIAVEL"), "C:\\Users\\Ana");
    qunsetenv("TAVRO_TESTE_VARIAVEL");
    EXPECT_EQ(platform::environmentVariable("TAVRO_TESTE_VARIAVEL"), "");
}

} // namespace
