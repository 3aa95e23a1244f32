// A settings file rewritten where it lies (it has other names) on a disk that is really full: the
// space for its new content is refused, and the file is cut back to its old content. tmpfs takes
// the space on request; ext2 cannot, and the writer's descriptor is write-only (the ordinary
// account's file, mode 0200), so neither can the C library for it. The file system is made in a
// child with a mount table of its own, so it goes with the child whatever becomes of the test.
#include "platform/rtl/LockedFile.h"
#include "support/ContaComum.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::kContaComum;

struct FullDiskCase {
    const char* what;
    const char* type;    // the file system
    const char* options; // for tmpfs
};

void PrintTo(const FullDiskCase& c, std::ostream* out)
{
    *out << c.what;
}

// Over two pages and part of a third: pages the file has take new bytes without new space.
const QByteArray kOld = "[SRP]\r\n" + QByteArray(9991, 'o') + "\r\n";
const QByteArray kNew = "[SRP]\r\n" + QByteArray(20000, 'n') + "\r\n"; // more than the disk has

// What the child reports through its pipe: a status, then the text that goes with it.
enum class Report : char { NoDisk = 'D', Failed = 'F', Written = 'W' };

void report(int channel, Report kind, const QByteArray& text)
{
    const QByteArray message = char(kind) + text;
    (void)!::write(channel, message.constData(), std::size_t(message.size()));
}

bool runs(const char* file, const char* const* argv)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(file, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Empty, or why the disk cannot be had here.
QByteArray mountFullDisk(const FullDiskCase& c, const QByteArray& image, const QByteArray& where)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QByteArray("no mount table of its own: ") + std::strerror(errno);
    if (std::strcmp(c.type, "tmpfs") == 0) {
        if (::mount("tavro-full-disk", where.constData(), "tmpfs", 0, c.options) != 0)
            return QByteArray("cannot mount a tmpfs: ") + std::strerror(errno);
        return QByteArray();
    }
    const char* const argv[] = {"mount", "-o", "loop", image.constData(), where.constData(), nullptr};
    return runs("mount", argv) ? QByteArray() : QByteArray("mount -o loop cannot mount an ext2 image here");
}

bool writeNew(const QByteArray& path, const QByteArray& content)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Everything up to the last byte the disk has.
void fill(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'f');
    for (qsizetype size = block.size(); size > 0;) {
        const ssize_t written = ::write(fd, block.constData(), std::size_t(size));
        if (written < 0 && errno != EINTR)
            size /= 2;
    }
    ::close(fd);
}

// In the child: the disk, the file (the ordinary account's, write-only, with a second name), the
// write as that account, and what the second name holds after it.
[[noreturn]] void writeOnAFullDisk(const FullDiskCase& c, const QByteArray& image, const QByteArray& where,
                                   int channel)
{
    if (const QByteArray refusal = mountFullDisk(c, image, where); !refusal.isEmpty()) {
        report(channel, Report::NoDisk, refusal);
        ::_exit(0);
    }
    const QByteArray path = where + "/settings.ini";
    const QByteArray other = where + "/other.ini";
    if (!writeNew(path, kOld) || ::link(path.constData(), other.constData()) != 0 ||
        ::chown(path.constData(), kContaComum, kContaComum) != 0 || ::chmod(path.constData(), 0200) != 0 ||
        ::chown(where.constData(), kContaComum, kContaComum) != 0) {
        report(channel, Report::Failed, QByteArray("cannot prepare the file: ") + std::strerror(errno));
        ::_exit(0);
    }
    fill(where + "/filler");

    const pid_t writer = ::fork();
    if (writer == 0)
        ::_exit(testing_support::tornarContaComum() ? platform::LockedFile(path).replaceContent(kNew) : 255);
    int status = 0;
    ::waitpid(writer, &status, 0);
    QFile left(QFile::decodeName(other));
    const QByteArray content = left.open(QIODevice::ReadOnly) ? left.readAll() : QByteArray("(unreadable)");
    report(channel, Report::Written,
           QByteArray::number(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + '\n' + content);
    ::_exit(0);
}

class IniFileOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(IniFileOnAFullDisk, ARewriteInPlaceWhoseSpaceIsRefusedLeavesTheOldContent)
{
    const FullDiskCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs the superuser (CI runs as root)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The ordinary account must reach the disk through the superuser's own (0700) folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    const QByteArray where = QFile::encodeName(dir.filePath(QStringLiteral("disk")));
    const QByteArray image = QFile::encodeName(dir.filePath(QStringLiteral("disk.img")));
    if (std::strcmp(c.type, "ext2") == 0) {
        QProcess mkfs;
        // 1 KiB blocks, none kept for the superuser: the disk is full for every account at once.
        mkfs.start(QStringLiteral("mkfs.ext2"),
                   {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"), QStringLiteral("1024"),
                    QStringLiteral("-m"), QStringLiteral("0"), QFile::decodeName(image),
                    QStringLiteral("1024")});
        if (!mkfs.waitForFinished(-1) || mkfs.exitStatus() != QProcess::NormalExit || mkfs.exitCode() != 0)
            GTEST_SKIP() << "mkfs.ext2 (package e2fsprogs) cannot make an image here: "
                         << mkfs.errorString().toStdString() << mkfs.readAllStandardError().toStdString();
    }

    int channel[2];
    ASSERT_EQ(::pipe2(channel, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        writeOnAFullDisk(c, image, where, channel[1]);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            answer.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);

    ASSERT_FALSE(answer.isEmpty()) << "the child reported nothing";
    const QByteArray text = answer.mid(1);
    if (Report(answer.at(0)) == Report::NoDisk)
        GTEST_SKIP() << text.toStdString();
    ASSERT_EQ(Report(answer.at(0)), Report::Written) << text.toStdString();
    const qsizetype end = text.indexOf('\n');
    EXPECT_EQ(text.left(end).toInt(), ENOSPC) << std::strerror(text.left(end).toInt());
    const QByteArray left = text.mid(end + 1);
    EXPECT_EQ(left.size(), kOld.size());
    EXPECT_TRUE(left == kOld) << "the file holds " << left.count('n') << " new bytes and " << left.count('o')
                              << " old";
}

const FullDiskCase kDisks[] = {
    {"tmpfs", "tmpfs", "size=64k,mode=0755"},
    {"ext2WithoutFallocate", "ext2", nullptr},
};

std::string caseName(const ::testing::TestParamInfo<FullDiskCase>& info)
{
    return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(Disks, IniFileOnAFullDisk, ::testing::ValuesIn(kDisks), caseName);

} // namespace
