/*
 * Walks the loaded modules and puts the first whose path contains "/libasan.so" before the given
 * library, joined by a colon.
 */
#include "support/PreCarga.h"

#include <link.h>

namespace testing_support {

QByteArray bibliotecasPreCarregadas(const QByteArray& biblioteca)
{
    QByteArray preCarregadas = biblioteca;
    ::dl_iterate_phdr(
        [](dl_phdr_info* modulo, size_t, void* lista) {
            const QByteArray nome(modulo->dlpi_name);
            if (!nome.contains("/libasan.so"))
                return 0;
            auto* bibliotecas = static_cast<QByteArray*>(lista);
            *bibliotecas = nome + ':' + *bibliotecas;
            // Returning 1 stops the walk after that first match.
            return 1;
        },
        &preCarregadas);
    return preCarregadas;
}

} // namespace testing_support
