/*
 * Tests whether a database file opens by using a throw-away connection. The client library comes
 * from jorb.ini (fbclient.dll when absent), the driver library from the executable's folder, and
 * the path from the suite's settings. Any std::exception while configuring or opening gives false.
 */
#include "hostdb/TrataErros.h"

#include "hostdb/ConexaoAvulsa.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/ExecutableFolder.h"
#include "platform/rtl/IniFile.h"

#include <exception>

bool TESTA_CONEXAO(const QString& nomeArquivo, const QString& selecao)
{
    QString bibliotecaCliente;
    {
        const platform::IniFile ini(PASTA_CONFIGURACAO(QStringLiteral("JORB.INI"), false) +
                                    QStringLiteral("jorb.ini"));
        bibliotecaCliente = ini.readString(QStringLiteral("JORB"), QStringLiteral("DLL"), QString());
    }

    QString selecaoBanco = selecao;
    // Only the first 'D' becomes 'B': "D" gives "B", "DD" gives "BD", and a selector without 'D'
    // is used as it is.
    const qsizetype posicaoD = selecaoBanco.indexOf(QLatin1Char('D'));
    if (posicaoD >= 0)
        selecaoBanco[posicaoD] = QLatin1Char('B');
    const QString caminho = RETORNA_CAMINHO(selecaoBanco) + nomeArquivo;

    if (bibliotecaCliente.isEmpty())
        bibliotecaCliente = QStringLiteral("fbclient.dll");

    // A throw-away connection: it proves the database opens without touching the lasting one.
    platform::db::SqlConnection conexao;
    try {
        configurarConexaoAvulsa(conexao);
        conexao.libraryName = platform::executableFolder() + QStringLiteral("dbxfb.dll");
        conexao.vendorLib = bibliotecaCliente;
        conexao.setParam(QStringLiteral("DataBase"), caminho);
        conexao.loginPrompt = false;
        conexao.open();
        conexao.close();
        return true;
    } catch (const std::exception&) {
        // Closed again on failure, so a half-opened connection is not left open.
        conexao.close();
        return false;
    }
}
