/*
 * Times the two disk syncs with a scope timer that adds its own lifetime to one process-wide
 * atomic sum, which tempoSincronizando reads. sincronizarDados passes fdatasync's failure back as
 * an error number. sincronizarPasta turns the suite path into a host path, syncs it, and throws
 * EInOutError with the system's reason when that fails.
 */
#include "geracao/Sincronizacao.h"

#include "geracao/FalhaArquivo.h"
#include "platform/rtl/DurableFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace geracao {

namespace {

// A plain nanosecond count. It is atomic so that timers ending on different threads each add their
// whole duration.
std::atomic<std::chrono::nanoseconds::rep> somaSincronizando{0};

// Adds the time from its creation to its end to the sum.
class Cronometro {
public:
    Cronometro() : inicio_(std::chrono::steady_clock::now()) {}
    ~Cronometro()
    {
        somaSincronizando +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - inicio_)
                .count();
    }
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

private:
    std::chrono::steady_clock::time_point inicio_;
};

} // namespace

int sincronizarDados(int descritor)
{
    const Cronometro cronometro;
    return ::fdatasync(descritor) == 0 ? 0 : errno;
}

void sincronizarPasta(const QString& pasta)
{
    int erro = 0;
    {
        // The inner block ends the timing before the error text is built, so only the sync itself
        // is counted.
        const Cronometro cronometro;
        erro = platform::syncFolder(QFile::encodeName(platform::toHostPath(pasta)));
    }
    if (erro != 0)
        throw platform::EInOutError(QStringLiteral("Não foi possível gravar no disco a pasta \"%1\" (%2).")
                                        .arg(pasta, motivoSistema(erro)));
}

std::chrono::nanoseconds tempoSincronizando()
{
    return std::chrono::nanoseconds(somaSincronizando.load());
}

} // namespace geracao
