// A settings file written by other processes: by an ordinary account (the tests run as the
// superuser in CI, so that account is taken with setpriv), by a writer killed in the middle, and
// by several writers at once.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/OwnedFd.h"
#include "support/ContaComum.h"
#include "support/EsperaPelaTrava.h"
#include "support/PreCarga.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>
#include <string>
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

// Tests that give files to the ordinary account and write as it.
class AsTheOrdinaryAccount : public ::testing::Test {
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

class IniFileAccounts : public AsTheOrdinaryAccount, public ::testing::WithParamInterface<AccountCase> {};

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

class IniFileAsItsOwnerLeftIt : public AsTheOrdinaryAccount {
protected:
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }
};

struct OpenSeen {
    QByteArray path;
    mode_t mode = 0;
};

// Each file the writer opens in `folder` while it writes, seen as the writer has it at that open:
// the system's permission events (fanotify, the superuser's) hold the writer at every open until
// the test has looked, so what is seen is the file at its creation, never a moment later.
// Empty, with `failure` set, when the system gives no such events here.
std::vector<OpenSeen> opensWhileWriting(const QString& folder, const QStringList& arguments,
                                        std::string& failure)
{
    std::vector<OpenSeen> seen;
    const platform::OwnedFd watch(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE));
    if (watch.get() < 0 || ::fanotify_mark(watch.get(), FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD,
                                           AT_FDCWD, hostName(folder).constData()) != 0) {
        failure = std::string("no permission events here (fanotify): ") + std::strerror(errno);
        return seen;
    }
    std::vector<QByteArray> texts{hostName(kWriter)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    // The usual mask, so that a file made "readable by all but for the mask" shows it.
    const mode_t mask = ::umask(022);
    pid_t writer = -1;
    const int spawned = ::posix_spawn(&writer, argv[0], nullptr, nullptr, argv.data(), environ);
    ::umask(mask);
    if (spawned != 0) {
        failure = std::string("cannot start the writer: ") + std::strerror(spawned);
        return seen;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(writer, SIGKILL);
            ::waitpid(writer, &status, 0);
            failure = "the writer did not end within 60 s";
            return seen;
        }
        pollfd ready{watch.get(), POLLIN, 0};
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        alignas(fanotify_event_metadata) char buffer[4096];
        ssize_t size = ::read(watch.get(), buffer, sizeof buffer);
        for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, size);
             event = FAN_EVENT_NEXT(event, size)) {
            if (event->fd < 0)
                continue;
            OpenSeen open;
            struct stat file {};
            if (::fstat(event->fd, &file) == 0)
                open.mode = file.st_mode & 07777;
            char name[PATH_MAX] = {};
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(event->fd);
            if (::readlink(link.constData(), name, sizeof name - 1) > 0)
                open.path = name;
            seen.push_back(open);
            const fanotify_response allow{event->fd, FAN_ALLOW};
            (void)!::write(watch.get(), &allow, sizeof allow);
            ::close(event->fd);
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failure = "the writer failed, status " + std::to_string(status);
    return seen;
}

// An account that watches the folder must not find the new content open to it while it is
// written: the temporary is private from its creation until it takes the file's owner and mode.
TEST_F(IniFileAsItsOwnerLeftIt, TheNewContentIsPrivateFromTheMomentItsFileIsMade)
{
    writeFile(path(), kOriginal);
    ASSERT_EQ(::chown(hostName(path()).constData(), kContaComum, kContaComum), 0);
    ASSERT_EQ(::chmod(hostName(path()).constData(), 0600), 0);

    std::string failure;
    const std::vector<OpenSeen> seen = opensWhileWriting(
        dir.path(), {path(), QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("x")}, failure);
    if (seen.empty() && failure.rfind("no permission events", 0) == 0)
        GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
    int temporaries = 0;
    for (const OpenSeen& open : seen) {
        if (!open.path.contains("/.settings.ini."))
            continue;
        ++temporaries;
        EXPECT_EQ(open.mode & 077, 0u)
            << open.path.toStdString() << " made with mode " << std::oct << open.mode;
    }
    EXPECT_GE(temporaries, 1) << "the writer made no temporary";
    EXPECT_EQ(contentOf(path()), kOriginal + "NOME=x\r\n");
}

QByteArray aclOf(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), path});
    getfacl.waitForFinished(-1);
    return getfacl.readAllStandardOutput();
}

// Gives the ordinary account the right to read and write `path` by an ACL entry; what stops it
// otherwise.
std::string grantByAcl(const QString& path)
{
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), path});
    if (setfacl.waitForFinished(-1) && setfacl.exitStatus() == QProcess::NormalExit &&
        setfacl.exitCode() == 0)
        return std::string();
    return "setfacl (package acl) cannot give an ACL here: " + setfacl.errorString().toStdString() +
           setfacl.readAllStandardError().toStdString();
}

// An administrator's grant to another account (an ACL entry) and the file's other extended
// attributes stay when the superuser writes the file, and so does the group's narrower right:
// on a file with an ACL the mode's group bits are the ACL's mask. The account may still write it.
TEST_F(IniFileAsItsOwnerLeftIt, AWriteKeepsTheFilesAclAndExtendedAttributes)
{
    writeFile(path(), kOriginal);
    ASSERT_EQ(::chmod(hostName(path()).constData(), 0644), 0);
    if (const std::string refused = grantByAcl(path()); !refused.empty())
        GTEST_SKIP() << refused;
    const QByteArray note = "set by the administrator";
    ASSERT_EQ(
        ::setxattr(hostName(path()).constData(), "user.note", note.constData(), std::size_t(note.size()), 0),
        0)
        << std::strerror(errno);
    const QByteArray acl = aclOf(path());
    ASSERT_TRUE(acl.contains("user:nobody:rw-") && acl.contains("group::r--")) << acl.toStdString();

    platform::IniFile(path()).writeString(QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("x"));
    EXPECT_EQ(aclOf(path()), acl);
    char kept[64] = {};
    EXPECT_EQ(::getxattr(hostName(path()).constData(), "user.note", kept, sizeof kept), note.size());
    EXPECT_EQ(QByteArray(kept), note);

    const WriterEnd end =
        runWriter({path(), QStringLiteral("SRP"), QStringLiteral("CAMINHO"), QStringLiteral("/saida")}, true);
    EXPECT_FALSE(end.killed);
    EXPECT_EQ(end.exitCode, 0) << end.errorText.toStdString();
    EXPECT_EQ(contentOf(path()), kOriginal + "NOME=x\r\nCAMINHO=/saida\r\n");
    EXPECT_EQ(aclOf(path()), acl);
}

// Until the new file has the old one's ACL its mode gives its group and others nothing: on a file
// with an ACL the group bits are the ACL's mask, and set before the ACL they would give the
// owning group the mask's rights; whoever opened the file in that moment would keep it open, for
// writing too, once it is the settings file. The moment is seen from inside the writer
// (support/preload/AclObservada.cpp), at each setting of an ACL.
TEST_F(IniFileAsItsOwnerLeftIt, TheNewFileOpensToNobodyElseBeforeItHasTheOldFilesAcl)
{
    writeFile(path(), kOriginal);
    ASSERT_EQ(::chown(hostName(path()).constData(), 0, kContaComum), 0);
    ASSERT_EQ(::chmod(hostName(path()).constData(), 0640), 0);
    if (const std::string refused = grantByAcl(path()); !refused.empty())
        GTEST_SKIP() << refused;
    const QByteArray acl = aclOf(path());
    struct stat granted {};
    ASSERT_EQ(::stat(hostName(path()).constData(), &granted), 0);
    // The group's bits now hold the mask, which the grant widened.
    ASSERT_EQ(granted.st_mode & 07777, 0660u);

    QTemporaryDir seenDir;
    ASSERT_TRUE(seenDir.isValid());
    const QString seen = seenDir.filePath(QStringLiteral("acls-set"));
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QFile::decodeName(testing_support::bibliotecasPreCarregadas(TAVRO_ACL_OBSERVADA)));
    environment.insert(QStringLiteral("ACL_OBSERVADA_AVISO"), seen);
    writer.setProcessEnvironment(environment);
    writer.start(kWriter, {path(), QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("x")});
    const WriterEnd end = waitForWriter(writer);
    ASSERT_FALSE(end.killed);
    ASSERT_EQ(end.exitCode, 0) << end.errorText.toStdString();

    int onTheNewFile = 0;
    for (const QByteArray& line : contentOf(seen).split('\n')) {
        if (!line.contains("/.settings.ini."))
            continue;
        ++onTheNewFile;
        EXPECT_EQ(line.left(4).toUInt(nullptr, 8) & 077, 0u)
            << "an ACL set on a file with mode " << line.toStdString();
    }
    EXPECT_GE(onTheNewFile, 1) << "no ACL set on the new file: " << contentOf(seen).toStdString();
    EXPECT_EQ(contentOf(path()), kOriginal + "NOME=x\r\n");
    EXPECT_EQ(aclOf(path()), acl);
    struct stat after {};
    ASSERT_EQ(::stat(hostName(path()).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
}

// A link at the name is followed only where the system's own rule for folders that others may
// write would trust it: made by the account that writes, or by the owner of the folder that holds
// it. Otherwise any account that may add names to a data folder open to all could have the
// superuser's write land in a file of its choosing, or make one anywhere.
TEST_F(IniFileAsItsOwnerLeftIt, ALinkIsFollowedOnlyWhenTheWriterOrTheFoldersOwnerMadeIt)
{
    struct Link {
        const char* name;
        const char* pointsTo; // in the superuser's own folder when it starts with "secret/"
        uid_t maker;
    };
    struct Case {
        const char* what;
        uid_t folderOwner;
        std::vector<Link> links;
        const char* refusedAt; // the link the refusal names, or null when the target is written
    };
    const Case cases[] = {
        {"planted by another account",
         0,
         {{"settings.ini", "secret/system.conf", kContaComum}},
         "settings.ini"},
        {"planted, to a file not made yet",
         0,
         {{"settings.ini", "secret/new.conf", kContaComum}},
         "settings.ini"},
        {"planted further along a chain",
         0,
         {{"settings.ini", "elo.ini", 0}, {"elo.ini", "secret/system.conf", kContaComum}},
         "elo.ini"},
        {"made by the writer, who owns the folder", 0, {{"settings.ini", "secret/system.conf", 0}}, nullptr},
        {"made by the folder's owner, another account",
         kContaComum,
         {{"settings.ini", "secret/system.conf", kContaComum}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(::chmod(hostName(root.path()).constData(), 0755), 0);
        const QString secret = root.filePath(QStringLiteral("secret"));
        const QString data = root.filePath(QStringLiteral("dados"));
        ASSERT_TRUE(QDir().mkpath(secret) && QDir().mkpath(data));
        ASSERT_EQ(::chmod(hostName(secret).constData(), 0700), 0);
        writeFile(secret + QStringLiteral("/system.conf"), kOriginal);
        ASSERT_EQ(::chmod(hostName(secret + QStringLiteral("/system.conf")).constData(), 0600), 0);
        ASSERT_EQ(::chown(hostName(data).constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(hostName(data).constData(), 0777), 0);
        QString target;
        for (const Link& link : c.links) {
            QString pointsTo = QString::fromLatin1(link.pointsTo);
            if (pointsTo.startsWith(QStringLiteral("secret/")))
                pointsTo = target = root.filePath(pointsTo);
            const QByteArray at = hostName(data + QLatin1Char('/') + QString::fromLatin1(link.name));
            ASSERT_EQ(::symlink(hostName(pointsTo).constData(), at.constData()), 0);
            ASSERT_EQ(::lchown(at.constData(), link.maker, link.maker), 0);
        }
        const bool existed = QFileInfo::exists(target);

        QString failure;
        try {
            platform::IniFile(data + QStringLiteral("/settings.ini"))
                .writeString(QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("x"));
        } catch (const platform::EIniFileException& error) {
            failure = error.message();
        }

        for (const Link& link : c.links)
            EXPECT_TRUE(QFileInfo(data + QLatin1Char('/') + QString::fromLatin1(link.name)).isSymLink())
                << link.name;
        if (c.refusedAt) {
            EXPECT_EQ(failure, QStringLiteral("Unable to write to ") + data + QLatin1Char('/') +
                                   QString::fromLatin1(c.refusedAt) + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(std::strerror(EACCES)));
            if (existed)
                EXPECT_EQ(contentOf(target), kOriginal);
            else
                EXPECT_FALSE(QFileInfo::exists(target));
        } else {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(contentOf(target), kOriginal + "NOME=x\r\n");
        }
        EXPECT_EQ(entriesOf(secret), QStringList{QStringLiteral("system.conf")});
    }
}

// The administrator's link in a user's folder, to a file of that user's elsewhere, is the user's
// settings file: the user's write goes through it.
TEST_F(IniFileAsItsOwnerLeftIt, ALinkTheSuperuserMadeIsFollowedForAnOrdinaryAccount)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(::chmod(hostName(root.path()).constData(), 0755), 0);
    const QString data = root.filePath(QStringLiteral("dados"));
    const QString share = root.filePath(QStringLiteral("partilha"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(share));
    const QString target = share + QStringLiteral("/settings.ini");
    writeFile(target, kOriginal);
    for (const QString& owned : {data, share, target})
        ASSERT_EQ(::chown(hostName(owned).constData(), kContaComum, kContaComum), 0);
    const QString link = data + QStringLiteral("/settings.ini");
    ASSERT_EQ(::symlink(hostName(target).constData(), hostName(link).constData()), 0);

    const WriterEnd end =
        runWriter({link, QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("x")}, true);

    EXPECT_FALSE(end.killed);
    EXPECT_EQ(end.exitCode, 0) << end.errorText.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(target), kOriginal + "NOME=x\r\n");
}

class IniFileWriters : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir dir;
};

// A process that holds a read lock on a file, as the ordinary account when the test may become it
// (any account that may read the file may take one), until it is let go: for half a minute at
// most, so that a writer that waits for it without end is seen failing rather than hanging.
class ReadLockHolder {
public:
    explicit ReadLockHolder(const QString& path)
    {
        int held[2];
        int letGo[2];
        if (::pipe2(held, O_CLOEXEC) != 0 || ::pipe2(letGo, O_CLOEXEC) != 0)
            return;
        const platform::OwnedFd heldRead(held[0]);
        auto heldWrite = std::make_unique<platform::OwnedFd>(held[1]);
        const platform::OwnedFd letGoRead(letGo[0]);
        letGo_ = std::make_unique<platform::OwnedFd>(letGo[1]);
        const QByteArray hostPath = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            // The test's end alone keeps the child's wait going.
            ::close(letGo_->get());
            if (::geteuid() == 0 && !testing_support::tornarContaComum())
                ::_exit(2);
            const int fd = ::open(hostPath.constData(), O_RDONLY | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0)
                ::_exit(3);
            if (::write(heldWrite->get(), "h", 1) != 1)
                ::_exit(4);
            pollfd until{letGoRead.get(), POLLIN, 0};
            ::poll(&until, 1, 30000);
            ::_exit(0);
        }
        if (pid_ < 0)
            return;
        // Only the child's end is left: it ends the read when the child cannot take the lock.
        heldWrite.reset();
        char byte = 0;
        held_ = ::read(heldRead.get(), &byte, 1) == 1;
    }
    ~ReadLockHolder()
    {
        letGo_.reset();
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    ReadLockHolder(const ReadLockHolder&) = delete;
    ReadLockHolder& operator=(const ReadLockHolder&) = delete;

    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    std::unique_ptr<platform::OwnedFd> letGo_;
    bool held_ = false;
};

// A writer waits this long for a settings file's lock while it lives.
class LockWait {
public:
    explicit LockWait(std::chrono::milliseconds longest) : saved_(platform::longestWaitForALockedFile)
    {
        platform::longestWaitForALockedFile = longest;
    }
    ~LockWait() { platform::longestWaitForALockedFile = saved_; }
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

private:
    std::chrono::milliseconds saved_;
};

// An account that may only read the file, or a rival stopped or hung on a share, may hold a lock
// on it for good: the writer gives up by its deadline, with the system's reason and the file as
// it was, rather than freezing the run's window.
TEST_F(IniFileWriters, AWriterGivesUpByItsDeadlineOnALockHeldForGood)
{
    writeFile(path(), kOriginal);
    ASSERT_EQ(::chmod(hostName(path()).constData(), 0644), 0);
    // The temporary folder is this account's own (0700): the other account must reach in.
    ASSERT_EQ(::chmod(hostName(dir.path()).constData(), 0755), 0);
    const ReadLockHolder holder(path());
    ASSERT_TRUE(holder.held());

    const LockWait wait(std::chrono::milliseconds(300));
    try {
        platform::IniFile(path()).writeString(QStringLiteral("SRP"), QStringLiteral("NOME"),
                                              QStringLiteral("x"));
        ADD_FAILURE() << "the write waited until the lock was let go";
    } catch (const platform::EIniFileException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + path() + QStringLiteral(": ") +
                                       QString::fromLocal8Bit(std::strerror(EAGAIN)));
    }
    EXPECT_EQ(contentOf(path()), kOriginal);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("settings.ini")});
}

// A writer killed in the middle leaves its temporary; the next write removes it, and only it.
TEST_F(IniFileWriters, AWriteRemovesTheTemporaryAKilledWriterLeftAndNothingElse)
{
    writeFile(path(), kOriginal);
    // A user's own files, even under names like the temporaries', are never ours to remove.
    const QStringList others{QStringLiteral(".other.ini.1a.tmp"), QStringLiteral(".settings.ini.notes.tmp"),
                             QStringLiteral("settings.ini.1a.tmp"), QStringLiteral(".settings.ini.1.tmp"),
                             QStringLiteral(".settings.ini.deadbeef.tmp")};
    for (const QString& other : others)
        writeFile(dir.filePath(other), "not ours");

    const WriterEnd killed =
        runWriter({path(), QStringLiteral("SRP"), QStringLiteral("NOME"), QString(200, QLatin1Char('x')),
                   QStringLiteral("1"), QStringLiteral("64")});
    ASSERT_TRUE(killed.killed) << "exit " << killed.exitCode << ": " << killed.errorText.toStdString();
    EXPECT_EQ(contentOf(path()), kOriginal);
    const QStringList left =
        entriesOf(dir.path())
            .filter(QRegularExpression(QStringLiteral("^\\.settings\\.ini\\.tavro~[0-9a-f]{16}\\.tmp$")));
    ASSERT_EQ(left.size(), 1) << entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString();

    platform::IniFile(path()).writeString(QStringLiteral("SRP"), QStringLiteral("NOME"), QStringLiteral("y"));
    EXPECT_EQ(contentOf(path()), kOriginal + "NOME=y\r\n");
    QStringList expected = others + QStringList{QStringLiteral("settings.ini")};
    expected.sort();
    EXPECT_EQ(entriesOf(dir.path()), expected);
}

// Writers at work at the same time each remove what the others left, never a temporary another
// one is still writing: every write succeeds and none is left behind. Each reads, changes and
// writes the file in turn, so none loses another's entries.
TEST_F(IniFileWriters, WritersAtTheSameTimeNeverRemoveEachOthersTemporaryNorLoseTheirEntries)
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
    const platform::IniFile ini(path());
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(ini.readString(QStringLiteral("SRP"), QStringLiteral("K%1").arg(writer), QString()),
                  QStringLiteral("v59"))
            << contentOf(path()).toStdString();
}

} // namespace
