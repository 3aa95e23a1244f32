// A new file that shows at its name already with its mode, made without a name or, where the file
// system cannot, through a temporary name: both ways give the mode whatever the umask, refuse a
// taken name without touching what lies there, say why the folder cannot take the file, and leave
// nothing else in the folder.
#include "platform/rtl/NewFileWithMode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Forma pairs a trace label with one of the two creation functions, so each test runs the same
// checks both ways.
struct Forma {
    const char* nome;
    int (*criar)(const QByteArray&, mode_t);
};
constexpr Forma kFormas[] = {
    {"without a name", platform::createNewFileWithMode},
    {"through a temporary name", platform::createNewFileWithModeThroughTemporary},
};

// Every entry is listed, hidden and system ones included, sorted by name, so a temporary name left
// behind by a creation shows up in the comparison.
QStringList nomes(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

// The result of a creation: the mode and names of the file when it was made, or the error.
struct Criacao {
    int erro = 0;
    mode_t modo = 0;
    nlink_t nomes = 0;
};

// criar returns errno when the function gives no descriptor. Otherwise it uses fstat on the
// descriptor and lstat on the path, and sets erro to -1 unless both name the same inode, so a file
// opened under another name fails. It then keeps the permission bits (07777) and the link count.
Criacao criar(const Forma& forma, const QByteArray& caminho, mode_t modo)
{
    const int descritor = forma.criar(caminho, modo);
    // errno is read at once, before any later call can change it.
    if (descritor < 0)
        return {errno};
    struct stat aberto {};
    struct stat nomeado {};
    Criacao criacao;
    if (::fstat(descritor, &aberto) != 0 || ::lstat(caminho.constData(), &nomeado) != 0 ||
        aberto.st_ino != nomeado.st_ino)
        criacao.erro = -1;
    criacao.modo = aberto.st_mode & 07777;
    criacao.nomes = aberto.st_nlink;
    ::close(descritor);
    return criacao;
}

TEST(NewFileWithMode, TheFileHasItsModeWhateverTheUmaskAndOneName)
{
    // Under umask 077 a plain open asking for 0666 would give 0600, so getting 0666 and 0640 back
    // shows the mode is set whatever the mask; the old mask is put back after the loop.
    const mode_t mascara = ::umask(077);
    for (const Forma& forma : kFormas) {
        SCOPED_TRACE(forma.nome);
        QTemporaryDir pasta;
        for (const mode_t modo : {mode_t(0666), mode_t(0640)}) {
            // The name carries the mode in octal: 0640 gives "arquivo640", which is why the folder
            // list expects arquivo640 and arquivo666.
            const QString nome = QStringLiteral("arquivo%1").arg(modo, 0, 8);
            const Criacao criacao = criar(forma, QFile::encodeName(pasta.filePath(nome)), modo);
            EXPECT_EQ(criacao.erro, 0);
            EXPECT_EQ(criacao.modo, modo);
            // A single link means no temporary name still points at the file.
            EXPECT_EQ(criacao.nomes, 1u);
        }
        EXPECT_EQ(nomes(pasta.path()),
                  (QStringList{QStringLiteral("arquivo640"), QStringLiteral("arquivo666")}));
    }
    ::umask(mascara);
}

TEST(NewFileWithMode, ATakenNameIsRefusedAndLeftAsItWas)
{
    for (const Forma& forma : kFormas) {
        SCOPED_TRACE(forma.nome);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("arquivo"));
        const QString atalho = pasta.filePath(QStringLiteral("atalho"));
        const QString subpasta = pasta.filePath(QStringLiteral("pasta"));
        {
            QFile existente(arquivo);
            ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
            existente.write("antes");
        }
        // atalho is a symbolic link to "nada", which never exists; EEXIST for it shows creation
        // does not follow the link, and the final check confirms "nada" was not made through it.
        ASSERT_TRUE(QFile::link(pasta.filePath(QStringLiteral("nada")), atalho));
        ASSERT_TRUE(QDir().mkdir(subpasta));
        for (const QString& tomado : {arquivo, atalho, subpasta}) {
            SCOPED_TRACE(tomado.toStdString());
            EXPECT_EQ(criar(forma, QFile::encodeName(tomado), 0666).erro, EEXIST);
        }
        EXPECT_EQ(nomes(pasta.path()), (QStringList{QStringLiteral("arquivo"), QStringLiteral("atalho"),
                                                    QStringLiteral("pasta")}));
        QFile existente(arquivo);
        ASSERT_TRUE(existente.open(QIODevice::ReadOnly));
        EXPECT_EQ(existente.readAll(), QByteArray("antes"));
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("nada"))));
    }
}

TEST(NewFileWithMode, AFolderThatCannotTakeTheFileGivesTheReason)
{
    for (const Forma& forma : kFormas) {
        SCOPED_TRACE(forma.nome);
        QTemporaryDir pasta;
        // A missing folder on the way gives ENOENT, and a regular file used as a folder gives
        // ENOTDIR; afterwards only the one file made by the test is in the folder.
        EXPECT_EQ(criar(forma, QFile::encodeName(pasta.filePath(QStringLiteral("falta/arquivo"))), 0666).erro,
                  ENOENT);
        {
            QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(criar(forma, QFile::encodeName(pasta.filePath(QStringLiteral("arquivo/novo"))), 0666).erro,
                  ENOTDIR);
        EXPECT_EQ(nomes(pasta.path()), QStringList{QStringLiteral("arquivo")});
    }
}

} // namespace
