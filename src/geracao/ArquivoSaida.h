#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace geracao {

// The temporary name a file of the run is written under until it is finished.
QString caminhoParcial(const QString& caminho);

// Deletes the file at `caminho` (a suite path) when one lies there; a link is deleted, never
// followed. EInOutError naming the real cause when it cannot be deleted (FalhaArquivo.h): new
// records must never follow or sit beside old content.
void apagarArquivoAnterior(const QString& caminho);

// One output file of the run: fixed-width records in Windows-1252, each ended by CR LF.
// The records go to a temporary file beside the final one (caminhoParcial), which concluir()
// renames to the final name once the last record is on disk: a file under its final name is
// always a finished one. A file that is not concluded (an exception, a stop) leaves nothing:
// the destructor deletes the temporary file, and so does a forced end or exit() while it exists.
// Records collect in memory and go to disk in large blocks; flush() writes what is held, and the
// system is asked to start writing them out every few megabytes, so that the sync before the
// rename finds little left to do.
// Neither name is ever followed when it is a link: the temporary file is created new
// (O_EXCL|O_NOFOLLOW), and the rename happens only while the temporary name is still the file
// this object created and nothing but a plain file lies under the final name.
class ArquivoSaida {
public:
    // Deletes the file an earlier run left under the final name and a stale temporary file, then
    // creates the temporary file empty. EInOutError naming the real cause when either cannot be
    // deleted or the new one cannot be created. `criado` runs right after the creation, with the
    // end state's lock still held (platform/rtl/ForcedEnd.h), for what must change with it.
    explicit ArquivoSaida(const QString& caminho, const std::function<void()>& criado = {});
    ~ArquivoSaida();
    ArquivoSaida(const ArquivoSaida&) = delete;
    ArquivoSaida& operator=(const ArquivoSaida&) = delete;

    const QString& caminho() const { return caminho_; }

    // A field's text, converted to Windows-1252 (a character it lacks becomes "?").
    void campo(const QString& texto);
    // A field of a fixed width: the text cut or blank-padded to `largura` code units, exactly as
    // ESPACOS_DIREITA(largura, texto) would give it, without building that text first.
    void campo(int largura, const QString& texto);
    // A field that is already Windows-1252 bytes.
    void campo(const char* bytes, qsizetype tamanho);
    void fimRegistro();

    // Writes what is held to the temporary file. EInOutError with the system's reason.
    void flush();
    // Flushes, waits until the data is on the disk, closes and gives the file its final name.
    // EInOutError with the system's reason; the temporary file is then deleted. The folder's
    // record of the new name is the caller's to sync (sincronizarPasta), once for all its files.
    // `renomeado` runs right after the rename, as the constructor's `criado` does.
    void concluir(const std::function<void()>& renomeado = {});
    // The empty-result rule: the file is dropped and nothing stays under either name. `apagado`
    // runs as concluir's does.
    void apagar(const std::function<void()>& apagado = {});

private:
    void gravarSeCheio()
    {
        if (buffer_.size() >= kLimite)
            flush();
    }
    [[noreturn]] void falhar(const QString& acao, int erro);
    [[noreturn]] void falharComMensagem(const QString& mensagem);
    void criarParcial(const std::function<void()>& criado);
    void iniciarGravacaoNoDisco();
    void conferirNomes();
    void descartar(const std::function<void()>& apagado = {}) noexcept;

    static constexpr qsizetype kLimite = 1 << 20;
    static constexpr off_t kGravacaoNoDisco = 8 << 20;
    QString caminho_;  // as the run names it, for messages
    QByteArray final_; // host paths, encoded for the system calls
    QByteArray parcial_;
    int descritor_ = -1; // the open temporary file, -1 once closed
    bool existeParcial_ = false;
    dev_t dispositivo_ = 0; // which file the temporary name held when it was created
    ino_t inode_ = 0;
    off_t gravados_ = 0;     // bytes written to the temporary file
    off_t naoIniciados_ = 0; // where the bytes the system was not yet asked to write out begin
    QByteArray buffer_;
};

} // namespace geracao
