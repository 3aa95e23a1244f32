#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace app {

// One output file of the run: fixed-width records in Windows-1252, each ended by CR LF.
// Records collect in memory and go to disk in large blocks; flush() puts everything written so far
// on disk, and so do close() and the destructor (which is what an exception leaves behind).
class ArquivoSaida {
public:
    // Deletes the file an earlier run left at `caminho` and creates it empty. EInOutError naming
    // the file when the old file cannot be deleted (new records must never follow old content) or
    // the new one cannot be created.
    explicit ArquivoSaida(const QString& caminho);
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

    void flush();
    // Flushes and closes; EInOutError when the file cannot be written.
    void fechar();
    // The empty-result rule: closes the file and deletes it.
    void apagar();

private:
    void gravarSeCheio()
    {
        if (buffer_.size() >= kLimite)
            flush();
    }

    static constexpr qsizetype kLimite = 1 << 20;
    QString caminho_;
    QFile arquivo_;
    QByteArray buffer_;
};

} // namespace app
