// A long problem report, measured along the path a user takes: the run reports the problems
// through the main window, "Visualizar Erros" opens the error report window with the report text,
// "Imprimir" opens the preview, the preview lays out every page and writes them to a PDF file with
// its progress dialog.
// Prints the time of each step, the longest stretch in which the event loop did not turn (the
// window could not repaint) and the peak memory.
//
//   tavro_report_bench [--linhas N] [--pdf FILE] [--captura PNG]
//
// N is the number of report lines the problems make (default 228,000: 38,000 problems of six lines
// each, as a chart of accounts with 20,000 untitled accounts gives in both chart files).
#include "MemoriaProcesso.h"
#include "app/UErros.h"
#include "app/UPrincipalTavro.h"
#include "geracao/StatusRelatorio.h"
#include "platform/report/PreviewWindow.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

struct Opcoes {
    int linhas = 228'000;
    QString pdf;
    QString captura; // a picture of the preview on page 1
};

Opcoes lerOpcoes(const QStringList& argumentos)
{
    Opcoes opcoes;
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        const QString valor = argumentos.value(i + 1);
        if (a == QLatin1String("--linhas"))
            opcoes.linhas = std::max(0, valor.toInt()), ++i;
        else if (a == QLatin1String("--pdf"))
            opcoes.pdf = valor, ++i;
        else if (a == QLatin1String("--captura"))
            opcoes.captura = valor, ++i;
        else
            throw std::runtime_error("usage: tavro_report_bench [--linhas N] [--pdf FILE] [--captura PNG]");
    }
    return opcoes;
}

double mb(qint64 kb)
{
    return double(kb) / 1024.0;
}

// The longest time between two turns of the event loop, watched by a timer that fires at every turn.
class VigiaDoLaco {
public:
    VigiaDoLaco()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { marcar(); });
    }
    void iniciar()
    {
        maior_ = 0;
        relogio_.start();
        timer_.start();
    }
    void marcar() { maior_ = std::max(maior_, relogio_.restart()); }
    qint64 maiorMs() const { return maior_; }

private:
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 maior_ = 0;
};

// The problems as the chart-of-accounts file reports an untitled account.
void relatarProblemas(geracao::StatusRelatorio& status, int problemas)
{
    const QString prefixo = QStringLiteral("PLANO_DIARIO_AUXILIAR == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. ");
    const QString solucao =
        QStringLiteral("INFORME NO MODULO \"DIÁRIO RAZÃO JORB\" MENU \"PLANO DE CONTAS\"");
    for (int i = 0; i < problemas; ++i) {
        status.ESCREVE_ERRO(prefixo +
                                QStringLiteral("1.1.%1.01.00.00.00.00").arg(i, 6, 10, QLatin1Char('0')) +
                                QStringLiteral(") (EMP. 00)"),
                            QStringLiteral("P"));
        status.ESCREVE_ERRO(solucao, QStringLiteral("S"));
    }
}

double segundos(const QElapsedTimer& relogio)
{
    return double(relogio.nsecsElapsed()) / 1e9;
}

int executar(const Opcoes& opcoes)
{
    platform::FormatSettings& formato = platform::formatSettings();
    formato.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    formato.decimalSeparator = QLatin1Char(',');
    QTemporaryDir pasta;
    const QString pdf = opcoes.pdf.isEmpty() ? pasta.filePath(QStringLiteral("Report.pdf")) : opcoes.pdf;
    const int problemas = opcoes.linhas / 6;

    TfrmPrincipalTavro principal;
    const qint64 base = memoriaKb("VmRSS");
    std::printf("tavro_report_bench: %d problems (%d report lines), start %.1f MB\n", problemas,
                problemas * 6 + 5, mb(base));

    QElapsedTimer relogio;
    relogio.start();
    geracao::StatusRelatorio status(principal);
    status.iniciar();
    status.escreverCabecalho();
    relatarProblemas(status, problemas);
    status.escreverFechamento();
    const double adicionar = segundos(relogio);
    const qint64 picoRun = memoriaKb("VmHWM");
    std::printf("  add the report lines (run)          %8.3f s   peak %.1f MB (+%.1f MB)\n", adicionar,
                mb(picoRun), mb(picoRun - base));

    double abrir = 0, pagina1 = 0, paginacao = 0, gravar = 0;
    qint64 laco1 = 0, lacoPaginacao = 0, lacoGravar = 0, lacoBuscar = 0;
    double buscarMuitos = 0, buscarUm = 0;
    qint64 picoAbrir = 0, pico1 = 0, picoPaginacao = 0, picoGravar = 0;
    int acertos = 0;
    int paginas = 0;
    QString ultimaLinha;
    VigiaDoLaco vigia;

    platform::report::setPreviewObserver([&](platform::report::PreviewWindow& previa) {
        const QImage tela = previa.grab().toImage(); // page 1 painted
        pagina1 = segundos(relogio);
        pico1 = memoriaKb("VmHWM");
        laco1 = vigia.maiorMs();
        if (!opcoes.captura.isEmpty())
            tela.save(opcoes.captura);

        // The preview lays the other pages out in steps while the event loop turns.
        relogio.start();
        vigia.iniciar();
        while (!previa.isLayoutComplete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        paginacao = segundos(relogio);
        picoPaginacao = memoriaKb("VmHWM");
        lacoPaginacao = vigia.maiorMs();
        const platform::report::ReportLayout& layout = previa.reportLayout();
        paginas = int(layout.pages.size());
        ultimaLinha = layout.memoLines.value(layout.memoLines.size() - 1);

        // A word on every problem's line, and the one line at the end.
        relogio.start();
        vigia.iniciar();
        acertos = previa.find(QStringLiteral("INVÁLIDA"));
        QCoreApplication::processEvents();
        buscarMuitos = segundos(relogio);
        lacoBuscar = vigia.maiorMs();
        relogio.start();
        previa.find(QStringLiteral("FORAM ENCONTRADOS"));
        buscarUm = segundos(relogio);

        relogio.start();
        vigia.iniciar();
        previa.writePdfWithProgress(pdf);
        gravar = segundos(relogio);
        picoGravar = memoriaKb("VmHWM");
        lacoGravar = vigia.maiorMs();
    });

    QTimer::singleShot(0, [&] {
        abrir = segundos(relogio);
        picoAbrir = memoriaKb("VmHWM");
        relogio.start();
        vigia.iniciar();
        FrmErros->BitBtn1Click();
        FrmErros->close();
    });
    principal.mexer = QStringLiteral("2015");
    relogio.start();
    MostrarFrmErros(
        principal.Memo1.toPlainText(), [] { return DadosCliente{}; }, principal.mexer);

    std::printf("  \"Visualizar Erros\" window open       %8.3f s   peak %.1f MB\n", abrir, mb(picoAbrir));
    std::printf("  \"Imprimir\" to page 1 on screen       %8.3f s   longest stall %lld ms   peak %.1f MB\n",
                pagina1, static_cast<long long>(laco1), mb(pico1));
    std::printf("  whole layout (%5d pages)           %8.3f s   longest stall %lld ms   peak %.1f MB\n",
                paginas, paginacao, static_cast<long long>(lacoPaginacao), mb(picoPaginacao));
    std::printf("  search, %6d matches                %8.3f s   longest stall %lld ms\n", acertos,
                buscarMuitos, static_cast<long long>(lacoBuscar));
    std::printf("  search, the last page's line        %8.3f s\n", buscarUm);
    std::printf("  PDF of every page                   %8.3f s   longest stall %lld ms   peak %.1f MB   file "
                "%.1f MB\n",
                gravar, static_cast<long long>(lacoGravar), mb(picoGravar),
                double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
    std::printf("  last line: %s\n", qPrintable(ultimaLinha));
    std::printf("  peak memory                         %8.1f MB\n", mb(memoriaKb("VmHWM")));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application aplicacao(argc, argv);
    try {
        return executar(lerOpcoes(aplicacao.arguments()));
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "tavro_report_bench: %s\n", erro.what());
        return 1;
    }
}
