/*
 * Reads the suite's settings file and turns a short selector code into a folder or database path,
 * creating the folder when the selected entry asks for it. PASTA_CONFIGURACAO decides where
 * settings files are read from: the executable's folder, or a per-user copy under APPDATA when the
 * executable folder's JORB.INI turns that mode on. RETORNA_CAMINHO rereads every setting on each
 * call, then picks the server table when a server is named and the local table otherwise. It takes
 * the first entry whose code matches the upper-cased selector, and that entry's function builds
 * the path from the settings, the year and the selector's suffix.
 */
#include "hostdb/TrataErros.h"

#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/IntegerText.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// The suite's settings file and the paths every module of the suite derives from it.

namespace {

// Every key, in both the settings file and the executable folder's JORB.INI, is read from this one
// section.
const QString SECAO = QStringLiteral("JORB");
// Folders reached from the workstation are joined with this, whatever the server's system is.
const QString BARRA = QStringLiteral("\\");

// ---------------------------------------------------------------------------------------------
// Settings

struct ConfiguracaoJorb {
    // Values are kept as read, untrimmed; only the blank tests below trim them.
    QString ano;
    QString servidor;
    QString servidorFotos;
    QString servidorTabdef;
    QString soServidor;
    QString caminhoBaseDados;
    QString caminhoBaseFotos;
    QString diretorioServidor;
    QString caminhoBaseDadosTabdef;
    QString diretorioServidorTabdef;
    QString diretorioServidorFotos;
};

// The text without the code units up to the blank at either end (control characters included),
// as the suite trims its settings; other spaces, such as the no-break space, stay.
QString aparado(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Every code unit up to the space is dropped, so tabs, CR and LF go too. Example: "\t X \r"
    // becomes "X".
    while (inicio < fim && texto.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// The folder up to the first "JORB_8" in any case, ending with it in upper case; a folder
// without it is its own root.
QString raiz(const QString& pasta)
{
    const QString marca = QStringLiteral("JORB_8");
    const qsizetype posicao = pasta.indexOf(marca, 0, Qt::CaseInsensitive);
    // Example: "C:\Prog\jorb_8\bin" becomes "C:\Prog\JORB_8".
    return posicao < 0 ? pasta : pasta.left(posicao) + marca;
}

QString comSeparador(const QString& texto, const QString& separador)
{
    return texto.endsWith(separador) ? texto : texto + separador;
}

ConfiguracaoJorb leConfiguracao()
{
    // The folder comes from looking for JORB.INI there, without forcing a new per-user copy.
    const platform::IniFile ini(PASTA_CONFIGURACAO(QStringLiteral("JORB.INI"), false) +
                                QStringLiteral("jorb.ini"));
    const auto le = [&ini](const char* chave, const QString& padrao = QString()) {
        return ini.readString(SECAO, QString::fromLatin1(chave), padrao);
    };
    ConfiguracaoJorb c;
    c.ano = le("Ano");
    c.servidor = le("Servidor");
    c.servidorFotos = le("ServidorFOTOS");
    c.servidorTabdef = le("ServidorTABDEF");
    // Only this key has a default; a missing one reads as empty.
    c.soServidor = le("SO_Servidor", QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = le("Caminho_Base_Dados");
    c.caminhoBaseFotos = le("Caminho_Base_Fotos");
    c.diretorioServidor = le("Diretorio_Servidor");
    c.caminhoBaseDadosTabdef = le("Caminho_Base_Dados_TABDEF");
    c.diretorioServidorTabdef = le("Diretorio_Servidor_TABDEF");
    c.diretorioServidorFotos = le("Diretorio_Servidor_FOTOS");

    // These two fall back when blank after trimming; the two below only when exactly empty.
    if (aparado(c.diretorioServidorTabdef).isEmpty())
        c.diretorioServidorTabdef = c.diretorioServidor;
    if (aparado(c.diretorioServidorFotos).isEmpty())
        c.diretorioServidorFotos = c.diretorioServidor;
    // Example: Caminho_Base_Dados "C:\JORB_8\DADOS\" gives "C:\JORB_8", and TB then adds the
    // separator and TABDEF.
    if (c.caminhoBaseDadosTabdef.isEmpty())
        c.caminhoBaseDadosTabdef = raiz(c.caminhoBaseDados);
    if (c.servidorTabdef.isEmpty())
        c.servidorTabdef = c.servidor;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Years

// Years are whole numbers as the platform converts them; the sums and differences are taken
// wider, as the platform's integer arithmetic does before the text is formed again.
qint64 paraInteiro(const QString& texto)
{
    return platform::strToInt(texto);
}

// ---------------------------------------------------------------------------------------------
// Selector tables

enum class Casamento { Inteiro, Inicio };
enum class Criacao { Nenhuma, TodosNiveis, UmNivel };

struct Destino {
    Destino() = default;
    Destino(QString caminho_, Criacao criacao_ = Criacao::Nenhuma, QString pastaCriada_ = QString())
        : caminho(std::move(caminho_)), criacao(criacao_), pastaCriada(std::move(pastaCriada_))
    {
    }
    QString caminho;
    Criacao criacao = Criacao::Nenhuma;
    // Set when caminho names a server-side path, so the folder is created through the
    // workstation's view of it.
    QString pastaCriada; // empty: the path itself
};

struct Contexto {
    const ConfiguracaoJorb& c;
    QString sufixo;    // the selector from its third character on
    QString separador; // the database server's separator
    QString ano() const { return c.ano; }
    // The year minus the suffix, or the year plus semSufixo when there is no suffix.
    QString anoDeslocado(qint64 semSufixo) const
    {
        const qint64 base = paraInteiro(c.ano);
        // Example: year "2024", selector "DA2": the suffix "2" gives "2022", while a bare "DA"
        // gives "2023".
        return QString::number(sufixo.isEmpty() ? base + semSufixo : base - paraInteiro(sufixo));
    }
    QString anoMenos(qint64 anos) const { return QString::number(paraInteiro(c.ano) - anos); }
    // The photo database: a file named in the settings, or JORBFOTOS.FDB in the FOTOS folder there.
    QString baseFotos() const
    {
        // Trimmed only for the extension test; a path that passes is returned untrimmed.
        const QString caminho = aparado(c.caminhoBaseFotos);
        const qsizetype ponto = caminho.lastIndexOf(QLatin1Char('.'));
        // The last separator of any kind, so that a dot in a folder name is not taken for the
        // extension.
        const qsizetype divisa =
            std::max({caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/')),
                      caminho.lastIndexOf(QLatin1Char(':'))});
        // Example: "D:\B\x.fdb" has ".FDB" after its last "\" and is returned as is;
        // "\\srv\fotos\" has no dot after it and gets FOTOS and JORBFOTOS.FDB appended.
        const QString extensao = ponto > divisa ? caminho.mid(ponto).toUpper() : QString();
        if (extensao == QLatin1String(".FDB"))
            return c.caminhoBaseFotos;
        return c.caminhoBaseFotos + QStringLiteral("FOTOS") + separador + QStringLiteral("JORBFOTOS.FDB");
    }
};

struct Linha {
    QStringList codigos;
    Casamento casamento;
    std::function<Destino(const Contexto&)> destino;
};

QString maiusculasAscii(QString texto)
{
    // Only a to z change, so the comparison with the ASCII codes below ignores case but leaves
    // accented letters alone.
    for (QChar& ch : texto) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return texto;
}

// A whole code must equal the selector; a leading code ("DA", "B2A") must begin it.
bool casa(const Linha& linha, const QString& selecaoMaiuscula)
{
    return std::any_of(linha.codigos.cbegin(), linha.codigos.cend(), [&](const QString& codigo) {
        // Inicio codes accept anything after them. For example "DA2" and "DAX" both match "DA",
        // while "D" matches only "D".
        return linha.casamento == Casamento::Inteiro ? selecaoMaiuscula == codigo
                                                     : selecaoMaiuscula.startsWith(codigo);
    });
}

// With a server configured: databases as the server opens them ("server:path"), data folders as
// the workstation reaches them through Diretorio_Servidor, whose folders always use "\".
const std::vector<Linha>& linhasServidor()
{
    using C = Contexto;
    const auto banco = [](const C& x, const QString& ano) {
        // Example: server "srv", Caminho_Base_Dados "/dados/", year 2024 and separator "/" give
        // "srv:/dados/ARQ2024/".
        return x.c.servidor + QLatin1Char(':') + x.c.caminhoBaseDados + QStringLiteral("ARQ") + ano +
               x.separador;
    };
    const auto dados = [](const C& x, const QString& resto) {
        // Example: Diretorio_Servidor "\\srv\jorb\" gives "\\srv\jorb\ARQ2024\" followed by the
        // rest.
        return x.c.diretorioServidor + QStringLiteral("ARQ") + x.ano() + BARRA + resto;
    };
    const auto noServidor = [](const C& x, const QString& resto) {
        return x.c.caminhoBaseDados + QStringLiteral("ARQ") + x.ano() + BARRA + resto;
    };
    // Built on the first call and kept. Lookups take the first match, so an entry's place in the
    // list decides which one wins.
    static const std::vector<Linha> linhas = {
        {{"D"}, Casamento::Inteiro, [=](const C& x) { return Destino{dados(x, {})}; }},
        {{"DF"},
         Casamento::Inteiro,
         [](const C& x) { return Destino{x.c.diretorioServidorFotos + QStringLiteral("FOTOS") + BARRA}; }},
        {{"B"}, Casamento::Inteiro, [=](const C& x) { return Destino{banco(x, x.ano())}; }},
        {{"BF"},
         Casamento::Inteiro,
         [](const C& x) { return Destino{x.c.servidorFotos + QLatin1Char(':') + x.baseFotos()}; }},
        {{"DA"},
         Casamento::Inicio,
         [](const C& x) {
             // The year before, or the year minus the suffix, as in anoDeslocado.
             return Destino{x.c.diretorioServidor + QStringLiteral("ARQ") + x.anoDeslocado(-1) + BARRA};
         }},
        {{"DS"},
         Casamento::Inicio,
         [](const C& x) {
             return Destino{x.c.diretorioServidor + QStringLiteral("ARQ") + x.anoDeslocado(+1) + BARRA};
         }},
        {{"BA"}, Casamento::Inicio, [=](const C& x) { return Destino{banco(x, x.anoDeslocado(-1))}; }},
        {{"BS"}, Casamento::Inicio, [=](const C& x) { return Destino{banco(x, x.anoDeslocado(+1))}; }},
        {{"B2A"}, Casamento::Inicio, [=](const C& x) { return Destino{banco(x, x.anoMenos(2))}; }},
        {{"B3A"}, Casamento::Inicio, [=](const C& x) { return Destino{banco(x, x.anoMenos(3))}; }},
        {{"B4A"}, Casamento::Inicio, [=](const C& x) { return Destino{banco(x, x.anoMenos(4))}; }},
        {{"TD"},
         Casamento::Inteiro,
         [](const C& x) {
             // The TABDEF folder beside the JORB_8 root, created with all its parents when
             // missing.
             return Destino{comSeparador(raiz(x.c.diretorioServidorTabdef), BARRA) +
                                QStringLiteral("TABDEF") + BARRA,
                            Criacao::TodosNiveis};
         }},
        {{"TB"},
         Casamento::Inteiro,
         [](const C& x) {
             // A separator is added after the TABDEF database path only when it does not already
             // end with one.
             return Destino{comSeparador(x.c.servidorTabdef + QLatin1Char(':') + x.c.caminhoBaseDadosTabdef,
                                         x.separador) +
                            QStringLiteral("TABDEF") + x.separador};
         }},
        {{"BK"},
         Casamento::Inteiro,
         [](const C& x) {
             return Destino{x.c.caminhoBaseDados + QStringLiteral("ARQ") + x.ano() + x.separador};
         }},
        {{"BKF"}, Casamento::Inteiro, [](const C& x) { return Destino{x.baseFotos()}; }},
        {{"BKA"},
         Casamento::Inteiro,
         [](const C& x) {
             return Destino{x.c.caminhoBaseDados + QStringLiteral("ARQ") + x.anoMenos(1) + x.separador};
         }},
        {{"BKT"},
         Casamento::Inteiro,
         [](const C& x) {
             return Destino{x.c.caminhoBaseDados + QStringLiteral("ARQ") + x.ano() + x.separador +
                            QStringLiteral("TEMP") + x.separador};
         }},
        {{"BKAD"},
         Casamento::Inteiro,
         [=](const C& x) {
             // "BCK\" is joined with backslashes because it lies under the workstation's data
             // folder.
             return Destino{dados(x, QStringLiteral("BCK\\")), Criacao::TodosNiveis};
         }},
        {{"BKAB"},
         Casamento::Inteiro,
         [=](const C& x) {
             // The path returned is the server's own; the folder is created through the same BCK
             // folder as the workstation reaches it.
             return Destino{noServidor(x, QStringLiteral("BCK\\")), Criacao::TodosNiveis,
                            dados(x, QStringLiteral("BCK\\"))};
         }},
        {{"AP"}, Casamento::Inteiro, [](const C& x) { return Destino{x.c.diretorioServidor}; }},
        {{"TPD"},
         Casamento::Inteiro,
         [=](const C& x) {
             // UmNivel: the ARQ<year> folder above TEMP must already exist, or creation fails and
             // an exception is thrown.
             return Destino{dados(x, QStringLiteral("TEMP\\")), Criacao::UmNivel};
         }},
        {{"TPB"},
         Casamento::Inteiro,
         [=](const C& x) {
             // As BKAB: the server path is returned, and the workstation path is created.
             return Destino{noServidor(x, QStringLiteral("TEMP\\")), Criacao::UmNivel,
                            dados(x, QStringLiteral("TEMP\\"))};
         }},
        {{"DE"},
         Casamento::Inteiro,
         [=](const C& x) {
             return Destino{dados(x, QStringLiteral("EXPORTA\\")), Criacao::TodosNiveis};
         }},
        {{"DI"},
         Casamento::Inteiro,
         [=](const C& x) {
             return Destino{dados(x, QStringLiteral("IMPORTA\\")), Criacao::TodosNiveis};
         }},
        {{"RTM"},
         Casamento::Inteiro,
         [](const C& x) {
             // Unlike the other data folders, RTM sits directly under Diretorio_Servidor, with no
             // year.
             return Destino{x.c.diretorioServidor + QStringLiteral("RTM\\"), Criacao::UmNivel};
         }},
        {{"EXE"},
         Casamento::Inteiro,
         [](const C& x) { return Destino{comSeparador(raiz(x.c.diretorioServidor), BARRA)}; }},
    };
    return linhas;
}

// Without a server everything lies under Caminho_Base_Dados; every selector not listed gives the
// TABDEF folder.
const std::vector<Linha>& linhasLocais()
{
    using C = Contexto;
    const auto anual = [](const C& x, const QString& ano) {
        return x.c.caminhoBaseDados + QStringLiteral("ARQ") + ano + x.separador;
    };
    // Example: year 2024, separator "\" and name "TEMP" give Caminho_Base_Dados followed by
    // "ARQ2024\TEMP\".
    const auto subpasta = [=](const C& x, const char* nome) {
        return anual(x, x.ano()) + QString::fromLatin1(nome) + x.separador;
    };
    // Without a server, several codes share one entry: B, D and BK are all the current year's
    // folder.
    static const std::vector<Linha> linhas = {
        {{"B", "D", "BK"}, Casamento::Inteiro, [=](const C& x) { return Destino{anual(x, x.ano())}; }},
        {{"BA", "DA"}, Casamento::Inicio, [=](const C& x) { return Destino{anual(x, x.anoDeslocado(-1))}; }},
        {{"B2A"}, Casamento::Inicio, [=](const C& x) { return Destino{anual(x, x.anoMenos(2))}; }},
        {{"B3A"}, Casamento::Inicio, [=](const C& x) { return Destino{anual(x, x.anoMenos(3))}; }},
        {{"B4A"}, Casamento::Inicio, [=](const C& x) { return Destino{anual(x, x.anoMenos(4))}; }},
        {{"AP"}, Casamento::Inteiro, [](const C& x) { return Destino{x.c.caminhoBaseDados}; }},
        {{"BKAD", "BKAB"},
         Casamento::Inteiro,
         [=](const C& x) {
             // BKAD and BKAB name the same local BCK folder.
             return Destino{subpasta(x, "BCK"), Criacao::TodosNiveis};
         }},
        {{"TPB", "TPD"},
         Casamento::Inteiro,
         [=](const C& x) {
             return Destino{subpasta(x, "TEMP"), Criacao::UmNivel};
         }},
        {{"DE"},
         Casamento::Inteiro,
         [=](const C& x) {
             return Destino{subpasta(x, "EXPORTA"), Criacao::TodosNiveis};
         }},
        {{"DI"},
         Casamento::Inteiro,
         [=](const C& x) {
             return Destino{subpasta(x, "IMPORTA"), Criacao::TodosNiveis};
         }},
        {{"RTM"},
         Casamento::Inteiro,
         [](const C& x) {
             // Like the server table, RTM has no year folder.
             return Destino{x.c.caminhoBaseDados + QStringLiteral("RTM") + x.separador, Criacao::UmNivel};
         }},
        {{"EXE"},
         Casamento::Inteiro,
         [](const C& x) { return Destino{comSeparador(raiz(x.c.caminhoBaseDados), x.separador)}; }},
    };
    return linhas;
}

// The local result for any selector that no entry matches.
Destino tabdefLocal(const Contexto& x)
{
    return Destino{comSeparador(raiz(x.c.caminhoBaseDados), x.separador) + QStringLiteral("TABDEF") +
                   x.separador};
}

void criaPasta(const Destino& destino)
{
    const QString pasta = destino.pastaCriada.isEmpty() ? destino.caminho : destino.pastaCriada;
    // Nenhuma entries skip even the existence check.
    if (destino.criacao == Criacao::Nenhuma || platform::directoryExists(pasta))
        return;
    const bool criada = destino.criacao == Criacao::TodosNiveis ? platform::forceDirectories(pasta)
                                                                : platform::createDirectory(pasta);
    // A failed creation stops the lookup; no path is returned.
    if (!criada)
        throw platform::Exception(QStringLiteral("Não é possível criar o diretório: ") + pasta);
}

} // namespace

QString LE_VARIAVEL_AMBIENTE(const QString& nome)
{
    return platform::environmentVariable(nome);
}

QString PASTA_CONFIGURACAO(const QString& nomeArquivo, bool forcar)
{
    const QString pastaExecutavel = platform::executableFolder();

    QString pastaUsuario;
    const QString appData = LE_VARIAVEL_AMBIENTE(QStringLiteral("APPDATA"));
    // With APPDATA unset or blank there is no per-user folder, and the executable folder is always
    // used.
    if (!aparado(appData).isEmpty()) {
        // The separator follows the style APPDATA itself uses.
        const QString separador = appData.contains(QLatin1Char('/')) ? QStringLiteral("/") : BARRA;
        pastaUsuario = appData + separador + QStringLiteral("Morvanti") + separador +
                       QStringLiteral("JORB_8") + separador;
    }

    // Always the executable folder's file decides, so switching the mode off reaches every user.
    const QString modo = platform::IniFile(pastaExecutavel + QStringLiteral("JORB.INI"))
                             .readString(SECAO, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    // Only "S", after trimming and in upper case, turns the mode on; "s" does not.
    const bool porUsuario = aparado(modo) == QLatin1String("S");
    if (!porUsuario || pastaUsuario.isEmpty())
        return pastaExecutavel;

    // A missing per-user file is copied from the executable folder; forcar asks for the copy even
    // when the file is there.
    if (forcar || !platform::fileExists(pastaUsuario + nomeArquivo)) {
        // Any failure to prepare the per-user copy falls back to the executable folder.
        if (!platform::forceDirectories(pastaUsuario))
            return pastaExecutavel;
        if (!platform::copyFileNoOverwrite(pastaExecutavel + nomeArquivo, pastaUsuario + nomeArquivo))
            return pastaExecutavel;
    }
    // Checked again, so the per-user folder is returned only when the file is really there.
    return platform::fileExists(pastaUsuario + nomeArquivo) ? pastaUsuario : pastaExecutavel;
}

QString RETORNA_CAMINHO(const QString& selecao)
{
    // Read afresh on every call, so edits to the settings file take effect without a restart.
    const ConfiguracaoJorb configuracao = leConfiguracao();
    // The suffix is the selector from its third character on. "/" is used only when SO_Servidor is
    // exactly "LINUX", case included.
    const Contexto contexto{configuracao, selecao.mid(2),
                            configuracao.soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : BARRA};
    const bool modoServidor = !configuracao.servidor.isEmpty();
    const QString selecaoMaiuscula = maiusculasAscii(selecao);

    const std::vector<Linha>& linhas = modoServidor ? linhasServidor() : linhasLocais();
    const auto linha = std::find_if(linhas.cbegin(), linhas.cend(), [&](const Linha& candidata) {
        return casa(candidata, selecaoMaiuscula);
    });
    // In server mode an unknown selector gives an empty path and creates nothing.
    if (linha == linhas.cend() && modoServidor)
        return QString();
    const Destino destino = linha == linhas.cend() ? tabdefLocal(contexto) : linha->destino(contexto);
    // Runs before the path is returned, so a folder that cannot be created raises
    // platform::Exception instead of giving back a path.
    criaPasta(destino);
    return destino.caminho;
}
