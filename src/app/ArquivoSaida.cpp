/*
 * Writes one output file by collecting its bytes in an in-memory buffer and writing that buffer to
 * disk whenever it reaches kLimite. Every campo overload and fimRegistro appends to the buffer and
 * then calls gravarSeCheio, so writes happen only at record or field boundaries. fechar flushes
 * the rest and closes; apagar drops the buffer and removes the file; the destructor writes
 * whatever is still buffered if the file is open. Error messages name the path the caller gave,
 * not the host path.
 */
#include "app/ArquivoSaida.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"

#include <QFileInfo>
#include <algorithm>

namespace app {

ArquivoSaida::ArquivoSaida(const QString& caminho)
    : caminho_(caminho), arquivo_(platform::toHostPath(caminho))
{
    const QString local = arquivo_.fileName();
    // QFileInfo::exists follows links and reports false for a dangling symlink, so isSymLink is
    // also checked; remove then deletes the link itself.
    if (QFileInfo::exists(local) || QFileInfo(local).isSymLink()) {
        QFile antigo(local);
        if (!antigo.remove())
            throw platform::EInOutError(
                QStringLiteral("Não foi possível apagar o arquivo \"%1\" de uma geração anterior (%2). "
                               "Feche o programa que o está usando e gere os arquivos novamente.")
                    .arg(caminho, antigo.errorString()));
    }
    // QFile's own buffering is turned off because buffer_ already batches the records.
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw platform::EInOutError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(caminho, arquivo_.errorString()));
    // The buffer passes kLimite only after an append, so it can overshoot by the last field; the
    // extra 4096 bytes absorb a typical overshoot without reallocating.
    buffer_.reserve(kLimite + 4096);
}

ArquivoSaida::~ArquivoSaida()
{
    // The result is not checked and nothing is thrown here, because a destructor that throws
    // during stack unwinding would terminate the program.
    if (arquivo_.isOpen() && !buffer_.isEmpty())
        arquivo_.write(buffer_); // best effort: an exception is already on its way
}

void ArquivoSaida::campo(const QString& texto)
{
    platform::appendCp1252(buffer_, texto);
    gravarSeCheio();
}

void ArquivoSaida::campo(int largura, const QString& texto)
{
    // A zero or negative width writes nothing, which also keeps the padding count below from going
    // negative.
    if (largura <= 0)
        return;
    // For example, width 5 with "ABCDEFG" keeps "ABCDE" and adds no spaces, and with "AB" it keeps
    // "AB" and pads three spaces.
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
    if (buffer_.isEmpty() || !arquivo_.isOpen())
        return;
    const qint64 gravados = arquivo_.write(buffer_);
    if (gravados != buffer_.size())
        throw platform::EInOutError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(caminho_, arquivo_.errorString()));
    buffer_.resize(0); // keeps the block for the next records
}

void ArquivoSaida::fechar()
{
    if (!arquivo_.isOpen())
        return;
    flush();
    arquivo_.close();
    if (arquivo_.error() != QFileDevice::NoError)
        throw platform::EInOutError(
            QStringLiteral("Cannot close file \"%1\". %2").arg(caminho_, arquivo_.errorString()));
}

void ArquivoSaida::apagar()
{
    // The buffer is cleared first, so neither the destructor nor a later flush writes anything
    // after the file is removed.
    buffer_.clear();
    arquivo_.close();
    if (!arquivo_.remove())
        throw platform::EInOutError(
            QStringLiteral("Cannot delete file \"%1\". %2").arg(caminho_, arquivo_.errorString()));
}

} // namespace app
