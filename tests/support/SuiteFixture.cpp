/*
 * Builds a throwaway suite installation and runs SQL against it through isql-fb. The constructor
 * makes the temporary root, creates bin/ and the year's data folder, and links the driver library.
 * It then writes JORB.INI and points the program's executable folder at bin/ until destruction.
 * Finally it creates the database in one script: CREATE DATABASE, each fixture file in order, the
 * extra SQL and a COMMIT. Every failure throws std::runtime_error with its message.
 * configureSuiteConnection fills a connection with the user and character set the database is
 * created with.
 */
#include "support/SuiteFixture.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/ExecutableFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace testing_support {
namespace {
[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QString readFixture(const QString& name)
{
    // The macro and "/" join at compile time, so "schema.sql" is read from <fixtures
    // dir>/schema.sql.
    QFile file(QStringLiteral(TAVRO_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Fixture script %1 cannot be read").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// isql-fb reads the script as UTF-8 (-ch UTF8) and stores it in the database's WIN1252; -b stops
// at the first error and makes it the exit status.
void runIsql(const QStringList& arguments, const QString& script, const QString& scratchFolder)
{
    const QString scriptPath = scratchFolder + QStringLiteral("/script.sql");
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(script.toUtf8()) < 0)
        fail(QStringLiteral("Cannot write %1").arg(scriptPath));
    file.close();
    QProcess isql;
    // Merged channels put isql's error text into the output that the failure message quotes.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), QStringList{QStringLiteral("-q"), QStringLiteral("-b"),
                                                      QStringLiteral("-ch"), QStringLiteral("UTF8")} +
                                              arguments + QStringList{QStringLiteral("-i"), scriptPath});
    if (!isql.waitForStarted())
        fail(QStringLiteral("isql-fb cannot be started: %1").arg(isql.errorString()));
    // Waits with no limit (-1), so a hung isql hangs the test.
    isql.waitForFinished(-1);
    const QString output = QString::fromUtf8(isql.readAll());
    // Output containing "Statement failed" counts as a failure even with exit status 0. The script
    // file is removed only on success: a failing script stays in the scratch folder until the
    // temporary root goes.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 ||
        output.contains(QLatin1String("Statement failed")))
        fail(QStringLiteral("isql-fb failed (exit %1):\n%2").arg(isql.exitCode()).arg(output));
    QFile::remove(scriptPath);
}

// Firebird writes each DDL commit through to the disk; in memory a fixture builds several times
// faster.
QString temporaryTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // Falls back to the system temporary folder when /dev/shm is missing or read-only.
    // QTemporaryDir replaces XXXXXX with random characters.
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/tavro-suite-XXXXXX");
}

QString sqlQuoted(const QString& text)
{
    // Doubles each single quote inside, so /tmp/a'b becomes '/tmp/a''b'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}
} // namespace

SuiteFixture::SuiteFixture(const SuiteOptions& options) : options_(options), dir_(temporaryTemplate())
{
    // QTemporaryDir deletes the root and everything under it when the fixture is destroyed.
    if (!dir_.isValid())
        fail(QStringLiteral("No temporary folder: %1").arg(dir_.errorString()));
    // mkpath also creates missing parents, so dados/ and ARQ<ano>/ appear in one call.
    if (!QDir().mkpath(executableFolder()) || !QDir().mkpath(dataFolder()))
        fail(QStringLiteral("Cannot create the suite folders under %1").arg(root()));

    if (options_.driverLibrary) {
        const QString library = QStringLiteral(TAVRO_BIN_DIR "/libdbxfb.so");
        if (!QFile::exists(library))
            fail(QStringLiteral("The driver library %1 has not been built").arg(library));
        // A symbolic link, not a copy. executableFolder already ends in "/".
        if (!QFile::link(library, executableFolder() + QStringLiteral("libdbxfb.so")))
            fail(QStringLiteral("Cannot link the driver library into %1").arg(executableFolder()));
    }
    // The first JORB.INI holds the defaults plus the options' keys only.
    writeJorbIni({});
    // The override is process-wide: the destructor clears it whichever fixture set it.
    platform::setExecutableFolderOverride(executableFolder());

    if (options_.createDatabase) {
        // One isql session creates the database and then runs the fixture statements on it. With
        // -b, the first failing statement stops the rest. No -user or -password arguments are
        // given, since CREATE DATABASE names the owner.
        QString script = QStringLiteral("SET NAMES UTF8;\nCREATE DATABASE %1 USER 'KVTJORB8' PASSWORD 'wexu' "
                                        "PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n")
                             .arg(sqlQuoted(databasePath()));
        for (const QString& name : options_.scripts)
            script += readFixture(name) + QLatin1Char('\n');
        script += options_.extraSql + QStringLiteral("\nCOMMIT;\n");
        runIsql({}, script, root());
    }
}

SuiteFixture::~SuiteFixture()
{
    platform::setExecutableFolderOverride(QString());
}

QString SuiteFixture::root() const
{
    return dir_.path();
}

QString SuiteFixture::executableFolder() const
{
    return root() + QStringLiteral("/bin/");
}

QString SuiteFixture::dataFolder() const
{
    return root() + QStringLiteral("/dados/ARQ") + options_.ano + QLatin1Char('/');
}

QString SuiteFixture::databasePath() const
{
    return dataFolder() + QStringLiteral("JORB") + options_.ano + QStringLiteral(".FDB");
}

void SuiteFixture::writeJorbIni(const QMap<QString, QString>& keys) const
{
    // Later entries replace earlier ones whose name matches regardless of case; a null value
    // leaves the key out of the file, an empty one writes it empty.
    QList<QPair<QString, QString>> lines = {
        {QStringLiteral("Ano"), options_.ano},
        {QStringLiteral("SO_Servidor"), QStringLiteral("LINUX")},
        {QStringLiteral("Caminho_Base_Dados"), root() + QStringLiteral("/dados/")},
        {QStringLiteral("Diretorio_Servidor"), root() + QStringLiteral("/dados/")},
        {QStringLiteral("DLL"), QStringLiteral("fbclient.dll")},
    };
    // Matching ignores case, but the replacing pair keeps the override's spelling: an override
    // "ano" turns the line Ano=2015 into ano=<value>. A key found nowhere is appended after the
    // defaults, in QMap key order.
    auto apply = [&lines](const QMap<QString, QString>& overrides) {
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
            bool replaced = false;
            for (auto& line : lines)
                if (line.first.compare(it.key(), Qt::CaseInsensitive) == 0) {
                    line = {it.key(), it.value()};
                    replaced = true;
                }
            if (!replaced)
                lines.append({it.key(), it.value()});
        }
    };
    // The options' keys go first, so the keys of this call win over them.
    apply(options_.jorbKeys);
    apply(keys);

    // CRLF line ends, and below the text is encoded as Windows-1252.
    QString text = QStringLiteral("[JORB]\r\n");
    for (const auto& line : lines)
        if (!line.second.isNull())
            text += line.first + QLatin1Char('=') + line.second + QStringLiteral("\r\n");
    QFile file(executableFolder() + QStringLiteral("JORB.INI"));
    // Truncate rewrites the whole file from the defaults, so keys from an earlier call are lost
    // unless passed again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(platform::encodeCp1252(text)) < 0)
        fail(QStringLiteral("Cannot write %1").arg(file.fileName()));
}

void SuiteFixture::runSql(const QString& sql) const
{
    // Connects as the database owner. The appended COMMIT makes the statements stick, and -b stops
    // at the first error.
    runIsql({QStringLiteral("-user"), QStringLiteral("KVTJORB8"), QStringLiteral("-password"),
             QStringLiteral("wexu"), databasePath()},
            sql + QStringLiteral("\nCOMMIT;\n"), root());
}

} // namespace testing_support

#include "platform/db/SqlConnection.h"

// Uses the same user, password and WIN1252 character set as the CREATE DATABASE in the fixture
// constructor.
void testing_support::configureSuiteConnection(platform::db::SqlConnection& connection,
                                               const QString& database)
{
    connection.connectionName = QStringLiteral("FBConnection");
    connection.driverName = QStringLiteral("Firebird");
    connection.getDriverFunc = QStringLiteral("getSQLDriverINTERBASE");
    connection.libraryName = QStringLiteral("dbxfb.dll");
    connection.vendorLib = QStringLiteral("fbclient.dll");
    connection.loginPrompt = false;
    connection.params() = QStringList{
        QStringLiteral("DriverName=Firebird"), QStringLiteral("Database=") + database,
        QStringLiteral("RoleName=RoleName"),   QStringLiteral("User_Name=KVTJORB8"),
        QStringLiteral("Password=wexu"),       QStringLiteral("ServerCharSet=WIN1252"),
        QStringLiteral("SQLDialect=3"),        QStringLiteral("IsolationLevel=ReadCommitted"),
    };
}
