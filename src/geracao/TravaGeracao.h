#pragma once

#include <QByteArray>
#include <QString>

namespace geracao {

// The hold one run keeps on the seven names of its entity in its output folder, so that a second
// run of that entity into that folder (another window, another workstation on a shared folder)
// cannot delete or rename the first one's files. It is a lock on a hidden file in the folder
// (nomeArquivoTrava), taken without waiting; the system drops it when the process ends in any
// way, so a lock file that a killed run left behind holds nothing. Runs of other entities use
// other lock files and go on as before.
// While it lives; the lock file is removed when it ends.
class TravaGeracao {
public:
    // Takes the lock for `empresa` (the entity box's text) in `pasta` (the run's folder as a suite
    // path, separator at the end or empty), or finds another run holding it: obtida() tells which.
    // EInOutError naming the real cause when the folder cannot hold the lock file, what lies at its
    // name when that is not a regular file with one name, or the account that keeps this one out of
    // the lock file; nothing at the name is changed then. EInOutError too when the name changes
    // under every one of a bounded number of attempts.
    TravaGeracao(const QString& pasta, const QString& empresa);
    ~TravaGeracao();
    TravaGeracao(const TravaGeracao&) = delete;
    TravaGeracao& operator=(const TravaGeracao&) = delete;

    bool obtida() const { return descritor_ >= 0; }

private:
    QByteArray caminho_; // host path of the lock file
    int descritor_ = -1;
};

// The lock file's name for an entity box's text.
QString nomeArquivoTrava(const QString& empresa);

} // namespace geracao
