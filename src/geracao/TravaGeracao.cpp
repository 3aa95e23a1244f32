#include "geracao/TravaGeracao.h"

#include "geracao/FalhaArquivo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace geracao {

namespace {

// An open-file-description lock belongs to this open of the file, not to the process: a second
// open in the same process is refused like another process, and closing releases it.
bool travar(int descritor, int& erro)
{
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    if (::fcntl(descritor, F_OFD_SETLK, &trava) == 0)
        return true;
    erro = errno;
    return false;
}

bool mesmoArquivo(int descritor, const QByteArray& caminho)
{
    struct stat aberto {};
    struct stat nomeado {};
    return ::fstat(descritor, &aberto) == 0 && ::lstat(caminho.constData(), &nomeado) == 0 &&
           aberto.st_dev == nomeado.st_dev && aberto.st_ino == nomeado.st_ino;
}

} // namespace

QString nomeArquivoTrava(const QString& empresa)
{
    return QStringLiteral(".ARQ_") + empresa + QStringLiteral(".trava");
}

TravaGeracao::TravaGeracao(const QString& pasta, const QString& empresa)
{
    const QString caminho = pasta + nomeArquivoTrava(empresa);
    caminho_ = QFile::encodeName(platform::toHostPath(caminho));
    for (;;) {
        const int descritor = ::open(caminho_.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descritor < 0)
            throw platform::EInOutError(mensagemFalhaCriar(caminho, errno));
        // Left behind by a killed run of another account, a file only its owner could open for
        // writing would stop every later run of the entity.
        ::fchmod(descritor, 0666);
        int erro = 0;
        if (!travar(descritor, erro)) {
            ::close(descritor);
            if (erro == EAGAIN || erro == EACCES)
                return;
            throw platform::EInOutError(QStringLiteral("Não foi possível reservar os arquivos da geração em "
                                                       "\"%1\" (%2).")
                                            .arg(caminho, motivoSistema(erro)));
        }
        // The run that held the lock may have removed its file between this open and the lock:
        // the lock is then on a file nobody else will find, and the name needs a new one.
        if (mesmoArquivo(descritor, caminho_)) {
            descritor_ = descritor;
            return;
        }
        ::close(descritor);
    }
}

// Removed before it is released: a run that opens the name after the removal makes a new file,
// and one that opened it before finds, once it holds the lock, that the name is no longer it.
TravaGeracao::~TravaGeracao()
{
    if (descritor_ < 0)
        return;
    ::unlink(caminho_.constData());
    ::close(descritor_);
}

} // namespace geracao
