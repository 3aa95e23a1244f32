#include "app/TavroPCASP.h"

#include "app/LinhaDeFimPorSinal.h"
#include "app/PackForm.h"
#include "app/ParametrosPrograma.h"
#include "app/UImg.h"
#include "app/UPrincipalTavro.h"
#include "geracao/GeracaoArquivos.h"
#include "hostdb/uDataModulo.h"
#include "platform/rtl/EndSignal.h"
#include "platform/rtl/EndSignalWatcher.h"
#include "platform/rtl/ForcedEnd.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/StandardStreams.h"
#include "platform/ui/Application.h"
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStringList>
#include <cstdlib>

namespace {
const char* const kModoOculto = "plomaz";

// Called with the end state's lock held whenever the state is known: the run's state is read then
// only.
QString linhaDeFim(const platform::EndFacts& fatos)
{
    return linhaDeFimPorSinal(fatos, fatos.stateKnown ? geracao::geracaoInterrompidaPorSinal()
                                                      : geracao::GeracaoInterrompida{});
}
} // namespace

void ProgramaTavro::Liberar::operator()(TDMImg* imagens) const
{
    if (DMImg == imagens)
        DMImg = nullptr;
    delete imagens;
}

void ProgramaTavro::Liberar::operator()(TfrmPrincipalTavro* janela) const
{
    delete janela; // its destructor clears frmPrincipalTavro
}

ProgramaTavro::ModuloDados::~ModuloDados()
{
    if (criado)
        LiberarDataModulo();
}

ProgramaTavro::ProgramaTavro(int argc, char** argv) : argc_(argc)
{
    // Taken before the application exists: it removes the arguments it knows as its own options
    // ("-style", "-reverse", ...), and the program's arguments are all the command line holds.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));

    if (!platform::Application::instance())
        aplicacao_ = std::make_unique<platform::Application>(argc_, argv);
    platform::Application* aplicacao = platform::Application::instance();
    platform::ui::loadQtTranslations();
    aplicacao->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
    // The program ends when its main window closes, not when the last of its windows does (the
    // package-information window closes before the main window is ever shown).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    platform::loadFormatSettingsFromSystem();

    DefinirParametrosPrograma(argumentos);

    imagens_.reset(new TDMImg);
    DMImg = imagens_.get();

    moduloDados_.criado = true;
    CriarDataModulo();

    janelaPrincipal_.reset(new TfrmPrincipalTavro);
    frmPrincipalTavro = janelaPrincipal_.get();

    if (ParamStr(2) == QLatin1String(kModoOculto))
        MostrarJanelaInformacaoPacotes();
}

ProgramaTavro::~ProgramaTavro() = default;

void ProgramaTavro::mostrarJanelaPrincipal()
{
    janelaPrincipal_->mostrarMaximizada();
}

int ProgramaTavro::executarLacoMensagens()
{
    // The loop looks at the end request between messages only, so a handler that is running (a
    // generation run, say) always finishes first, boxes included.
    platform::Application* aplicacao = platform::Application::instance();
    while (!aplicacao->terminated())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return 0;
}

void MostrarJanelaInformacaoPacotes()
{
    MostrarInformacaoPacotes();
}

int TavroPCASP(int argc, char** argv)
{
    // Before anything opens a descriptor, which would take the number of a closed standard stream.
    platform::openClosedStandardStreams();
    // Before anything loads the database engine, which brings handlers of its own; the data
    // module puts these back after connecting.
    platform::installEndSignalHandlers();
    platform::setEndNotice(linhaDeFim);
    // A start-up that ends at once (no database) ends with the signal's status when a signal
    // closed its box.
    platform::setProgramEndHandler([](int codigo) {
        if (platform::endRequested())
            std::_Exit(platform::endStatus(codigo));
    });
    int codigo = 0;
    {
        ProgramaTavro programa(argc, argv);
        if (!platform::endRequested()) {
            programa.mostrarJanelaPrincipal();
            codigo = programa.executarLacoMensagens();
        }
    } // the windows and the data module go, and with them the database connection
    // Decided once the teardown is over: a signal that comes during it still ends the program with
    // its status and its line.
    return platform::endStatus(codigo);
}
