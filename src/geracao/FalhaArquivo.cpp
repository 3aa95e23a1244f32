/*
 * Builds the user's messages for failing to delete or create an output file, and for an unusable
 * object under its name. Causes lying in the folder or the name are phrased by one shared routine.
 * Each public function tries its own specific case first, then these shared causes, then a generic
 * text carrying strerror's reason. An empty result from causaNaPastaOuNoNome or
 * mensagemNomeOcupado means "no such obstacle".
 */
#include "geracao/FalhaArquivo.h"

#include "platform/rtl/HostPath.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace geracao {

namespace {

// The folder as the user typed it, separator kept; the working directory when the path has none.
QString pastaDe(const QString& caminho)
{
    // The last of either separator counts, so "dados\x.txt" and "dados/x.txt" both give their
    // folder. The +1 keeps the separator in the folder text.
    const qsizetype separador =
        std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return separador < 0 ? QDir::currentPath() : caminho.left(separador + 1);
}

// The causes that lie in the folder or in the name rather than in an old file; empty for others.
QString causaNaPastaOuNoNome(const QString& caminho, int erro)
{
    // The reason is formed once and used by whichever case matches.
    const QString motivo = motivoSistema(erro);
    switch (erro) {
    case EROFS:
    case EACCES:
        return QStringLiteral("Não é possível gravar na pasta \"%1\" (%2). Escolha uma pasta em que os "
                              "arquivos possam ser gravados.")
            .arg(pastaDe(caminho), motivo);
    case ENOTDIR:
        return QStringLiteral("A pasta \"%1\" não é uma pasta: o caminho informado leva a um arquivo (%2). "
                              "Escolha uma pasta para os arquivos.")
            .arg(pastaDe(caminho), motivo);
    case EISDIR:
        return QStringLiteral("Há uma pasta com o nome do arquivo \"%1\" (%2). Apague ou renomeie essa pasta "
                              "e gere os arquivos novamente.")
            .arg(caminho, motivo);
    case ELOOP:
        return QStringLiteral("Há um atalho (link simbólico) com o nome do arquivo \"%1\" (%2). Apague esse "
                              "atalho e gere os arquivos novamente.")
            .arg(caminho, motivo);
    case ENAMETOOLONG:
        return QStringLiteral("O nome do arquivo \"%1\" é longo demais (%2). Escolha uma pasta de caminho "
                              "mais curto ou um código de entidade menor.")
            .arg(caminho, motivo);
    // An empty text tells the callers to fall through to their own messages.
    default:
        return QString();
    }
}

bool existeArquivo(const QString& caminho)
{
    struct stat entrada {};
    // lstat does not follow a link, so a link under the name counts as a file here, while a
    // directory does not.
    return ::lstat(QFile::encodeName(platform::toHostPath(caminho)).constData(), &entrada) == 0 &&
           !S_ISDIR(entrada.st_mode);
}

} // namespace

QString motivoSistema(int erro)
{
    // The strerror text is decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(erro));
}

QString mensagemFalhaApagar(const QString& caminho, int erro)
{
    const QString causa = causaNaPastaOuNoNome(caminho, erro);
    if (!causa.isEmpty())
        return causa;
    // When something other than a directory still lies under the name, it is worded as an old file
    // held by another program; otherwise the text is generic.
    if (existeArquivo(caminho))
        return QStringLiteral("Não foi possível apagar o arquivo \"%1\" de uma geração anterior (%2). "
                              "Feche o programa que o está usando e gere os arquivos novamente.")
            .arg(caminho, motivoSistema(erro));
    return QStringLiteral("Não foi possível apagar \"%1\" (%2).").arg(caminho, motivoSistema(erro));
}

QString mensagemFalhaCriar(const QString& caminho, int erro)
{
    // The file is created with O_CREAT: only a level of the folder can be missing.
    if (erro == ENOENT)
        return QStringLiteral("A pasta \"%1\" não existe (%2). Escolha uma pasta existente para os arquivos.")
            .arg(pastaDe(caminho), motivoSistema(erro));
    const QString causa = causaNaPastaOuNoNome(caminho, erro);
    if (!causa.isEmpty())
        return causa;
    return QStringLiteral("Cannot create file \"%1\": %2").arg(caminho, motivoSistema(erro));
}

QString mensagemNomeOcupado(const QString& caminho, mode_t modo, nlink_t ligacoes)
{
    // Only the type bits of the mode decide the case.
    switch (modo & S_IFMT) {
    case S_IFREG:
        // A plain file with one name is no obstacle, so the empty text lets the caller go on.
        if (ligacoes == 1)
            return QString();
        // Another name of the same file may lie anywhere on the disk, and be anyone's.
        return QStringLiteral(
                   "Há uma ligação física (hard link) com o nome do arquivo \"%1\": o mesmo arquivo "
                   "tem %2 nomes, e pode ser um arquivo de outro lugar que a geração não deve "
                   "alterar. Apague esse nome, o que não apaga o arquivo com os outros nomes, e "
                   "gere os arquivos novamente.")
            .arg(caminho)
            .arg(quint64(ligacoes));
    case S_IFLNK:
        // A link and a directory reuse the wording of ELOOP and EISDIR.
        return causaNaPastaOuNoNome(caminho, ELOOP);
    case S_IFDIR:
        return causaNaPastaOuNoNome(caminho, EISDIR);
    case S_IFIFO:
        return QStringLiteral("Há um pipe nomeado (FIFO) com o nome do arquivo \"%1\". Apague esse pipe e "
                              "gere os arquivos novamente.")
            .arg(caminho);
    case S_IFSOCK:
        return QStringLiteral("Há um socket com o nome do arquivo \"%1\". Apague esse socket e gere os "
                              "arquivos novamente.")
            .arg(caminho);
    // Any other type, such as a character or block device, falls here.
    default:
        return QStringLiteral("Há um arquivo de dispositivo com o nome do arquivo \"%1\". Apague esse "
                              "nome e gere os arquivos novamente.")
            .arg(caminho);
    }
}

} // namespace geracao
