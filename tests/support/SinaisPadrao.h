#pragma once

#include <spawn.h>

class QProcess;

namespace testing_support {

// SIGTERM, SIGINT and SIGHUP as a process started on its own has them: default action, not
// blocked. A shell starts a background job with SIGINT ignored and nohup starts it with SIGHUP
// ignored, and what a process ignores or blocks the processes it starts inherit: a test that relies
// on these signals sets them so, in itself and in every process it starts.

// In this process (and, being async-signal-safe, in a child between fork and exec).
void sinaisDeFimPadrao() noexcept;
// In the process that `processo` starts.
void iniciarComSinaisDeFimPadrao(QProcess& processo);
// In the process that posix_spawn starts with these attributes (initialised by the caller).
void sinaisDeFimPadraoAoCriar(posix_spawnattr_t& atributos);

} // namespace testing_support
