#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace platform::db {
class SqlConnection;
}

namespace testing_support {

// How a suite installation for one test is laid out.
struct SuiteOptions {
    QString ano = QStringLiteral("2015"); // the year: folder ARQ<ano>, database JORB<ano>.FDB, key Ano
    QStringList scripts = {QStringLiteral("schema.sql")}; // files under tests/fixtures, run in order
    QString extraSql;                                     // further statements run after the scripts
    bool driverLibrary = true;                            // libdbxfb.so beside the executable
    bool createDatabase = true;
    QMap<QString, QString> jorbKeys; // keys of section JORB that replace or add to the defaults;
                                     // a null QString() value leaves the key out
};

// A suite installation in a fresh temporary folder: an executable folder (installed as the
// program's executable folder while the fixture lives) holding JORB.INI in local mode
// (SO_Servidor=LINUX) and, unless told otherwise, the driver library; a data folder
// <root>/dados/ARQ<ano>/ holding the fiscal-year database JORB<ano>.FDB built with isql-fb
// (WIN1252, owner KVTJORB8).
class SuiteFixture {
public:
    explicit SuiteFixture(const SuiteOptions& options = {});
    ~SuiteFixture();
    SuiteFixture(const SuiteFixture&) = delete;
    SuiteFixture& operator=(const SuiteFixture&) = delete;

    QString root() const;             // no trailing separator
    QString executableFolder() const; // with trailing "/"
    QString dataFolder() const;       // <root>/dados/ARQ<ano>/ : what RETORNA_CAMINHO("B"/"D") gives
    QString databasePath() const;     // dataFolder() + "JORB" + ano + ".FDB"

    // Writes JORB.INI in the executable folder: the defaults of the options plus these keys. A null
    // value leaves its key out of the file, an empty one writes it empty.
    void writeJorbIni(const QMap<QString, QString>& keys) const;
    void writeJorbIniKey(const QString& key, const QString& value) const { writeJorbIni({{key, value}}); }
    // Runs SQL against the database with isql-fb (the database must not be open in this process).
    void runSql(const QString& sql) const;

private:
    SuiteOptions options_;
    QTemporaryDir dir_;
};

// Sets a connection up as the data module does (driver "dbxfb.dll" beside the executable, client
// "fbclient.dll", user KVTJORB8, WIN1252, dialect 3) on the given database name.
void configureSuiteConnection(platform::db::SqlConnection& connection, const QString& database);

} // namespace testing_support
