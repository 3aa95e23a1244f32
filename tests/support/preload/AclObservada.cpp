// Loaded with LD_PRELOAD into a writer, it tells what mode each file had at the moment its access
// control list was set, before the list takes effect: ACL_OBSERVADA_AVISO names a file that gets
// "<mode in octal> <path>" as a line for each such setting.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string caminhoDoDescritor(int descritor)
{
    char caminho[4096];
    const std::string ligacao = "/proc/self/fd/" + std::to_string(descritor);
    const ssize_t tamanho = ::readlink(ligacao.c_str(), caminho, sizeof caminho);
    return tamanho > 0 ? std::string(caminho, std::size_t(tamanho)) : std::string();
}

void avisar(int descritor)
{
    const char* aviso = std::getenv("ACL_OBSERVADA_AVISO");
    struct stat arquivo {};
    if (!aviso || !*aviso || ::fstat(descritor, &arquivo) != 0)
        return;
    char modo[16];
    std::snprintf(modo, sizeof modo, "%04o ", unsigned(arquivo.st_mode & 07777));
    const std::string linha = modo + caminhoDoDescritor(descritor) + '\n';
    const int saida = ::open(aviso, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (saida < 0)
        return;
    [[maybe_unused]] const ssize_t escrito = ::write(saida, linha.data(), linha.size());
    ::close(saida);
}

} // namespace

extern "C" int fsetxattr(int descritor, const char* nome, const void* valor, size_t tamanho, int opcoes)
{
    using Real = int (*)(int, const char*, const void*, size_t, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsetxattr"));
    if (std::strcmp(nome, "system.posix_acl_access") == 0)
        avisar(descritor);
    return real(descritor, nome, valor, tamanho, opcoes);
}
