/*
 * Builds the one line reported when an end signal stops the program: the signal's name, then as
 * much as is known of the run, the files it kept and what became of the incomplete one.
 */
#include "app/LinhaDeFimPorSinal.h"

#include "platform/rtl/EndSignalWatcher.h"

#include <QFile>
#include <QFileInfo>

QString linhaDeFimPorSinal(const platform::EndFacts& fatos, const geracao::GeracaoInterrompida& geracao)
{
    QString linha =
        QStringLiteral("TavroPCASP: encerrado pelo sinal ") + platform::endSignalName(fatos.signal);
    // Without the run's state (a forced end while a file operation never returned) only what is sure.
    if (!fatos.stateKnown)
        return linha + QStringLiteral("; uma operação de arquivo não respondeu, confira a pasta de saída.");
    if (!geracao.houve)
        return linha + QStringLiteral("; nenhuma geração em andamento, nenhum arquivo alterado.");
    linha +=
        QStringLiteral(" durante a geração; arquivos mantidos em \"%1\": %2")
            .arg(geracao.pasta, geracao.concluidos.isEmpty() ? QStringLiteral("nenhum")
                                                             : geracao.concluidos.join(QStringLiteral(", ")));
    // An incomplete file left on disk is reported instead of a deleted one, and by its file name
    // only, decoded from the local encoding.
    if (!fatos.fileLeft.isEmpty())
        linha += QStringLiteral("; deixado o incompleto %1, que não pôde ser apagado")
                     .arg(QFileInfo(QFile::decodeName(fatos.fileLeft)).fileName());
    else if (!geracao.descartado.isEmpty())
        linha += QStringLiteral("; apagado o incompleto %1").arg(geracao.descartado);
    return linha + QLatin1Char('.');
}
