#include "geracao/ArquivoSaida.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ForcedEnd.h"
#include "platform/rtl/HostPath.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace geracao {

namespace {

QByteArray nomeLocal(const QString& caminho)
{
    return QFile::encodeName(platform::toHostPath(caminho));
}

QString motivo(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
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
    throw platform::EInOutError(
        QStringLiteral("Não foi possível apagar o arquivo \"%1\" de uma geração anterior (%2). "
                       "Feche o programa que o está usando e gere os arquivos novamente.")
            .arg(caminho, motivo(errno)));
}

ArquivoSaida::ArquivoSaida(const QString& caminho)
    : caminho_(caminho), final_(nomeLocal(caminho)), parcial_(nomeLocal(caminhoParcial(caminho)))
{
    apagarArquivoAnterior(caminho);
    apagarArquivoAnterior(caminhoParcial(caminho));
    const platform::EndStateLock trava = platform::holdEndState();
    descritor_ = ::open(parcial_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descritor_ < 0)
        throw platform::EInOutError(
            QStringLiteral("Cannot create file \"%1\": %2").arg(caminho_, motivo(errno)));
    existeParcial_ = true;
    platform::setFileBeingWritten(parcial_);
    buffer_.reserve(kLimite + 4096);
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
    if (existeParcial_) {
        const platform::EndStateLock trava = platform::holdEndState();
        ::unlink(parcial_.constData());
        platform::clearFileBeingWritten();
    }
    existeParcial_ = false;
    buffer_.clear();
}

void ArquivoSaida::falhar(const QString& acao, int erro)
{
    descartar();
    throw platform::EInOutError(QStringLiteral("%1 \"%2\": %3").arg(acao, caminho_, motivo(erro)));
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
    // A full disk first takes part of a block and refuses the rest: the loop goes on until the
    // system says why.
    const char* dados = buffer_.constData();
    qsizetype restante = buffer_.size();
    while (restante > 0) {
        const ssize_t gravados = ::write(descritor_, dados, std::size_t(restante));
        if (gravados < 0) {
            if (errno == EINTR)
                continue;
            falhar(QStringLiteral("Cannot write file"), errno);
        }
        dados += gravados;
        restante -= gravados;
    }
    buffer_.resize(0); // keeps the block for the next records
}

void ArquivoSaida::concluir(const std::function<void()>& renomeado)
{
    if (descritor_ < 0)
        return;
    flush();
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
