// The generation run against a large fiscal year, measured in one process: the whole run for one
// month, consolidated, through the window without widgets, against the bare fetch of the same
// query texts through the same driver (open and walk every row). Prints rows per second, the
// ratio run/fetch, peak memory and the size of the fetched data.
//
//   tavro_bench [--db JORB2015.FDB] [--mes 1-12] [--saida FOLDER] [--rodadas N]
//
// The fetch and the run take turns N times (3 by default), so that a busy machine weighs on both
// alike; the best and the median of each are compared, for the whole run and file by file. The
// run opens its datasets on a worker thread as the program does; the fetch opens them in place, so
// the worker's cost counts against the run.
//
// The database is the synthetic year of bench/make_bench_year.sh (by default the one it builds in
// <build>/bench/dados/ARQ2015/).
#include "MemoriaProcesso.h"
#include "geracao/ArquivoCentroCusto.h"
#include "geracao/ArquivoLancamentos.h"
#include "geracao/ArquivoPlano.h"
#include "geracao/ArquivoSaldos.h"
#include "geracao/GeracaoArquivos.h"
#include "geracao/JanelaSemTela.h"
#include "geracao/Sincronizacao.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

struct Opcoes {
    QString banco;
    int mes = 3;
    int rodadas = 3;
    QString saida;
};

Opcoes lerOpcoes(const QStringList& argumentos)
{
    Opcoes opcoes;
    opcoes.banco =
        QDir::cleanPath(platform::executableFolder() + QStringLiteral("../bench/dados/ARQ2015/JORB2015.FDB"));
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        const QString valor = i + 1 < argumentos.size() ? argumentos[i + 1] : QString();
        if (a == QLatin1String("--db"))
            opcoes.banco = valor, ++i;
        else if (a == QLatin1String("--mes"))
            opcoes.mes = valor.toInt(), ++i;
        else if (a == QLatin1String("--saida"))
            opcoes.saida = valor, ++i;
        else if (a == QLatin1String("--rodadas"))
            opcoes.rodadas = std::max(1, valor.toInt()), ++i;
        else
            throw std::runtime_error(
                "usage: tavro_bench [--db JORB2015.FDB] [--mes 1-12] [--saida FOLDER] [--rodadas N]");
    }
    if (opcoes.mes < 1 || opcoes.mes > 12)
        throw std::runtime_error("--mes must be 1 to 12");
    return opcoes;
}

// Lowers the peak-memory mark to the present size, so each phase shows its own peak.
void zerarPico()
{
    QFile limpar(QStringLiteral("/proc/self/clear_refs"));
    if (limpar.open(QIODevice::WriteOnly))
        limpar.write("5");
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The suite installation the run needs: JORB.INI beside a stand-in executable folder that also
// holds the driver library. The run opens the database by its path; the year's folder of this
// installation is a temporary one of its own, so the choices the run saves in TAVROPARAM.ini never
// reach the file beside the database.
struct Instalacao {
    QTemporaryDir pasta;
    Instalacao()
    {
        const QString bin = pasta.path() + QStringLiteral("/bin/");
        QDir().mkpath(bin);
        QFile::link(platform::executableFolder() + QStringLiteral("libdbxfb.so"),
                    bin + QStringLiteral("libdbxfb.so"));
        const QString anos = pasta.path() + QStringLiteral("/dados");
        QDir().mkpath(anos + QStringLiteral("/ARQ2015"));
        QFile ini(bin + QStringLiteral("JORB.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[JORB]\r\nAno=2015\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%1/\r\n"
                                 "Diretorio_Servidor=%1/\r\nDLL=fbclient.dll\r\n")
                      .arg(anos)
                      .toUtf8());
        ini.close();
        platform::setExecutableFolderOverride(bin);
    }
    ~Instalacao() { platform::setExecutableFolderOverride(QString()); }
};

void configurarConexao(platform::db::SqlConnection& conexao, const QString& banco)
{
    conexao.connectionName = QStringLiteral("FBConnection");
    conexao.driverName = QStringLiteral("Firebird");
    conexao.getDriverFunc = QStringLiteral("getSQLDriverINTERBASE");
    conexao.libraryName = QStringLiteral("dbxfb.dll");
    conexao.vendorLib = QStringLiteral("fbclient.dll");
    conexao.params() = QStringList{
        QStringLiteral("DriverName=Firebird"),          QStringLiteral("Database=") + banco,
        QStringLiteral("User_Name=KVTJORB8"),           QStringLiteral("Password=wexu"),
        QStringLiteral("ServerCharSet=WIN1252"),        QStringLiteral("SQLDialect=3"),
        QStringLiteral("IsolationLevel=ReadCommitted"),
    };
}

struct Busca {
    double segundos = 0;
    std::vector<double> porConsulta;
    qint64 linhas = 0;
    std::size_t dados = 0;      // bytes of every query's rows, added up
    std::size_t maiorDados = 0; // bytes of the largest single query
};

// Every query text the run sends for one month, consolidated, in its order.
QStringList consultasDaGeracao(const geracao::JanelaSemTela& janela)
{
    const QString mm = janela.sDtIni.mid(4, 2);
    return {
        geracao::CONSULTA_CENTRO_CUSTO,
        geracao::CONSULTA_LANCAMENTOS(true, QString(), janela.sDtIni, janela.sDtFim),
        geracao::CONSULTA_LANCAMENTOS(false, QString(), janela.sDtIni, janela.sDtFim),
        geracao::CONSULTA_PLANO_NATUREZA,
        geracao::CONSULTA_SALDOS(mm, QString()),
        geracao::CONSULTA_PLANO_NATUREZA,
        geracao::CONSULTA_SALDOS(mm, QString()),
        geracao::CONSULTA_LISTA_CONTAS,
        geracao::CONSULTA_PLANO_GERAL,
        geracao::CONSULTA_LISTA_CONTAS,
        geracao::CONSULTA_PLANO_AUXILIAR,
    };
}

Busca buscar(platform::db::SqlConnection& conexao, const QStringList& consultas)
{
    Busca busca;
    QElapsedTimer relogio;
    relogio.start();
    for (const QString& consulta : consultas) {
        const qint64 inicio = relogio.nsecsElapsed();
        platform::db::ClientDataSet dados(&conexao);
        dados.commandText = consulta;
        dados.open();
        for (dados.first(); !dados.eof(); dados.next())
            ++busca.linhas;
        busca.dados += dados.dataSize();
        busca.maiorDados = std::max(busca.maiorDados, dados.dataSize());
        busca.porConsulta.push_back(double(relogio.nsecsElapsed() - inicio) / 1e9);
    }
    busca.segundos = double(relogio.nsecsElapsed()) / 1e9;
    return busca;
}

int executar(const Opcoes& opcoes)
{
    if (!QFileInfo::exists(opcoes.banco)) {
        std::fprintf(stderr, "tavro_bench: no database at %s; build it with bench/make_bench_year.sh\n",
                     qPrintable(opcoes.banco));
        return 1;
    }
    Instalacao instalacao;
    QTemporaryDir saidaTemporaria;
    const QString saida = opcoes.saida.isEmpty() ? saidaTemporaria.path() + QLatin1Char('/') : opcoes.saida;
    QDir().mkpath(saida);

    platform::FormatSettings& formato = platform::formatSettings();
    formato.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    formato.decimalSeparator = QLatin1Char(',');
    // The run's own boxes go to its window; a box from anywhere else would wait for nobody.
    platform::setMessageBoxObserver([](const platform::MessageBoxRecord&) { return int(platform::IDOK); });

    platform::db::SqlConnection conexao;
    configurarConexao(conexao, opcoes.banco);
    conexao.open(); // the engine is loaded before anything is measured

    platform::db::ClientDataSet balancete(&conexao);
    geracao::JanelaSemTela janela(conexao, balancete);
    janela.escolherMes(opcoes.mes - 1, QStringLiteral("2015"));
    janela.caminho = saida;
    const QStringList consultas = consultasDaGeracao(janela);

    std::printf("tavro_bench: %s, month %02d, consolidated\n", qPrintable(opcoes.banco), opcoes.mes);
    const qint64 base = memoriaKb("VmRSS");

    std::vector<Busca> buscas;
    std::vector<double> geracoes;
    qint64 picoBusca = 0;
    qint64 acimaBusca = 0;
    qint64 picoGeracao = 0;
    qint64 baseGeracao = 0;
    std::vector<double> inicioArquivo, fimArquivo;
    std::vector<std::vector<double>> arquivosPorRodada; // each round's file times
    for (int rodada = 0; rodada < opcoes.rodadas; ++rodada) {
        const auto medirBusca = [&] {
            zerarPico();
            const qint64 base = memoriaKb("VmRSS");
            buscas.push_back(buscar(conexao, consultas));
            const qint64 pico = memoriaKb("VmHWM");
            picoBusca = std::max(picoBusca, pico);
            acimaBusca = std::max(acimaBusca, pico - base);
        };
        const auto medirGeracao = [&] {
            zerarPico();
            const qint64 base = memoriaKb("VmRSS");
            QElapsedTimer relogio;
            // Each file's time, from its status row to the messages let through after it.
            inicioArquivo.clear();
            fimArquivo.clear();
            janela.aoProcessarMensagens = [&](geracao::JanelaSemTela& j) {
                const double agora = double(relogio.nsecsElapsed()) / 1e9;
                if (j.linhasStatus.last().imagem != 2)
                    fimArquivo.push_back(agora);
                else if (std::size_t(j.linhasStatus.size()) > inicioArquivo.size())
                    inicioArquivo.push_back(agora); // just added (balance files let messages through again)
            };
            relogio.start();
            geracao::GeraArquivos(janela);
            geracoes.push_back(double(relogio.nsecsElapsed()) / 1e9);
            const qint64 pico = memoriaKb("VmHWM");
            if (pico - base > picoGeracao - baseGeracao) {
                picoGeracao = pico;
                baseGeracao = base;
            }
            janela.cdsAux().close();
            janela.CDSAUX2().close();
            balancete.close();
            std::vector<double> arquivos;
            for (std::size_t i = 0; i < fimArquivo.size() && i < inicioArquivo.size(); ++i)
                arquivos.push_back(fimArquivo[i] - inicioArquivo[i]);
            arquivosPorRodada.push_back(arquivos);
        };
        if (rodada % 2 == 0) {
            medirBusca();
            medirGeracao();
        } else {
            medirGeracao();
            medirBusca();
        }
    }
    const Busca& antes = buscas.front();
    std::vector<double> tempos;
    for (const Busca& b : buscas)
        tempos.push_back(b.segundos);
    const auto melhor = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double segundosBusca = melhor(tempos);
    const double segundosGeracao = melhor(geracoes);

    qint64 linhasGeracao = 0;
    qint64 bytesGerados = 0;
    std::printf("\nfiles (folder %s):\n", qPrintable(saida));
    // The fetch's query texts that belong to each file.
    const int consultasDoArquivo[7][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {5, 7}, {7, 9}, {9, 11}};
    for (int i = 0; i < janela.linhasStatus.size(); ++i) {
        const auto& linha = janela.linhasStatus[i];
        std::vector<double> buscasDoArquivo, geracoesDoArquivo;
        for (const Busca& b : buscas) {
            double busca = 0;
            for (int c = consultasDoArquivo[i][0]; c < consultasDoArquivo[i][1]; ++c)
                busca += b.porConsulta[std::size_t(c)];
            buscasDoArquivo.push_back(busca);
        }
        for (const std::vector<double>& arquivos : arquivosPorRodada)
            geracoesDoArquivo.push_back(arquivos.size() > std::size_t(i) ? arquivos[std::size_t(i)] : 0.0);
        const double buscaMediana = mediana(buscasDoArquivo);
        const double geracaoMediana = mediana(geracoesDoArquivo);
        std::printf("  file %d (medians): run %.3f s, fetch %.3f s, ratio %.2f\n", i + 1, geracaoMediana,
                    buscaMediana, buscaMediana > 0 ? geracaoMediana / buscaMediana : 0.0);
        // The folder as given, with or without its closing separator (the run adds one).
        const qint64 tamanho = QFileInfo(QDir(saida).filePath(linha.nome)).size();
        bytesGerados += std::max<qint64>(tamanho, 0);
        linhasGeracao += linha.subitens.value(0).toLongLong();
        std::printf("  state %d  %10s lines  %10.1f MB  %s\n", linha.imagem,
                    qPrintable(linha.subitens.value(0)), mb(std::max<qint64>(tamanho, 0)),
                    qPrintable(linha.nome));
    }
    const QString ultimaCaixa = janela.mensagens.isEmpty() ? QString() : janela.mensagens.last().texto;
    std::printf("  closing box: %s\n",
                qPrintable(QString(ultimaCaixa).replace(QLatin1Char('\r'), QLatin1Char(' '))));

    std::printf("\n%d rounds, fetch and run taking turns:", opcoes.rodadas);
    for (std::size_t i = 0; i < geracoes.size(); ++i)
        std::printf(" %.2f/%.2f", tempos[i], geracoes[i]);
    std::printf(" s (fetch/run)\n");
    std::printf("fetch (%lld query texts, open + walk): %lld rows; best %.3f s, median %.3f s; %.0f rows/s\n",
                qlonglong(consultas.size()), qlonglong(antes.linhas), segundosBusca, mediana(tempos),
                double(antes.linhas) / segundosBusca);
    std::printf(
        "run (whole generation, no widgets): %lld rows fetched, %lld records written (%.1f MB); best %.3f s, "
        "median %.3f s; %.0f rows/s\n",
        qlonglong(antes.linhas), qlonglong(linhasGeracao), mb(bytesGerados), segundosGeracao,
        mediana(geracoes), double(antes.linhas) / segundosGeracao);
    std::printf("ratio run/fetch: %.3f best to best, %.3f median to median (goal <= 1.10)\n",
                segundosGeracao / segundosBusca, mediana(geracoes) / mediana(tempos));
    std::printf("syncing (files before their rename, the folder after): %.3f s in %d runs, %.3f s per run\n",
                double(geracao::tempoSincronizando().count()) / 1e9, opcoes.rodadas,
                double(geracao::tempoSincronizando().count()) / 1e9 / opcoes.rodadas);
    std::printf("fetched data: %.1f MB in all queries, %.1f MB in the largest\n", mb(antes.dados),
                mb(antes.maiorDados));
    std::printf(
        "memory: %.1f MB resident with the engine loaded; peak (VmHWM) %.1f MB while fetching, %.1f MB while "
        "running\n",
        base / 1024.0, picoBusca / 1024.0, picoGeracao / 1024.0);
    std::printf(
        "fetch's peak above its start: %.1f MB (the engine's own memory while it reads, and each query's "
        "rows while they are walked)\n",
        acimaBusca / 1024.0);
    std::printf("run's peak above its start: %.1f MB = %.2f x the fetched data (goal <= 2)\n",
                (picoGeracao - baseGeracao) / 1024.0,
                double(picoGeracao - baseGeracao) * 1024.0 / double(std::max<std::size_t>(antes.dados, 1)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    try {
        return executar(lerOpcoes(aplicacao.arguments()));
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "tavro_bench: %s\n", qPrintable(platform::exceptionMessage(erro)));
        return 1;
    }
}
