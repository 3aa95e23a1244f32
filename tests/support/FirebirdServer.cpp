#include "support/FirebirdServer.h"

#include "support/SinaisPadrao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {
namespace {
const QString kFirebirdRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
constexpr int kStartAttempts = 3;

// The security database is written through to the disk at each commit; in memory it is made
// several times faster.
QString temporaryTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/tavro-fbserver-XXXXXX");
}

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now: the one the system hands out for port 0.
int freeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        fail(QStringLiteral("No free port on 127.0.0.1"));
    }
    close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = loopback(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        fail(QStringLiteral("Cannot write %1").arg(path));
}

void runIsql(const QString& root, const QStringList& arguments, const QByteArray& input)
{
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), root);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               QStringList{QStringLiteral("-q"), QStringLiteral("-b")} + arguments);
    if (!isql.waitForStarted())
        fail(QStringLiteral("isql-fb cannot be started"));
    isql.write(input);
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        fail(QStringLiteral("isql-fb failed preparing the server:\n%1")
                 .arg(QString::fromUtf8(isql.readAll())));
}
} // namespace

FirebirdServer::FirebirdServer() : dir_(temporaryTemplate())
{
    if (!dir_.isValid())
        fail(QStringLiteral("No temporary folder for the server"));
    prepareRoot();
    for (int attempt = 0; attempt < kStartAttempts; ++attempt)
        if (start())
            return;
    fail(
        QStringLiteral("The Firebird server did not start; its output is in %1/server.out").arg(dir_.path()));
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

QString FirebirdServer::address() const
{
    return QStringLiteral("127.0.0.1/%1").arg(port_);
}

QString FirebirdServer::connectionString(const QString& databasePath) const
{
    return address() + QLatin1Char(':') + databasePath;
}

// A root of its own: the packaged engine, plugins and messages by link, the character-set
// library as real copies (a linked intl folder loses WIN1252), and a security database of its own.
void FirebirdServer::prepareRoot()
{
    const QString root = dir_.path();
    for (const char* folder : {"lock", "intl"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
    for (const char* name : {"UDF", "lib", "plugins", "firebird.msg", "plugins.conf"})
        QFile::link(kFirebirdRoot + QLatin1Char('/') + QLatin1String(name),
                    root + QLatin1Char('/') + QLatin1String(name));
    for (const char* name : {"intl/fbintl.conf", "intl/libfbintl.so"})
        if (!QFile::copy(kFirebirdRoot + QLatin1Char('/') + QLatin1String(name),
                         root + QLatin1Char('/') + QLatin1String(name)))
            fail(QStringLiteral("Cannot copy %1 from %2").arg(QLatin1String(name), kFirebirdRoot));
    writeFile(root + QStringLiteral("/databases.conf"), {});
    // The configuration must name a port before the security database is made; start() gives the real one.
    writeFile(root + QStringLiteral("/firebird.conf"),
              QStringLiteral("SecurityDatabase = %1/security3.fdb\n").arg(root).toUtf8());
    runIsql(root, {}, QStringLiteral("CREATE DATABASE '%1/security3.fdb';\n").arg(root).toUtf8());
    runIsql(root,
            {QStringLiteral("-user"), QStringLiteral("SYSDBA"), root + QStringLiteral("/security3.fdb")},
            "CREATE USER KVTJORB8 PASSWORD 'wexu';\nCREATE USER SYSDBA PASSWORD 'masterkey';\nCOMMIT;\n");
}

bool FirebirdServer::start()
{
    const QString root = dir_.path();
    port_ = freeLoopbackPort();
    // The port belongs in the configuration: given on the command line the server listens on
    // every interface.
    writeFile(
        root + QStringLiteral("/firebird.conf"),
        QStringLiteral(
            "RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2/security3.fdb\n"
            "ServerMode = Super\n")
            .arg(port_)
            .arg(root)
            .toUtf8());

    QByteArrayList variables;
    for (char** v = environ; *v; ++v)
        if (!QByteArray(*v).startsWith("FIREBIRD=") && !QByteArray(*v).startsWith("FIREBIRD_LOCK="))
            variables.append(QByteArray(*v));
    variables.append("FIREBIRD=" + root.toLocal8Bit());
    variables.append("FIREBIRD_LOCK=" + root.toLocal8Bit() + "/lock");
    std::vector<char*> envp;
    for (QByteArray& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = (root + QStringLiteral("/server.out")).toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char program[] = "/usr/sbin/firebird";
    char* argv[] = {program, nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sinaisDeFimPadraoAoCriar(attributes); // the test stops it with SIGTERM
    const int spawned = posix_spawn(&pid_, program, &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        fail(QStringLiteral("/usr/sbin/firebird cannot be started (is firebird3.0-server installed?)"));
    }
    // The server listens within milliseconds; the bound only keeps a broken start from hanging.
    for (int i = 0; i < 400; ++i) {
        if (accepts(port_))
            return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false; // it ended (the port was taken meanwhile, say): try another port
        }
        QThread::msleep(25);
    }
    stop();
    return false;
}

void FirebirdServer::suspend()
{
    if (pid_ > 0)
        kill(pid_, SIGSTOP);
}

void FirebirdServer::resume()
{
    if (pid_ > 0)
        kill(pid_, SIGCONT);
}

void FirebirdServer::stop()
{
    if (pid_ <= 0)
        return;
    // Now and then the server takes the signal and never ends (seen with the packaged 3.0.11,
    // more often right after its start); an orderly stop takes well under two seconds, even with
    // a client still attached, so after that it is killed. Its files are the test's to throw away.
    resume();
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 80; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        QThread::msleep(25);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace testing_support
