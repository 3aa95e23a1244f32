#pragma once

#include "support/FirebirdServer.h"
#include "support/SuiteFixture.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// The small fiscal year of the fixtures; and the same year with March holding enough journal
// entries for its two journal files to take seconds, time for a signal or a click mid-run.
SuiteOptions anoPequeno();
SuiteOptions anoComMarcoLongo();

// An X display of its own (Xvfb) for tests that look at or click in the real program's windows.
class TelaVirtual {
public:
    TelaVirtual();
    ~TelaVirtual();
    TelaVirtual(const TelaVirtual&) = delete;
    TelaVirtual& operator=(const TelaVirtual&) = delete;

    // Whether Xvfb and xdotool are installed at all.
    static bool disponivel();
    bool pronta() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }

    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& argumentos) const;
    // Starts xdotool on this display and returns at once.
    void xdotoolSemEsperar(const QStringList& argumentos) const;
    // The display goes away, as when the X server dies or the remote session drops.
    void encerrar();

private:
    std::unique_ptr<QProcess> servidor_;
    QString display_;
};

// A test that looks at or clicks in the real program's windows, on a display of its own: skipped
// where Xvfb and xdotool are not installed.
class TesteComTela : public ::testing::Test {
protected:
    void SetUp() override;
    TelaVirtual tela_;
};

// A suite installation for the real program: the program beside JORB.INI, its TAVROPARAM.ini
// naming an output folder of its own and no entity, and the database; with `comServidor`, read
// through a Firebird server on 127.0.0.1 instead of the embedded engine. Several programs may run
// in it one after the other.
class InstalacaoPrograma {
public:
    explicit InstalacaoPrograma(const SuiteOptions& opcoes, bool comServidor = false);

    const QString& pastaSaida() const { return pastaSaida_; }
    QString programa() const;
    const SuiteFixture& suite() const { return suite_; }
    FirebirdServer* servidor() { return servidor_.get(); }
    QStringList arquivosNaPasta() const;

private:
    SuiteFixture suite_;
    std::unique_ptr<FirebirdServer> servidor_;
    QString pastaSaida_;
};

// The program as the suite's main module starts it, with the end signals at their defaults
// whatever the test was started with. On `tela` when given, offscreen otherwise. Its standard
// error goes to `arquivoErro` when given (a FIFO the test holds, say), and is read here otherwise.
// `antesDeExecutar`, when given, runs in the new process just before the program replaces it (to
// close or replace its standard streams, say): only async-signal-safe calls.
class ProgramaReal {
public:
    ProgramaReal(InstalacaoPrograma& instalacao, const QStringList& argumentos,
                 const TelaVirtual* tela = nullptr, const QString& arquivoErro = QString(),
                 std::function<void()> antesDeExecutar = {});
    ~ProgramaReal();
    ProgramaReal(const ProgramaReal&) = delete;
    ProgramaReal& operator=(const ProgramaReal&) = delete;

    // Whether the process still runs (its end is taken up here: no event loop runs in the tests).
    bool rodando() const;
    qint64 pid() const { return processo_.processId(); }

    // Waits until the program holds its database file open (embedded): its data module has connected.
    bool esperarBancoAberto();
    // Waits until the program, still running, has let its database file go (embedded): its data
    // module is gone, its teardown under way. False when it ended first.
    bool esperarBancoFechado();
    // Waits until a window of the program whose title matches `titulo` (a regular expression) is
    // shown on the display, and at least `larguraMinima` pixels wide; its X window id.
    QString esperarJanela(const QString& titulo, int larguraMinima = 0);
    // The main window, once it is shown.
    bool esperarJanelaPrincipal();
    const QString& janelaPrincipal() const { return janela_; }

    // Clicks at a point of the main window. The display hands the program its input in order and
    // the program takes each click or key before the next one, so a click needs no wait of its
    // own: the test waits for what the clicks lead to (a file, a window, the end).
    void clicar(int x, int y);
    // Clicks the header's "Sair" button, returning while the click is still on its way.
    void clicarSair();
    // The generation page, month 03 and "Gerar Arquivos", as a user picks them.
    void gerarMarco();
    // Waits until `nome` lies in the output folder.
    bool esperarArquivo(const QString& nome);

    void enviar(int sinal) const;
    // Waits at most `limiteMs` for the end; true at once when it has ended already.
    bool esperarFim(int limiteMs);
    bool terminouNormalmente() const { return processo_.exitStatus() == QProcess::NormalExit; }
    int codigoSaida() const { return processo_.exitCode(); }
    // The program's own lines on standard error, without the toolkit's notes.
    QStringList linhasErro();
    // For a failure's message: whether and how it ended, and all it wrote on standard error.
    QString relatorio();

private:
    bool bancoAberto() const;

    InstalacaoPrograma& instalacao_;
    const TelaVirtual* tela_;
    mutable QProcess processo_;
    QByteArray erro_; // standard error read so far
    QString janela_;
    int largura_ = 0;
    int altura_ = 0;
};

} // namespace testing_support
