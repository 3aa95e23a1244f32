/*
 * Fills a connection object for the suite's throw-away checks: the Firebird driver names and a
 * fixed parameter list with a fixed login, dialect 3, read-committed isolation, unlimited blob
 * size, no Unicode, no char trimming and no commit retaining.
 */
#include "hostdb/ConexaoAvulsa.h"

#include "platform/db/SqlConnection.h"

void configurarConexaoAvulsa(platform::db::SqlConnection& conexao)
{
    conexao.connectionName = QStringLiteral("FBConnection");
    conexao.driverName = QStringLiteral("Firebird");
    conexao.getDriverFunc = QStringLiteral("getSQLDriverINTERBASE");
    conexao.params() = QStringList{
        QStringLiteral("DriverName=Firebird"),
        QStringLiteral("User_Name=KVTJORB8"),
        QStringLiteral("Password=wexu"),
        QStringLiteral("SQLDialect=3"),
        QStringLiteral("BlobSize=-1"),
        QStringLiteral("LocaleCode=0000"),
        QStringLiteral("IsolationLevel=ReadCommitted"),
        QStringLiteral("RoleName=RoleName"),
        QStringLiteral("ErrorResourceFile="),
        QStringLiteral("CommitRetain=False"),
        QStringLiteral("Trim Char=False"),
        QStringLiteral("UseUnicode=False"),
    };
}
