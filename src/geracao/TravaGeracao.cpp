#include "geracao/TravaGeracao.h"

#include "geracao/FalhaArquivo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileLock.h"
#include "platform/rtl/ForcedEnd.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/NewFileWithMode.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace geracao {

// A seam for tests, declared in their own header (support/GanchoTravaGeracao.h): called with the
// lock file's host path once an attempt holds the lock, before the name is checked.
void (*ganchoDepoisDeTravar)(const QByteArray& trava) = nullptr;

namespace {

// The name changed between two looks at it (a rival run removed its lock file, someone put
// something else there): look again.
constexpr int kNomeMudou = -1;

// Each attempt that finds the name changed follows a rival run that removed its file in that very
// instant; far fewer follow one another even among many runs. More than this is a file system that
// never settles, or a program that keeps removing the file, and waiting on it would freeze the
// window.
constexpr int kTentativas = 100;

QString mensagemNomeSemParar(const QString& caminho)
{
    return QStringLiteral("Não foi possível reservar os arquivos da geração em \"%1\": o arquivo de reserva "
                          "foi apagado ou trocado a cada uma das %2 tentativas de usá-lo. Feche o programa "
                          "que apaga ou cria arquivos nessa pasta, ou escolha outra pasta, e gere os "
                          "arquivos novamente.")
        .arg(caminho)
        .arg(kTentativas);
}

// The account's login name, or its number when the system has no name for it.
QString nomeDaConta(uid_t conta)
{
    std::vector<char> memoria(16384);
    struct passwd registro {};
    struct passwd* achado = nullptr;
    if (::getpwuid_r(conta, &registro, memoria.data(), memoria.size(), &achado) == 0 && achado)
        return QString::fromLocal8Bit(achado->pw_name);
    return QString::number(conta);
}

// The folder is not the cause here: the lock file is there, and its mode keeps this account out.
QString mensagemTravaSemAcesso(const QString& caminho, const QString& empresa, uid_t dono, int erro)
{
    const QString arquivo =
        empresa.isEmpty()
            ? QStringLiteral("O arquivo de reserva dos arquivos consolidados, \"%1\",").arg(caminho)
            : QStringLiteral("O arquivo de reserva da entidade \"%1\", \"%2\",").arg(empresa, caminho);
    if (dono != ::geteuid())
        return arquivo + QStringLiteral(" existe e pertence a outra conta (\"%1\"), e esta conta não pode "
                                        "abri-lo (%2). Peça a essa conta ou ao administrador que apague "
                                        "esse arquivo, ou escolha outra pasta.")
                             .arg(nomeDaConta(dono), motivoSistema(erro));
    return arquivo + QStringLiteral(" existe, mas esta conta não pode abri-lo para gravação (%1). Permita "
                                    "a gravação nesse arquivo ou apague-o, e gere os arquivos novamente.")
                         .arg(motivoSistema(erro));
}

// A lock file already at the name is opened as it is, never changed: the name may be a link
// someone planted to a file elsewhere, or something that is not a file at all. O_PATH opens
// nothing (no FIFO waits, no device wakes) and tells what the name is; the open for the lock then
// has to reach that same file.
int abrirExistente(const QString& caminho, const QByteArray& nome, const QString& empresa, int erroAoCriar)
{
    const int visto = ::open(nome.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (visto < 0) {
        const int erro = errno;
        if (erro == ENOENT && erroAoCriar == EEXIST)
            return kNomeMudou;
        throw platform::EInOutError(mensagemFalhaCriar(caminho, erro == ENOENT ? erroAoCriar : erro));
    }
    struct stat antes {};
    const bool lido = ::fstat(visto, &antes) == 0;
    const int erroAoLer = errno;
    ::close(visto);
    if (!lido)
        throw platform::EInOutError(mensagemFalhaCriar(caminho, erroAoLer));
    // Removed between the open and the look: a name with no file is no name at all.
    if (S_ISREG(antes.st_mode) && antes.st_nlink == 0)
        return kNomeMudou;
    const QString ocupado = mensagemNomeOcupado(caminho, antes.st_mode, antes.st_nlink);
    if (!ocupado.isEmpty())
        throw platform::EInOutError(ocupado);

    const int descritor = ::open(nome.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descritor < 0) {
        const int erro = errno;
        if (erro == ENOENT || erro == ELOOP || erro == EISDIR || erro == ENXIO)
            return kNomeMudou;
        if (erro == EACCES)
            throw platform::EInOutError(mensagemTravaSemAcesso(caminho, empresa, antes.st_uid, erro));
        throw platform::EInOutError(mensagemFalhaCriar(caminho, erro));
    }
    struct stat aberto {};
    if (::fstat(descritor, &aberto) != 0 || !platform::sameFile(antes, aberto)) {
        ::close(descritor);
        return kNomeMudou;
    }
    return descritor;
}

// Only a file this run creates is made writable by every account: left behind by a killed run, a
// file only its owner could open for writing would stop every later run of the entity. It shows at
// its name already so: another account's run that found it there still closed would take a live
// lock for a leftover of this account, and tell its user to delete it.
int abrirArquivoTrava(const QString& caminho, const QByteArray& nome, const QString& empresa)
{
    const int criado = platform::createNewFileWithMode(nome, 0666);
    if (criado >= 0)
        return criado;
    const int erro = errno;
    // A folder this account cannot write may still hold a lock file it can open.
    if (erro != EEXIST && erro != EACCES && erro != EROFS)
        throw platform::EInOutError(mensagemFalhaCriar(caminho, erro));
    return abrirExistente(caminho, nome, empresa, erro);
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
    for (int tentativa = 1;; ++tentativa) {
        if (tentativa > kTentativas)
            throw platform::EInOutError(mensagemNomeSemParar(caminho));
        const int descritor = abrirArquivoTrava(caminho, caminho_, empresa);
        if (descritor == kNomeMudou)
            continue;
        if (const int erro = platform::lockWholeFile(descritor, F_WRLCK, false); erro != 0) {
            ::close(descritor);
            if (erro == EAGAIN || erro == EACCES)
                return;
            throw platform::EInOutError(QStringLiteral("Não foi possível reservar os arquivos da geração em "
                                                       "\"%1\" (%2).")
                                            .arg(caminho, motivoSistema(erro)));
        }
        if (ganchoDepoisDeTravar)
            ganchoDepoisDeTravar(caminho_);
        // The run that held the lock may have removed its file between this open and the lock:
        // the lock is then on a file nobody else will find, and the name needs a new one.
        if (platform::stillNamed(descritor, caminho_)) {
            descritor_ = descritor;
            // An end that does not unwind the run (a forced end, the display lost) removes it too.
            platform::changeEndState(
                [this](platform::EndStateChange& fim) { fim.addLockFile(caminho_, descritor_); });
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
    platform::changeEndState(
        [this](platform::EndStateChange& fim) { fim.deleteLockFile(caminho_, descritor_); });
    ::close(descritor_);
}

} // namespace geracao
