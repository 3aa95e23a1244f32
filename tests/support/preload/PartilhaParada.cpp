// Loaded with LD_PRELOAD into the program, a stand-in for a network share that stops answering:
// from the first sync of one of its files on, every sync or deletion of those files never returns,
// as on a hard-mounted share whose server has gone. The environment says which files and calls:
//   PARTILHA_PARADA_SUFIXO   the files: those whose names end with it (nothing stops without it);
//   PARTILHA_PARADA_CHAMADAS "sync", "unlink" or both: the calls that stop ("unlink" alone stops
//                            every deletion of an existing file from the start);
//   PARTILHA_PARADA_AVISO    a file that gets "<call> <path>" as a line when a call stops, for the
//                            test to know the share has stopped.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> parada{false};

const char* ambiente(const char* nome)
{
    const char* valor = std::getenv(nome);
    return valor && *valor ? valor : nullptr;
}

bool paraNa(const char* chamada)
{
    const char* chamadas = ambiente("PARTILHA_PARADA_CHAMADAS");
    return !chamadas || std::strstr(chamadas, chamada);
}

bool daPartilha(const std::string& caminho)
{
    const char* sufixo = ambiente("PARTILHA_PARADA_SUFIXO");
    if (!sufixo)
        return false;
    const std::size_t tamanho = std::strlen(sufixo);
    return caminho.size() >= tamanho && caminho.compare(caminho.size() - tamanho, tamanho, sufixo) == 0;
}

std::string caminhoDoDescritor(int descritor)
{
    char caminho[4096];
    const std::string ligacao = "/proc/self/fd/" + std::to_string(descritor);
    const ssize_t tamanho = ::readlink(ligacao.c_str(), caminho, sizeof caminho);
    return tamanho > 0 ? std::string(caminho, std::size_t(tamanho)) : std::string();
}

[[noreturn]] void pararPara(const char* chamada, const std::string& caminho)
{
    if (const char* aviso = ambiente("PARTILHA_PARADA_AVISO")) {
        const int descritor = ::open(aviso, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::string linha = std::string(chamada) + ' ' + caminho + '\n';
        if (descritor >= 0) {
            [[maybe_unused]] const ssize_t escrito = ::write(descritor, linha.data(), linha.size());
            ::close(descritor);
        }
    }
    for (;;)
        ::pause();
}

template <typename Funcao> Funcao original(const char* nome)
{
    return reinterpret_cast<Funcao>(::dlsym(RTLD_NEXT, nome));
}

void sincronizando(const char* chamada, int descritor)
{
    if (!paraNa("sync"))
        return;
    const std::string caminho = caminhoDoDescritor(descritor);
    if (!daPartilha(caminho))
        return;
    parada = true;
    pararPara(chamada, caminho);
}

// A deletion stops once the share has, and only for a file that is there: the program's look for
// a stale file before it creates one still finds none.
void apagando(const char* chamada, int pasta, const char* caminho)
{
    struct stat existente {};
    if (!paraNa("unlink") || !daPartilha(caminho) ||
        ::fstatat(pasta, caminho, &existente, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (parada || !paraNa("sync"))
        pararPara(chamada, caminho);
}

} // namespace

extern "C" {

int fsync(int descritor)
{
    sincronizando("fsync", descritor);
    static const auto real = original<int (*)(int)>("fsync");
    return real(descritor);
}

int fdatasync(int descritor)
{
    sincronizando("fdatasync", descritor);
    static const auto real = original<int (*)(int)>("fdatasync");
    return real(descritor);
}

int unlink(const char* caminho)
{
    apagando("unlink", AT_FDCWD, caminho);
    static const auto real = original<int (*)(const char*)>("unlink");
    return real(caminho);
}

int unlinkat(int pasta, const char* caminho, int opcoes)
{
    apagando("unlinkat", pasta, caminho);
    static const auto real = original<int (*)(int, const char*, int)>("unlinkat");
    return real(pasta, caminho, opcoes);
}

} // extern "C"
