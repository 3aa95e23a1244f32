// A settings file written by other processes: by an ordinary account (the tests run as the
// superuser in CI, so that account is taken with setpriv), by a writer killed in the middle, and
// by several writers at once.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFile.h"
#include "support/ContaComum.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using testing_support::kContaComum;
const QString kWriter = QStringLiteral(TAVRO_BIN_DIR "/tavro_ini_writer");
const QByteArray kOriginal = "[SRP]\r\nEMPRESA=1\r\n";

struct WriterEnd {
    bool killed = false;
    int exitCode = -1;
    QString errorText;
};

std::unique_ptr<QProcess> startWriter(const QStringList& arguments, bool asOrdinaryAccount)
{
    auto process = std::make_unique<QProcess>();
    if (asOrdinaryAccount && ::geteuid() == 0)
        process->start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(kContaComum),
                                                              QStringLiteral("--regid=%1").arg(kContaComum),
                                                              QStringLiteral("--clear-groups"), kWriter} +
                                                      arguments);
    else
        process->start(kWriter, arguments);
    return process;
}

WriterEnd waitForWriter(QProcess& process)
{
    if (!process.waitForFinished(-1) && process.error() == QProcess::FailedToStart)
        return {false, -1, process.errorString()};
    return {process.exitStatus() == QProcess::CrashExit, process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

WriterEnd runWriter(const QStringList& arguments, bool asOrdinaryAccount = false)
{
    const std::unique_ptr<QProcess> process = startWriter(arguments, asOrdinaryAccount);
    return waitForWriter(*process);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray hostName(const QString& path)
{
    return QFile::encodeName(path);
}

// Who may write what, and what a write leaves: the file keeps its owner, group and mode whoever
// writes it, a file its account may not write is never replaced, and no temporary is left.
struct AccountCase {
    const char* what; // the test's name
    uid_t fileOwner;  // its group is the account's group too
    mode_t fileMode;
    uid_t folderOwner;
    mode_t folderMode;
    bool byOrdinaryAccount; // otherwise by the superuser, in this process
    const char* refusal;    // the system's reason, or null when the write succeeds
};

void PrintTo(const AccountCase& c, std::ostream* out)
{
    *out << c.what;
}

class IniFileAccounts : public ::testing::TestWithParam<AccountCase> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving files to account 65534 and writing as it needs the superuser (CI runs as "
                            "root)";
        const WriterEnd probe = runWriter({QStringLiteral("--probe")}, true);
        if (probe.killed || probe.exitCode != 0)
            GTEST_SKIP() << "setpriv cannot run " << kWriter.toStdString()
                         << " as account 65534 here: " << probe.errorText.toStdString();
        ASSERT_TRUE(dir.isValid());
        // The temporary folder is the superuser's own (0700): the other account must reach in.
        ASSERT_EQ(::chmod(hostName(dir.path()).constData(), 0755), 0);
    }

    QTemporaryDir dir;
};

TEST_P(IniFileAccounts, AWriteKeepsTheOwnersFileAsItWasLeft)
{
    const AccountCase& c = GetParam();
    const QString folder = dir.filePath(QStringLiteral("ARQ2016"));
    const QString path = folder + QStringLiteral("/settings.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(path, kOriginal);
    ASSERT_EQ(::chown(hostName(path).constData(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(::chmod(hostName(path).constData(), c.fileMode), 0);
    ASSERT_EQ(::chown(hostName(folder).constData(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(hostName(folder).constData(), c.folderMode), 0);

    QString failure;
    if (c.byOrdinaryAccount) {
        const WriterEnd end =
            runWriter({path, QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("x")}, true);
        ASSERT_FALSE(end.killed);
        if (end.exitCode != 0)
            failure = end.errorText;
    } else {
        try {
            platform::IniFile(path).writeString(QStringLiteral("SRP"), QStringLiteral("NOME"),
                                                QStringLiteral("x"));
        } catch (const platform::Exception& error) {
            failure = error.message();
        }
    }

    if (c.refusal) {
        EXPECT_EQ(failure, QStringLiteral("Unable to write to ") + path + QStringLiteral(": ") +
                               QString::fromLatin1(c.refusal));
        EXPECT_EQ(contentOf(path), kOriginal);
    } else {
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(contentOf(path), kOriginal + "NOME=x\r\n");
    }
    struct stat after {};
    ASSERT_EQ(::stat(hostName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, c.fileOwner);
    EXPECT_EQ(after.st_gid, c.fileOwner);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("settings.ini")});
}

// The writer runs without a locale of its own, so the system's reasons are its English texts.
const AccountCase kAccountCases[] = {
    {"FolderReadOnlyFileWritable", 0, 0666, 0, 0555, true, nullptr},
    {"OwnFileReadOnly", kContaComum, 0444, kContaComum, 0755, true, "Permission denied"},
    {"OtherAccountsFileBySuperuser", kContaComum, 0640, kContaComum, 0755, false, nullptr},
    {"SuperusersWritableFileByAccountThatMayWriteTheFolder", 0, 0666, kContaComum, 0755, true, nullptr},
    {"OwnFileOwnFolder", kContaComum, 0600, kContaComum, 0700, true, nullptr},
};

std::string caseName(const ::testing::TestParamInfo<AccountCase>& info)
{
    return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(WhoWritesWhat, IniFileAccounts, ::testing::ValuesIn(kAccountCases), caseName);

class IniFileWriters : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir dir;
};

// A writer killed in the middle leaves its temporary; the next write removes it, and only it.
TEST_F(IniFileWriters, AWriteRemovesTheTemporaryAKilledWriterLeftAndNothingElse)
{
    writeFile(path(), kOriginal);
    const QStringList others{QStringLiteral(".other.ini.1a.tmp"), QStringLiteral(".settings.ini.notes.tmp"),
                             QStringLiteral("settings.ini.1a.tmp")};
    for (const QString& other : others)
        writeFile(dir.filePath(other), "not ours");

    const WriterEnd killed =
        runWriter({path(), QStringLiteral("SRP"), QStringLiteral("NOME"), QString(200, QLatin1Char('x')),
                   QStringLiteral("1"), QStringLiteral("64")});
    ASSERT_TRUE(killed.killed) << "exit " << killed.exitCode << ": " << killed.errorText.toStdString();
    EXPECT_EQ(contentOf(path()), kOriginal);
    const QStringList left =
        entriesOf(dir.path())
            .filter(QRegularExpression(QStringLiteral("^\\.settings\\.ini\\.[0-9a-f]+\\.tmp$")));
    ASSERT_EQ(left.size(), 1) << entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString();

    platform::IniFile(path()).writeString(QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("y"));
    EXPECT_EQ(contentOf(path()), kOriginal + "NOME=y\r\n");
    QStringList expected = others + QStringList{QStringLiteral("settings.ini")};
    expected.sort();
    EXPECT_EQ(entriesOf(dir.path()), expected);
}

// Writers at work at the same time each remove what the others left, never a temporary another
// one is still writing: every write succeeds and none is left behind.
TEST_F(IniFileWriters, WritersAtTheSameTimeNeverRemoveEachOthersTemporary)
{
    writeFile(path(), kOriginal);
    constexpr int kWriters = 4;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int writer = 0; writer < kWriters; ++writer)
        writers.push_back(startWriter({path(), QStringLiteral("SRP"), QStringLiteral("K%1").arg(writer),
                                       QStringLiteral("v"), QStringLiteral("60")},
                                      false));
    for (int writer = 0; writer < kWriters; ++writer) {
        SCOPED_TRACE(writer);
        const WriterEnd end = waitForWriter(*writers[std::size_t(writer)]);
        EXPECT_FALSE(end.killed);
        EXPECT_EQ(end.exitCode, 0) << end.errorText.toStdString();
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("settings.ini")});
    EXPECT_TRUE(contentOf(path()).startsWith(kOriginal)) << contentOf(path()).toStdString();
}

} // namespace
