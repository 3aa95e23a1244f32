/*
 * Puts SIGTERM, SIGINT and SIGHUP back to their default action, unblocked, in three settings: in
 * the calling process, in a QProcess child between fork and exec, and through posix_spawn
 * attributes.
 */
#include "support/SinaisPadrao.h"

#include <QProcess>
#include <csignal>

namespace testing_support {

namespace {

constexpr int kSinaisDeFim[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t conjuntoDeFim()
{
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (const int sinal : kSinaisDeFim)
        sigaddset(&conjunto, sinal);
    return conjunto;
}

} // namespace

// It calls only signal and pthread_sigmask, so it can run in a forked child before exec.
void sinaisDeFimPadrao() noexcept
{
    for (const int sinal : kSinaisDeFim)
        ::signal(sinal, SIG_DFL);
    const sigset_t conjunto = conjuntoDeFim();
    ::pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
}

void iniciarComSinaisDeFimPadrao(QProcess& processo)
{
    processo.setChildProcessModifier([] { sinaisDeFimPadrao(); });
}

void sinaisDeFimPadraoAoCriar(posix_spawnattr_t& atributos)
{
    const sigset_t conjunto = conjuntoDeFim();
    sigset_t nenhum;
    sigemptyset(&nenhum);
    ::posix_spawnattr_setsigdefault(&atributos, &conjunto);
    ::posix_spawnattr_setsigmask(&atributos, &nenhum);
    ::posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

} // namespace testing_support
