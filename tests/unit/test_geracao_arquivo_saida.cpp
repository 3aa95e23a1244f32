// The output file of the run: fields padded as ESPACOS_DIREITA pads them, Windows-1252 with CR LF,
// written under a temporary name and given its final name only when finished; an older file is
// replaced, and a file that is not finished (an exception, a full disk) leaves nothing behind.
#include "geracao/ArquivoSaida.h"
#include "geracao/FalhaArquivo.h"
#include "hostdb/funcoes_tce.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"
#include "support/GanchoArquivoSaida.h"
#include "support/LimiteDeTamanho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using geracao::ArquivoSaida;
using testing_support::LimiteDeTamanho;

// What lies in a folder, names sorted.
QStringList nomes(const QTemporaryDir& pasta)
{
    return QDir(pasta.path())
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QByteArray ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<missing>");
}

void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// A file the system will not let anyone delete (the immutable attribute, which needs the
// CAP_LINUX_IMMUTABLE capability), as a file another program holds open on a shared folder is.
// While it lives; the file goes with it.
class ArquivoImutavel {
public:
    explicit ArquivoImutavel(const QString& caminho) : caminho_(caminho)
    {
        escrever(caminho, "de uma geração anterior");
        definir(FS_IMMUTABLE_FL);
    }
    ~ArquivoImutavel()
    {
        definir(0);
        QFile::remove(caminho_);
    }
    ArquivoImutavel(const ArquivoImutavel&) = delete;
    ArquivoImutavel& operator=(const ArquivoImutavel&) = delete;

private:
    void definir(int atributo)
    {
        const int descritor = ::open(QFile::encodeName(caminho_).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descritor, 0);
        int atributos = 0;
        EXPECT_EQ(::ioctl(descritor, FS_IOC_GETFLAGS, &atributos), 0);
        atributos = (atributos & ~FS_IMMUTABLE_FL) | atributo;
        EXPECT_EQ(::ioctl(descritor, FS_IOC_SETFLAGS, &atributos), 0)
            << "setting the immutable attribute needs CAP_LINUX_IMMUTABLE: " << std::strerror(errno);
        ::close(descritor);
    }

    QString caminho_;
};

TEST(ArquivoSaida, FixedWidthFieldsAreTheBytesOfEspacosDireita)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    const struct {
        int largura;
        QString texto;
    } casos[] = {
        {5, QStringLiteral("abc")},
        {3, QStringLiteral("abcdef")},
        {0, QStringLiteral("abc")},
        {-2, QStringLiteral("abc")},
        {4, QString()},
        {21, QStringLiteral("ABERTURA ORÇAMENTÁRIO")},
        {3, QStringLiteral("€Łx")},
        {1, QStringLiteral("ÇA")},
    };
    QByteArray esperado;
    {
        ArquivoSaida arquivo(caminho);
        for (const auto& caso : casos) {
            arquivo.campo(caso.largura, caso.texto);
            esperado += platform::encodeCp1252(ESPACOS_DIREITA(caso.largura, caso.texto));
        }
        arquivo.fimRegistro();
        arquivo.concluir();
    }
    EXPECT_EQ(ler(caminho), esperado + "\r\n");
}

TEST(ArquivoSaida, RecordsGoToATemporaryFileThatTakesTheFinalNameWhenFinished)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    for (const QString& antigo : {caminho, geracao::caminhoParcial(caminho)}) {
        QFile arquivo(antigo);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("conteúdo antigo\r\n");
    }

    ArquivoSaida arquivo(caminho);
    EXPECT_EQ(nomes(pasta), QStringList{QStringLiteral("a.txt.parcial")}); // the old file is gone
    EXPECT_EQ(ler(geracao::caminhoParcial(caminho)), QByteArray());
    arquivo.campo(2, QStringLiteral("ab"));
    arquivo.fimRegistro();
    arquivo.flush();
    EXPECT_EQ(ler(geracao::caminhoParcial(caminho)), QByteArray("ab\r\n"));
    EXPECT_FALSE(QFile::exists(caminho));
    arquivo.campo(1, QStringLiteral("c"));
    arquivo.fimRegistro();
    arquivo.concluir();
    EXPECT_EQ(nomes(pasta), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(ler(caminho), QByteArray("ab\r\nc\r\n"));
}

TEST(ArquivoSaida, AFileThatIsNotFinishedLeavesNothing)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    try {
        ArquivoSaida arquivo(caminho);
        arquivo.campo(8, QStringLiteral("01012015"));
        arquivo.fimRegistro();
        arquivo.flush();
        arquivo.campo(3, QStringLiteral("x"));
        throw std::runtime_error("conversion error in the next field");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(nomes(pasta), QStringList());
}

TEST(ArquivoSaida, LargeFilesGoOutInBlocksAndEmptyFilesKeepTheirRule)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/grande.txt");
    {
        ArquivoSaida arquivo(caminho);
        for (int i = 0; i < 20000; ++i) {
            arquivo.campo(284, QStringLiteral("registro"));
            arquivo.fimRegistro();
        }
        // blocks already written while records go on
        EXPECT_GT(QFile(geracao::caminhoParcial(caminho)).size(), 0);
        arquivo.concluir();
    }
    EXPECT_EQ(QFile(caminho).size(), 20000 * 286);

    // The empty-result rule leaves no file; a finished file without records is 0 bytes long.
    ArquivoSaida vazio(pasta.path() + QStringLiteral("/vazio.txt"));
    vazio.apagar();
    ArquivoSaida semRegistros(pasta.path() + QStringLiteral("/sem_registros.txt"));
    semRegistros.concluir();
    EXPECT_EQ(nomes(pasta), (QStringList{QStringLiteral("grande.txt"), QStringLiteral("sem_registros.txt")}));
    EXPECT_EQ(QFile(pasta.path() + QStringLiteral("/sem_registros.txt")).size(), 0);
}

// Each cause a deletion or a creation meets, made on the disk, with what the message must name.
TEST(ArquivoSaida, AFailureToDeleteOrCreateNamesItsRealCauseWithTheSystemsReason)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    QFile arquivoComum(raiz + QStringLiteral("comum"));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    const QString longo(300, QLatin1Char('n'));
    const struct {
        QString caminho;
        QString pastaNoCaminho; // made before the file is opened, removed after
        QString inicio;         // the message's beginning
        int erro;
    } casos[] = {
        {raiz + QStringLiteral("nao/existe/a.txt"), QString(),
         QStringLiteral("A pasta \"%1nao/existe/\" não existe (").arg(raiz), ENOENT},
        {raiz + QStringLiteral("comum/a.txt"), QString(),
         QStringLiteral("A pasta \"%1comum/\" não é uma pasta: o caminho informado leva a um arquivo (")
             .arg(raiz),
         ENOTDIR},
        {raiz + QStringLiteral("a.txt"), raiz + QStringLiteral("a.txt/dentro"),
         QStringLiteral("Há uma pasta com o nome do arquivo \"%1a.txt\" (").arg(raiz), EISDIR},
        {raiz + QStringLiteral("a.txt"), raiz + QStringLiteral("a.txt.parcial/dentro"),
         QStringLiteral("Há uma pasta com o nome do arquivo \"%1a.txt.parcial\" (").arg(raiz), EISDIR},
        {raiz + longo, QString(),
         QStringLiteral("O nome do arquivo \"%1%2\" é longo demais (").arg(raiz, longo), ENAMETOOLONG},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caminho.toStdString());
        if (!caso.pastaNoCaminho.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(caso.pastaNoCaminho));
        }
        const QStringList antes = nomes(pasta);
        QString mensagem;
        try {
            ArquivoSaida arquivo(caso.caminho);
        } catch (const platform::EInOutError& erro) {
            mensagem = erro.message();
        }
        EXPECT_TRUE(mensagem.startsWith(caso.inicio + QString::fromLocal8Bit(std::strerror(caso.erro)) +
                                        QStringLiteral(").")))
            << mensagem.toStdString();
        EXPECT_EQ(nomes(pasta), antes);
        if (!caso.pastaNoCaminho.isEmpty()) {
            ASSERT_TRUE(QDir(caso.pastaNoCaminho.section(QLatin1Char('/'), 0, -2)).removeRecursively());
        }
    }
}

// Only a file of an earlier run that lies there and cannot be deleted gets the text that asks to
// close the program using it. An immutable file stands for one that another program holds.
TEST(ArquivoSaida, AnOldFileThatStaysAfterTheDeletionIsNamedAsAFileOfAnEarlierRun)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    for (const QString& antigo : {caminho, geracao::caminhoParcial(caminho)}) {
        SCOPED_TRACE(antigo.toStdString());
        ArquivoImutavel imutavel(antigo);
        QString mensagem;
        try {
            ArquivoSaida arquivo(caminho);
        } catch (const platform::EInOutError& erro) {
            mensagem = erro.message();
        }
        EXPECT_EQ(
            mensagem,
            QStringLiteral("Não foi possível apagar o arquivo \"%1\" de uma geração anterior (%2). Feche o "
                           "programa que o está usando e gere os arquivos novamente.")
                .arg(antigo, QString::fromLocal8Bit(std::strerror(EPERM))));
        EXPECT_EQ(nomes(pasta), QStringList{QFileInfo(antigo).fileName()});
    }
}

// A folder that cannot be written has no case on the disk of a test run by root: the two causes are
// checked by their numbers, with and without an old file there.
TEST(ArquivoSaida, AFolderThatCannotBeWrittenIsNamedWhateverLiesThere)
{
    QTemporaryDir pasta;
    const QString antigo = pasta.path() + QStringLiteral("/antigo.txt");
    QFile arquivo(antigo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    for (const int erro : {EROFS, EACCES}) {
        for (const QString& caminho : {antigo, pasta.path() + QStringLiteral("/novo.txt")}) {
            SCOPED_TRACE(caminho.toStdString() + " " + std::strerror(erro));
            const QString esperado =
                QStringLiteral("Não é possível gravar na pasta \"%1/\" (%2). Escolha uma "
                               "pasta em que os arquivos possam ser gravados.")
                    .arg(pasta.path(), QString::fromLocal8Bit(std::strerror(erro)));
            EXPECT_EQ(geracao::mensagemFalhaApagar(caminho, erro), esperado);
            EXPECT_EQ(geracao::mensagemFalhaCriar(caminho, erro), esperado);
        }
    }
}

// Another account that can write to the folder puts a link at the temporary name between its
// deletion and its creation, pointing at a file outside the folder.
TEST(ArquivoSaida, ALinkPlantedAtTheTemporaryNameIsNeverFollowed)
{
    QTemporaryDir pasta;
    QTemporaryDir fora;
    const QString alvo = fora.path() + QStringLiteral("/alheio.txt");
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    static QByteArray alvoLocal;
    alvoLocal = QFile::encodeName(alvo);
    static int plantios = 0;
    const auto plantar = [](const QByteArray& parcial) {
        if (plantios > 0) {
            --plantios;
            ASSERT_EQ(::symlink(alvoLocal.constData(), parcial.constData()), 0);
        }
    };
    struct Gancho {
        explicit Gancho(void (*gancho)(const QByteArray&)) { geracao::ganchoAntesDeCriarParcial = gancho; }
        ~Gancho() { geracao::ganchoAntesDeCriarParcial = nullptr; }
    } gancho(plantar);

    // Once: one more deletion clears it. A link at the final name is deleted, not followed.
    escrever(alvo, "conteúdo de outra conta\n");
    ASSERT_TRUE(QFile::link(alvo, caminho));
    plantios = 1;
    {
        ArquivoSaida arquivo(caminho);
        arquivo.campo(2, QStringLiteral("ab"));
        arquivo.fimRegistro();
        arquivo.concluir();
    }
    EXPECT_EQ(plantios, 0);
    EXPECT_EQ(ler(alvo), QByteArray("conteúdo de outra conta\n"));
    EXPECT_FALSE(QFileInfo(caminho).isSymLink());
    EXPECT_EQ(ler(caminho), QByteArray("ab\r\n"));

    // Every time: the run stops with the system's reason and writes nothing through the link.
    ASSERT_TRUE(QFile::remove(caminho));
    plantios = 2;
    try {
        ArquivoSaida arquivo(caminho);
        FAIL() << "created through a link";
    } catch (const platform::EInOutError& erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("Cannot create file \"%1\": %2")
                                      .arg(caminho, QString::fromLocal8Bit(std::strerror(EEXIST))));
    }
    EXPECT_EQ(ler(alvo), QByteArray("conteúdo de outra conta\n"));
    EXPECT_EQ(nomes(pasta), QStringList{QStringLiteral("a.txt.parcial")});
    EXPECT_TRUE(QFileInfo(geracao::caminhoParcial(caminho)).isSymLink());
}

// While the file was written somebody put a link or a folder under the final name, or replaced the
// temporary file: the run renames neither onto the one nor the other's file, and deletes nothing
// that is not its own.
TEST(ArquivoSaida, AFinishedFileTakesItsNameOnlyIfItIsStillItsOwnAndTheNameHoldsNoLinkOrFolder)
{
    QTemporaryDir pasta;
    QTemporaryDir fora;
    const QString alvo = fora.path() + QStringLiteral("/alheio.txt");
    escrever(alvo, "alheio");
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    const QString parcial = geracao::caminhoParcial(caminho);
    const struct {
        const char* caso;
        void (*plantar)(const QString& caminho, const QString& alvo);
        QString inicio;
        QStringList restam;
    } casos[] = {
        {"link under the final name",
         [](const QString& c, const QString& a) { QFile::link(a, c); },
         QStringLiteral("Outro programa pôs um atalho ou outro objeto com o nome do arquivo \"%1\"")
             .arg(caminho),
         {QStringLiteral("a.txt")}},
        {"folder under the final name",
         [](const QString& c, const QString&) { QDir().mkdir(c); },
         QStringLiteral("Outro programa pôs uma pasta com o nome do arquivo \"%1\"").arg(caminho),
         {QStringLiteral("a.txt")}},
        {"temporary file replaced",
         [](const QString& c, const QString&) {
             QFile::remove(geracao::caminhoParcial(c));
             escrever(geracao::caminhoParcial(c), "de outra geração");
         },
         QStringLiteral("O arquivo temporário \"%1\" foi apagado ou trocado").arg(parcial),
         {QStringLiteral("a.txt.parcial")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QString mensagem;
        try {
            ArquivoSaida arquivo(caminho);
            arquivo.campo(2, QStringLiteral("ab"));
            arquivo.fimRegistro();
            caso.plantar(caminho, alvo);
            arquivo.concluir();
        } catch (const platform::EInOutError& erro) {
            mensagem = erro.message();
        }
        EXPECT_TRUE(mensagem.startsWith(caso.inicio)) << mensagem.toStdString();
        EXPECT_EQ(ler(alvo), QByteArray("alheio"));
        EXPECT_EQ(nomes(pasta), caso.restam);
        QFile::remove(caminho);
        QDir(caminho).removeRecursively();
        QFile::remove(parcial);
    }
}

TEST(ArquivoSaida, AWriteTheSystemRefusesGivesItsReasonAndLeavesNothing)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/cheio.txt");
    // At the block limit (a large file) and at the finish (the last records).
    for (const int registros : {20000, 300}) {
        SCOPED_TRACE(registros);
        LimiteDeTamanho limite(64 * 1024);
        QString mensagem;
        try {
            ArquivoSaida arquivo(caminho);
            for (int i = 0; i < registros; ++i) {
                arquivo.campo(284, QStringLiteral("registro"));
                arquivo.fimRegistro();
            }
            arquivo.concluir();
        } catch (const platform::EInOutError& erro) {
            mensagem = erro.message();
        }
        EXPECT_EQ(mensagem, QStringLiteral("Cannot write file \"%1\": File too large").arg(caminho));
        EXPECT_EQ(nomes(pasta), QStringList());
    }
}

} // namespace
