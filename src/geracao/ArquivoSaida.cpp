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

ArquivoSaida::ArquivoSaida(const QString& caminho)
    : caminho_(caminho), final_(nomeLocal(caminho)), parcial_(nomeLocal(caminhoParcial(caminho)))
{
    apagarArquivoAnterior(caminho);
    criarParcial();
    buffer_.reserve(kLimite + 4096);
}

// Another account that may write to the folder can put a link at the temporary name between the
// deletion and the creation; O_EXCL|O_NOFOLLOW refuses it instead of writing through it. One more
// deletion clears such a leftover; a second one in a row is not chance, and the run stops.
void ArquivoSaida::criarParcial()
{
    // A forced end deletes the file being written; from its creation on, it knows of it.
    const platform::EndStateLock trava = platform::holdEndState();
    for (int tentativa = 1;; ++tentativa) {
        apagarArquivoAnterior(caminhoParcial(caminho_));
        if (ganchoAntesDeCriarParcial)
            ganchoAntesDeCriarParcial(parcial_);
        descritor_ = ::open(parcial_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descritor_ >= 0)
            break;
        if (errno != EEXIST || tentativa == 2)
            throw platform::EInOutError(mensagemFalhaCriar(caminho_, errno));
    }
    existeParcial_ = true;
    platform::setFileBeingWritten(parcial_);
    struct stat criado {};
    if (::fstat(descritor_, &criado) != 0)
        falhar(QStringLiteral("Cannot create file"), errno);
    dispositivo_ = criado.st_dev;
    inode_ = criado.st_ino;
}

ArquivoSaida::~ArquivoSaida()
{
    descartar();
}

void ArquivoSaida::descartar() noexcept
{
    if (descritor_ >= 0)
        ::close(descritor_);
    descritor_ = -1;
    const platform::EndStateLock trava = platform::holdEndState();
    if (existeParcial_)
        ::unlink(parcial_.constData());
    platform::clearFileBeingWritten(); // also when the temporary name was taken from it
    existeParcial_ = false;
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
    const platform::EndStateLock trava = platform::holdEndState();
    if (::rename(parcial_.constData(), final_.constData()) != 0)
        falhar(QStringLiteral("Cannot rename the finished file to"), errno);
    existeParcial_ = false;
    platform::clearFileBeingWritten();
    if (renomeado)
        renomeado();
}

void ArquivoSaida::apagar(const std::function<void()>& apagado)
{
    const platform::EndStateLock trava = platform::holdEndState();
    descartar();
    if (apagado)
        apagado();
}

} // namespace geracao
