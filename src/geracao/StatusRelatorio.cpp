/*
 * Fills the generation window's status list and error report, and keeps the process-wide problem
 * flag and count. ESCREVE_ESTATUS builds one row per file over several calls. Code "2" adds the
 * row and remembers it in ilst_, and later calls for that file set its image or complete it with
 * the line count, today's date and the size from CONTA_LINHAS and TEXTO_TAMANHO. ESCREVE_ERRO
 * appends problem and solution blocks, which go between the lines from escreverCabecalho and
 * escreverFechamento. iniciar resets the flag, the count and the report.
 */
#include "geracao/StatusRelatorio.h"

#include "geracao/JanelaGeracao.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/HostPath.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <vector>

namespace geracao {

bool TemErro = false;
int QtdErros = 0;

namespace linhas_relatorio {
const QString CABECALHO =
    QStringLiteral("====================== RELACAO DE ERROS E INCONCISTENCIAS =========");
const QString BANNER_PROBLEMA =
    QStringLiteral("====================== PROBLEMA ===================================");
// "SOLUCAO: " is 9 characters, and with 58 dashes the line has the same 67 as the others.
const QString BANNER_SOLUCAO = QStringLiteral("SOLUCAO: ") + QString(58, QLatin1Char('-'));
const QString FIM_BLOCO = QString(67, QLatin1Char('-'));
const QString REGUA = QString(67, QLatin1Char('='));

QString contagem(int quantidade)
{
    return QStringLiteral("FORAM ENCONTRADOS ") + QString::number(quantidade) +
           QStringLiteral(" ERROS NA GERACAO DOS ARQUIVOS");
}
} // namespace linhas_relatorio

int CONTA_LINHAS(const QString& caminho)
{
    QFile arquivo(platform::toHostPath(caminho));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(caminho, arquivo.errorString()));
    // Only line feeds are counted: each CR LF holds exactly one, and text after the last one is
    // one more line.
    std::vector<char> bloco(1 << 20);
    int linhas = 0;
    // Starting as a line feed makes an empty file count zero lines.
    char ultimo = '\n';
    for (;;) {
        const qint64 lidos = arquivo.read(bloco.data(), qint64(bloco.size()));
        if (lidos < 0)
            throw platform::EInOutError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(caminho, arquivo.errorString()));
        if (lidos == 0)
            break;
        const char* p = bloco.data();
        const char* fim = p + lidos;
        // memchr jumps from one line feed to the next within the chunk, so a CR LF pair split
        // across two chunks still counts once.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(fim - p)))) != nullptr) {
            ++linhas;
            ++p;
        }
        // Only the last byte of the last non-empty chunk survives the loop, which is all the final
        // check needs.
        ultimo = bloco[std::size_t(lidos - 1)];
    }
    // Example: "a\nb" has one feed plus trailing text, giving 2; "a\n" gives 1.
    if (ultimo != '\n')
        ++linhas;
    return linhas;
}

QString TEXTO_TAMANHO(qint64 bytes)
{
    // Hundredths of a kilobyte, an exact half rounded up (sizes are never negative).
    const qint64 centesimos = (bytes * 100 + 512) / 1024;
    // Example: 1536 bytes gives (153600 + 512) / 1024 = 150 hundredths, so whole part 1 and
    // decimals 50, written "1.5 Kb" with a dot separator.
    QString texto = QString::number(centesimos / 100);
    const int decimais = int(centesimos % 100);
    if (decimais != 0) {
        texto += platform::formatSettings().decimalSeparator;
        // The tens digit is always written, even when it is 0. For example, 1034 bytes gives 101
        // hundredths and "1.01", not "1.1".
        texto += QLatin1Char(char('0' + decimais / 10));
        if (decimais % 10 != 0)
            texto += QLatin1Char(char('0' + decimais % 10));
    }
    return texto + QStringLiteral(" Kb");
}

// Must run before escreverCabecalho, or the header would be cleared with the old report.
void StatusRelatorio::iniciar()
{
    TemErro = false;
    QtdErros = 0;
    janela_.limparRelatorio();
}

void StatusRelatorio::escreverCabecalho()
{
    janela_.adicionarLinhaRelatorio(linhas_relatorio::CABECALHO);
    janela_.adicionarLinhaRelatorio(QString());
}

void StatusRelatorio::escreverFechamento()
{
    janela_.adicionarLinhaRelatorio(linhas_relatorio::REGUA);
    janela_.adicionarLinhaRelatorio(linhas_relatorio::contagem(QtdErros));
    janela_.adicionarLinhaRelatorio(linhas_relatorio::REGUA);
}

void StatusRelatorio::ESCREVE_ESTATUS(const QString& nome, const QString& codigo)
{
    if (codigo == QLatin1String("2")) {
        // The row index is kept for the "3" and completion calls that follow for this same file.
        ilst_ = janela_.adicionarLinhaStatus(nome);
        janela_.definirImagemStatus(ilst_, 2);
        // Lets pending window messages run so the new row is painted during a long generation.
        janela_.processarMensagens();
        janela_.focarListaStatus();
        return;
    }
    if (codigo == QLatin1String("3")) {
        // Marks the row added by the most recent "2" call, whatever file that was.
        janela_.definirImagemStatus(ilst_, 3);
        return;
    }
    // Plain concatenation: pasta_ must be empty or end with its separator.
    const QString caminho = pasta_ + nome;
    janela_.adicionarSubitemStatus(ilst_, QString::number(CONTA_LINHAS(caminho)));
    janela_.adicionarSubitemStatus(ilst_, platform::formatShortDate(QDate::currentDate()));
    const QFileInfo info(platform::toHostPath(caminho));
    // A file that is not found here is shown as 1024 bytes, that is "1 Kb".
    janela_.adicionarSubitemStatus(ilst_, TEXTO_TAMANHO(info.exists() ? info.size() : 1024));
    // toInt gives 0 for a code that is not a number.
    janela_.definirImagemStatus(ilst_, codigo.toInt());
}

void StatusRelatorio::ESCREVE_ERRO(const QString& texto, const QString& tipo)
{
    if (tipo == QLatin1String("P")) {
        janela_.adicionarLinhaRelatorio(linhas_relatorio::BANNER_PROBLEMA);
        janela_.adicionarLinhaRelatorio(texto);
        // Only problems are counted; solutions add lines but not to QtdErros.
        ++QtdErros;
    } else if (tipo == QLatin1String("S")) {
        janela_.adicionarLinhaRelatorio(linhas_relatorio::BANNER_SOLUCAO);
        janela_.adicionarLinhaRelatorio(texto);
        janela_.adicionarLinhaRelatorio(linhas_relatorio::FIM_BLOCO);
        janela_.adicionarLinhaRelatorio(QString());
    }
    // Set even for a kind other than "P" or "S", which writes no lines.
    TemErro = true;
}

} // namespace geracao
