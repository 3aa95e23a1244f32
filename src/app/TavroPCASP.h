#pragma once

#include <memory>

namespace platform {
class Application;
}
class TDMImg;
class TfrmPrincipalTavro;

// The program from its entry to its end, in steps a test can take one at a time:
// - construction initialises the application (or takes the one already running), titles it,
//   reads the format settings, records the arguments, creates DMImg, the data module dm and the
//   main window, and shows the package-information window in hidden mode; when the data module's
//   connection set-up fails the program ends inside this step, after its box;
// - mostrarJanelaPrincipal() is the message loop's first act: the main window shown maximised,
//   which runs its show step;
// - executarLacoMensagens() dispatches messages until the end of the program is requested; a
//   request made inside a handler takes effect once that handler has returned;
// - destruction frees the main window, the data module and DMImg.
class ProgramaTavro {
public:
    ProgramaTavro(int argc, char** argv);
    ~ProgramaTavro();
    ProgramaTavro(const ProgramaTavro&) = delete;
    ProgramaTavro& operator=(const ProgramaTavro&) = delete;

    void mostrarJanelaPrincipal();
    int executarLacoMensagens();

private:
    struct Liberar {
        void operator()(TDMImg* imagens) const;
        void operator()(TfrmPrincipalTavro* janela) const;
    };
    struct ModuloDados {
        bool criado = false;
        ~ModuloDados();
    };

    int argc_;
    std::unique_ptr<platform::Application> aplicacao_; // only when no application was running
    std::unique_ptr<TDMImg, Liberar> imagens_;
    ModuloDados moduloDados_;
    std::unique_ptr<TfrmPrincipalTavro, Liberar> janelaPrincipal_;
};

// Hidden mode (argument 2 "plomaz"): the package-information window, shown modally before the
// main window appears.
void MostrarJanelaInformacaoPacotes();

// The whole program; returns the process's exit code.
int TavroPCASP(int argc, char** argv);
