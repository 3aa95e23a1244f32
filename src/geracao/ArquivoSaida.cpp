#include "geracao/ArquivoSaida.h"

#include "geracao/FalhaArquivo.h"
#include "geracao/Sincronizacao.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DurableFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ForcedEnd.h"
#include "platform/rtl/HostPath.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace geracao {

// A seam for tests, declared in their own header (support/GanchoArquivoSaida.h): called between
// the deletion of a stale temporary file and the creation of the new one, with its host path, to
// put there what another account sharing the folder could.
void (*ganchoAntesDeCriarParcial)(const QByteArray& parcial) = nullptr;

namespace {

QByteArray nomeLocal(const QString& caminho)
{
    return QFile::encodeName(platform::toHostPath(caminho));
}

} // namespace

QString caminhoParcial(const QString& caminho)
{
    return caminho + QStringLiteral(".parcial");
}

void apagarArquivoAnterior(const QString& caminho)
{
    const QByteArray local = nomeLocal(caminho);
    if (::unlink(local.constData()) == 0 || errno == ENOENT)
        return;
    throw platform::EInOutError(mensagemFalhaApagar(caminho, errno));
}

ArquivoSaida::ArquivoSaida(const QString& caminho, const std::function<void()>& criado)
    : caminho_(caminho), final_(nomeLocal(caminho)), parcial_(nomeLocal(caminhoParcial(caminho)))
{
    apagarArquivoAnterior(caminho);
    criarParcial(criado);
    buffer_.reserve(kLimite + 4096);
}

// Another account that may write to the folder can put a link at the temporary name between the
// deletion and the creation; O_EXCL|O_NOFOLLOW refuses it instead of writing through it. One more
// deletion clears such a leftover; a second one in a row is not chance, and the run stops.
void ArquivoSaida::criarParcial(const std::function<void()>& criado)
{
    // A forced end deletes the file being written; from its creation on, it knows of it.
    platform::changeEndState([this, &criado](platform::EndStateChange& fim) {
        for (int tentativa = 1;; ++tentativa) {
            apagarArquivoAnterior(caminhoParcial(caminho_));
            if (ganchoAntesDeCriarParcial)
                ganchoAntesDeCriarParcial(parcial_);
            descritor_ =
                ::open(parcial_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (descritor_ >= 0)
                break;
            if (errno != EEXIST || tentativa == 2)
                throw platform::EInOutError(mensagemFalhaCriar(caminho_, errno));
        }
        existeParcial_ = true;
        fim.setFileBeingWritten(parcial_);
        if (criado)
            criado();
    });
    struct stat criadoNoDisco {};
    if (::fstat(descritor_, &criadoNoDisco) != 0)
        falhar(QStringLiteral("Cannot create file"), errno);
    dispositivo_ = criadoNoDisco.st_dev;
    inode_ = criadoNoDisco.st_ino;
}

ArquivoSaida::~ArquivoSaida()
{
    descartar();
}

void ArquivoSaida::descartar(const std::function<void()>& apagado) noexcept
{
    if (descritor_ >= 0)
        ::close(descritor_);
    descritor_ = -1;
    platform::changeEndState([this, &apagado](platform::EndStateChange& fim) {
        // One that cannot be deleted is named by the end line as left.
        if (existeParcial_)
            fim.deleteFile(parcial_);
        else
            fim.clearFileBeingWritten(); // the temporary name was taken from it
        existeParcial_ = false;
        if (apagado)
            apagado();
    });
    buffer_.clear();
}

void ArquivoSaida::falhar(const QString& acao, int erro)
{
    falharComMensagem(QStringLiteral("%1 \"%2\": %3").arg(acao, caminho_, motivoSistema(erro)));
}

void ArquivoSaida::falharComMensagem(const QString& mensagem)
{
    descartar();
    throw platform::EInOutError(mensagem);
}

void ArquivoSaida::campo(const QString& texto)
{
    platform::appendCp1252(buffer_, texto);
    gravarSeCheio();
}

void ArquivoSaida::campo(int largura, const QString& texto)
{
    if (largura <= 0)
        return;
    const qsizetype mantidos = std::min<qsizetype>(largura, texto.size());
    platform::appendCp1252(buffer_, mantidos == texto.size() ? texto : texto.left(mantidos));
    buffer_.append(largura - mantidos, ' ');
    gravarSeCheio();
}

void ArquivoSaida::campo(const char* bytes, qsizetype tamanho)
{
    buffer_.append(bytes, tamanho);
    gravarSeCheio();
}

void ArquivoSaida::fimRegistro()
{
    buffer_.append("\r\n", 2);
    gravarSeCheio();
}

void ArquivoSaida::flush()
{
    if (buffer_.isEmpty() || descritor_ < 0)
        return;
    // A full disk first takes part of a block and refuses the rest: the write goes on until the
    // system says why.
    if (const int erro = platform::writeAll(descritor_, buffer_.constData(), std::size_t(buffer_.size()));
        erro != 0)
        falhar(QStringLiteral("Cannot write file"), erro);
    gravados_ += buffer_.size();
    buffer_.resize(0); // keeps the block for the next records
    if (gravados_ - naoIniciados_ >= kGravacaoNoDisco)
        iniciarGravacaoNoDisco();
}

// Only starts the write-out and does not wait for it: the disk works while the next rows are
// fetched, and the sync before the rename waits for little more than the last megabytes. A
// failure here changes nothing that the sync would not report.
void ArquivoSaida::iniciarGravacaoNoDisco()
{
    ::sync_file_range(descritor_, naoIniciados_, gravados_ - naoIniciados_, SYNC_FILE_RANGE_WRITE);
    naoIniciados_ = gravados_;
}

// The run renames only the file it wrote, and never onto a link or a folder that somebody put
// under the final name after it was cleared.
void ArquivoSaida::conferirNomes()
{
    struct stat entrada {};
    if (::lstat(parcial_.constData(), &entrada) != 0 || entrada.st_dev != dispositivo_ ||
        entrada.st_ino != inode_) {
        existeParcial_ = false; // whatever lies there now is not this run's to delete
        falharComMensagem(QStringLiteral("O arquivo temporário \"%1\" foi apagado ou trocado por outro "
                                         "programa durante a geração. Gere os arquivos novamente.")
                              .arg(caminhoParcial(caminho_)));
    }
    if (::lstat(final_.constData(), &entrada) == 0 && !S_ISREG(entrada.st_mode))
        falharComMensagem(QStringLiteral("Outro programa pôs %1 com o nome do arquivo \"%2\" durante a "
                                         "geração. Apague-o e gere os arquivos novamente.")
                              .arg(S_ISDIR(entrada.st_mode) ? QStringLiteral("uma pasta")
                                                            : QStringLiteral("um atalho ou outro objeto"),
                                   caminho_));
}

void ArquivoSaida::concluir(const std::function<void()>& renomeado)
{
    if (descritor_ < 0)
        return;
    flush();
    // Without it a power cut after the rename can leave the final name on an empty or short file.
    if (const int erro = sincronizarDados(descritor_); erro != 0)
        falhar(QStringLiteral("Cannot write file"), erro);
    conferirNomes();
    const int descritor = std::exchange(descritor_, -1);
    if (::close(descritor) != 0)
        falhar(QStringLiteral("Cannot close file"), errno);
    int erro = 0;
    platform::changeEndState([this, &renomeado, &erro](platform::EndStateChange& fim) {
        if (::rename(parcial_.constData(), final_.constData()) != 0) {
            erro = errno;
            return;
        }
        existeParcial_ = false;
        fim.clearFileBeingWritten();
        if (renomeado)
            renomeado();
    });
    if (erro != 0)
        falhar(QStringLiteral("Cannot rename the finished file to"), erro);
}

void ArquivoSaida::apagar(const std::function<void()>& apagado)
{
    descartar(apagado);
}

} // namespace geracao
