/*
 * Turns a database error message into Portuguese message boxes. The ASCII letters of the message
 * are upper-cased, several keywords are then searched in turn, and each keyword found shows its
 * own explanation, sometimes followed by the quoted name cut from the original message, so one
 * message can raise several boxes. A deadlock also ends the application. A lock or
 * catastrophic-failure keyword opens a separate connection to the year's database to show who
 * locked it. When nothing marks the message handled, a generic box shows it as it came.
 */
#include "hostdb/TrataErros.h"

#include "hostdb/ConexaoAvulsa.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/ExecutableFolder.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace {

const QString tituloErro = QStringLiteral("Erro");

// Only ASCII letters change case, so every position in the result is also one in the message.
QString maiusculasAscii(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return resultado;
}

// 1-based position of the keyword's first occurrence, 0 when it does not occur.
qsizetype posicaoDe(const QString& texto, const QString& chave)
{
    // indexOf gives -1 when the keyword is absent, so adding 1 yields 0; a match at the very start
    // yields 1.
    return texto.indexOf(chave, 0, Qt::CaseSensitive) + 1;
}

// A line feed, then the message from the 1-based position up to and including the next double
// quote (or to its end when none follows).
QString EXTRAI_CHAVE(const QString& mensagem, qsizetype posicao)
{
    // The line feed always leads, even when the position is out of range and nothing follows it.
    QString resultado(QLatin1Char('\n'));
    if (posicao < 1 || posicao > mensagem.size())
        return resultado;
    // Example: if the message holds `constraint "FK_ABC" on` and the position points at its F, the
    // result is a line feed followed by `FK_ABC"`, with the closing quote kept.
    const qsizetype inicio = posicao - 1;
    const qsizetype aspas = mensagem.indexOf(QLatin1Char('"'), inicio);
    return resultado + (aspas < 0 ? mensagem.mid(inicio) : mensagem.mid(inicio, aspas - inicio + 1));
}

void caixaDeErro(const QString& texto)
{
    // Pending messages are processed before the modal box, which has no owner and is titled
    // "Erro".
    platform::Application::processMessages();
    platform::messageBox(nullptr, texto, tituloErro, platform::MB_ICONERROR);
}

// Shows who locked the database, and why, from the client record; false when that cannot be read.
bool verificarBancoBloqueado(const QString& mensagem)
{
    // Any std::exception from reading the settings, connecting or querying makes this return
    // false, and the caller then falls back to its generic box.
    try {
        QString ano;
        QString bibliotecaCliente;
        {
            // The inner block ends the settings object before the connection is built; Ano and DLL
            // default to empty text.
            const platform::IniFile ini(PASTA_CONFIGURACAO(QStringLiteral("JORB.INI"), false) +
                                        QStringLiteral("jorb.ini"));
            ano = ini.readString(QStringLiteral("JORB"), QStringLiteral("Ano"), QString());
            bibliotecaCliente = ini.readString(QStringLiteral("JORB"), QStringLiteral("DLL"), QString());
        }

        platform::db::SqlConnection conexao;
        configurarConexaoAvulsa(conexao);
        // The database is the "B" folder plus "JORB", Ano and ".FDB"; for example, Ano "2015"
        // gives "<folder>JORB2015.FDB".
        conexao.setParam(QStringLiteral("DataBase"), RETORNA_CAMINHO(QStringLiteral("B")) +
                                                         QStringLiteral("JORB") + ano +
                                                         QStringLiteral(".FDB"));
        conexao.loginPrompt = false;
        // With a configured client library, the driver library is taken from the executable's
        // folder; otherwise both libraries are given as bare names.
        if (!bibliotecaCliente.isEmpty()) {
            conexao.vendorLib = bibliotecaCliente;
            conexao.libraryName = platform::executableFolder() + QStringLiteral("dbxfb.dll");
        } else {
            conexao.vendorLib = QStringLiteral("fbclient.dll");
            conexao.libraryName = QStringLiteral("dbxfb.dll");
        }
        conexao.open();

        platform::db::ClientDataSet bloqueio(&conexao);
        bloqueio.commandText = QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
        bloqueio.open();
        // The field is looked up before the row check, so a missing column throws even on an empty
        // table. recNo 0 means there is no row, and every field then reads as empty text.
        const auto texto = [&bloqueio](const char* campo) {
            const platform::db::Field f = bloqueio.fieldByName(QLatin1String(campo));
            return bloqueio.recNo() == 0 ? QString() : f.asString();
        };
        const QString bloqueado = texto("BLOQBANCO");
        const QString nome = texto("BLOQNOME");
        const QString motivo = texto("BLOQMSG");

        // Only exactly "S" counts as locked. Any other value, empty included, shows the raw
        // message alone.
        if (bloqueado == QLatin1String("S")) {
            caixaDeErro(
                QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                               "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                               "bloqueio: ") +
                nome + QStringLiteral("\r") + QStringLiteral("Mensagem do usuário: ") + motivo +
                QStringLiteral("\r") + QStringLiteral("\r") + QStringLiteral("Erro:") + mensagem);
        } else {
            caixaDeErro(mensagem);
        }
        bloqueio.close();
        conexao.close();
        // True once a box has been shown, whichever branch showed it.
        return true;
    } catch (const std::exception&) {
        // The query and the connection have been closed and released on the way out.
        return false;
    }
}

} // namespace

bool TRATA_ERRO_BANCO(const QString& mensagem)
{
    bool tratado = false;
    const QString maiusculas = maiusculasAscii(mensagem);

    // tratado is set before the application is told to terminate.
    if (posicaoDe(maiusculas, QStringLiteral("DEADLOCK")) > 0) {
        platform::Application::processMessages();
        platform::messageBox(
            nullptr,
            QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se "
                           "persistir o problema entre em contato com seu representante ou "
                           "suporte técnico, informando o problema abaixo.\r\rDescrição do "
                           "problema: \r") +
                mensagem,
            QStringLiteral("Atenção"), platform::MB_ICONWARNING);
        tratado = true;
        platform::Application::instance()->terminate();
    }

    // The position found in the upper-cased copy is used on the original message, which works
    // because upper-casing keeps every position.
    if (const qsizetype posicao = posicaoDe(maiusculas, QStringLiteral("VALOR_MENOR_ANULADO")); posicao > 0) {
        caixaDeErro(
            QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar "
                           "negativo devido já existir uma anulação! \rA Operação será cancelada.\r\r "
                           "Checagem:") +
            EXTRAI_CHAVE(mensagem, posicao));
        tratado = true;
    }

    // "FK_" is matched anywhere in the message, not only at a word's start.
    if (const qsizetype posicao = posicaoDe(maiusculas, QStringLiteral("FK_")); posicao > 0) {
        caixaDeErro(
            QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                           "tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
                           "estrangeira:") +
            EXTRAI_CHAVE(mensagem, posicao));
        tratado = true;
    }

    if (posicaoDe(maiusculas, QStringLiteral("UNIQUE INDEX")) > 0 ||
        posicaoDe(maiusculas, QStringLiteral("PK_")) > 0) {
        caixaDeErro(
            QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação "
                           "será cancelada.\r") +
            maiusculas);
        tratado = true;
    }

    if (posicaoDe(maiusculas, QStringLiteral("MUST HAVE A VALUE")) > 0) {
        caixaDeErro(
            QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor"));
        tratado = true;
    }

    if (posicaoDe(maiusculas, QStringLiteral("COLUMN UNKNOWN")) > 0) {
        caixaDeErro(
            QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                           "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                           "Anterior\r\rErro Campo Não Encontrado:") +
            maiusculas);
        tratado = true;
    }

    // Upper-casing leaves accented letters alone, so these keywords keep their lower-case accents.
    if (posicaoDe(maiusculas, QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) > 0 ||
        posicaoDe(maiusculas, QStringLiteral("FALHA CATASTRóFICA")) > 0) {
        // This assigns rather than ors. For example, a message holding both "FK_" and "FALHA
        // CATASTRóFICA" whose client record cannot be read shows the foreign-key box and then the
        // generic one.
        tratado = verificarBancoBloqueado(mensagem);
    }

    if (!tratado)
        caixaDeErro(QStringLiteral("Ocorreram Problemas...\r") + mensagem);

    // The result is true whatever was matched.
    return true;
}
