// SIGTERM, SIGINT and SIGHUP end the real program cleanly in every state: idle, with a box or a
// modal window open, and in the middle of a run. Each case starts build/bin/TavroPCASP in a suite
// installation of its own and waits (at most 5 s) for it to end after the signal: the exit
// status is 128 + the signal, one line on standard error names the signal and the files kept, and
// the output folder holds only finished files.
//
// The runs are started as a user starts them, with clicks sent through xdotool to the program
// shown on an Xvfb display; the other states need no display.
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

constexpr int kLimiteFimMs = 5000;

struct Sinal {
    int numero;
    const char* nome;
};
const Sinal kSinais[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

const QStringList kSufixos = {
    QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"),
    QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.1.1__LANC_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_AUXILIAR.txt"),
    QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"),
    QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_AUXILIAR.txt"),
};

SuiteOptions anoPequeno(const QString& extraSql = QString())
{
    SuiteOptions opcoes;
    opcoes.scripts = {QStringLiteral("schema.sql"), QStringLiteral("fiscal_small.sql")};
    opcoes.extraSql = extraSql;
    return opcoes;
}

// March with enough journal entries for its two journal files to take seconds.
SuiteOptions anoGrande()
{
    return anoPequeno(QStringLiteral("SET TERM ^ ;\n"
                                     "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                                     "  WHILE (I < 150000) DO BEGIN\n"
                                     "    INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, "
                                     "CREDI, DISCRI)\n"
                                     "      VALUES (:I + 1000, '2015-03-10', '111110101', 1, 2, 10.5, 0, "
                                     "'LANCAMENTO DE TESTE ' || :I);\n"
                                     "    I = I + 1;\n"
                                     "  END\n"
                                     "END^\n"
                                     "SET TERM ; ^\n"));
}

// An X display of its own for the cases that click.
class TelaVirtual {
public:
    TelaVirtual()
    {
        for (int numero = 90 + int(::getpid() % 200); numero < 400 && !pronta(); numero += 7) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(numero)))
                continue;
            servidor_ = std::make_unique<QProcess>();
            servidor_->start(QStringLiteral("Xvfb"),
                             {QStringLiteral(":%1").arg(numero), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!servidor_->waitForStarted())
                return;
            for (int espera = 0; espera < 50 && servidor_->state() == QProcess::Running; ++espera) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(numero))) {
                    display_ = QStringLiteral(":%1").arg(numero);
                    break;
                }
                QThread::msleep(100);
            }
            if (!pronta())
                servidor_.reset();
        }
    }
    ~TelaVirtual()
    {
        if (servidor_) {
            servidor_->terminate();
            servidor_->waitForFinished(5000);
        }
    }
    TelaVirtual(const TelaVirtual&) = delete;
    TelaVirtual& operator=(const TelaVirtual&) = delete;

    bool pronta() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }

    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& argumentos) const
    {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), display_);
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral("xdotool"), argumentos);
        processo.waitForFinished(10000);
        return QString::fromLocal8Bit(processo.readAllStandardOutput()).trimmed();
    }

private:
    std::unique_ptr<QProcess> servidor_;
    QString display_;
};

// The program as the suite's main module starts it, in a suite installation of its own.
class ProgramaReal {
public:
    ProgramaReal(const SuiteOptions& opcoes, const QStringList& argumentos, const TelaVirtual* tela = nullptr)
        : suite_(opcoes), tela_(tela)
    {
        pasta_ = suite_.root() + QStringLiteral("/saida/");
        QDir().mkpath(pasta_);
        // A hard link keeps the program's own folder: the installation's, with JORB.INI beside it.
        const QString programa = suite_.executableFolder() + QStringLiteral("TavroPCASP");
        const QByteArray origem = QFile::encodeName(QStringLiteral(TAVRO_BIN_DIR "/TavroPCASP"));
        if (::link(origem.constData(), QFile::encodeName(programa).constData()) != 0)
            QFile::copy(QString::fromLocal8Bit(origem), programa);
        QFile parametros(suite_.dataFolder() + QStringLiteral("TAVROPARAM.ini"));
        if (parametros.open(QIODevice::WriteOnly))
            parametros.write("[SRP]\r\nEMPRESA=\r\nCAMINHO=" + QFile::encodeName(pasta_) + "\r\n");
        parametros.close();

        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (tela) {
            ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            ambiente.insert(QStringLiteral("DISPLAY"), tela->display());
        } else {
            ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        processo_.setProcessEnvironment(ambiente);
        processo_.setWorkingDirectory(suite_.root());
        processo_.start(programa, argumentos);
        processo_.waitForStarted();
    }
    ~ProgramaReal()
    {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(5000);
        }
    }
    ProgramaReal(const ProgramaReal&) = delete;
    ProgramaReal& operator=(const ProgramaReal&) = delete;

    const QString& pasta() const { return pasta_; }
    bool rodando() const { return processo_.state() == QProcess::Running; }

    // Waits until the program holds its database open: its data module has connected.
    bool esperarBancoAberto()
    {
        const QString banco = QFileInfo(suite_.databasePath()).canonicalFilePath();
        const QString descritores = QStringLiteral("/proc/%1/fd").arg(processo_.processId());
        for (int espera = 0; espera < 300 && rodando(); ++espera) {
            for (const QFileInfo& descritor : QDir(descritores).entryInfoList(QDir::System | QDir::Files))
                if (descritor.symLinkTarget() == banco)
                    return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The main window on the display, once it is shown.
    bool esperarJanelaPrincipal()
    {
        const QString pid = QString::number(processo_.processId());
        for (int espera = 0; espera < 300 && rodando(); ++espera) {
            const QStringList janelas =
                tela_
                    ->xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                               QStringLiteral("^Gerador de Arquivos")})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& janela : janelas) {
                const QString geometria =
                    tela_->xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), janela});
                const QRegularExpressionMatch largura =
                    QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(geometria);
                const QRegularExpressionMatch altura =
                    QRegularExpression(QStringLiteral("HEIGHT=(\\d+)")).match(geometria);
                if (largura.hasMatch() && largura.captured(1).toInt() >= 800) {
                    janela_ = janela;
                    altura_ = altura.captured(1).toInt();
                    return true;
                }
            }
            QThread::msleep(100);
        }
        return false;
    }

    void clicar(int x, int y)
    {
        tela_->xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela_, QString::number(x),
                        QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
        QThread::msleep(200);
    }

    // The generation page, month 03 and "Gerar Arquivos", as a user picks them.
    void gerarMarco()
    {
        clicar(76, 147);                     // the side bar's button
        clicar(152 + 18 + 40, 68 + 21 + 11); // the month box
        tela_->xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                        QStringLiteral("50"), QStringLiteral("Down"), QStringLiteral("Down"),
                        QStringLiteral("Down")});
        QThread::msleep(200);
        clicar(152 + 3 + 73, altura_ - 19 - 48 + 2 + 21); // "Gerar Arquivos"
    }

    // Waits until a file lies in the output folder under its final name.
    bool esperarArquivo(const QString& nome)
    {
        for (int espera = 0; espera < 600 && rodando(); ++espera) {
            if (QFile::exists(pasta_ + nome))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void enviar(int sinal) { ::kill(pid_t(processo_.processId()), sinal); }

    // Waits for the end, at most the time the program is given to end after a signal.
    bool esperarFim() { return processo_.waitForFinished(kLimiteFimMs); }

    bool terminouNormalmente() const { return processo_.exitStatus() == QProcess::NormalExit; }
    int codigoSaida() const { return processo_.exitCode(); }
    // The program's lines on standard error, without the toolkit's notes.
    QStringList linhasErro()
    {
        QStringList linhas;
        for (const QString& linha : QString::fromLocal8Bit(processo_.readAllStandardError())
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (linha.startsWith(QStringLiteral("TavroPCASP")))
                linhas << linha;
        return linhas;
    }
    QStringList arquivosNaPasta() const { return QDir(pasta_).entryList(QDir::Files, QDir::Name); }

private:
    SuiteFixture suite_;
    const TelaVirtual* tela_;
    QString pasta_;
    QProcess processo_;
    QString janela_;
    int altura_ = 0;
};

// The program ended by the signal as it should: in time, with 128 + the signal, and one line
// naming the signal.
void esperarFimPeloSinal(ProgramaReal& programa, const Sinal& sinal, QString* linha = nullptr)
{
    ASSERT_TRUE(programa.esperarFim()) << "still running " << kLimiteFimMs << " ms after " << sinal.nome;
    EXPECT_TRUE(programa.terminouNormalmente()) << "killed by the signal instead of ending on it";
    EXPECT_EQ(programa.codigoSaida(), 128 + sinal.numero);
    const QStringList linhas = programa.linhasErro();
    ASSERT_EQ(linhas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        linhas[0].startsWith(QStringLiteral("TavroPCASP: encerrado pelo sinal ") + QLatin1String(sinal.nome)))
        << linhas[0].toStdString();
    if (linha)
        *linha = linhas[0];
}

TEST(SinaisDeFim, ProgramaParadoOuComJanelaModalTerminaComOStatusDoSinal)
{
    struct Estado {
        const char* nome;
        QStringList argumentos;
    };
    const Estado estados[] = {
        {"janela principal parada", {QStringLiteral("qz"), QStringLiteral("maria")}},
        // The launch-token box stays open: nobody answers it.
        {"caixa do token aberta", {QStringLiteral("xx"), QStringLiteral("maria")}},
        // The package-information window, modal before the main window appears.
        {"janela de pacotes aberta", {QStringLiteral("qz"), QStringLiteral("plomaz")}},
    };
    for (const Estado& estado : estados) {
        for (const Sinal& sinal : kSinais) {
            SCOPED_TRACE(std::string(estado.nome) + ", " + sinal.nome);
            ProgramaReal programa(anoPequeno(), estado.argumentos);
            ASSERT_TRUE(programa.esperarBancoAberto());
            QThread::msleep(500); // the window or the box is up by now
            ASSERT_TRUE(programa.rodando());
            programa.enviar(sinal.numero);
            QString linha;
            esperarFimPeloSinal(programa, sinal, &linha);
            EXPECT_TRUE(
                linha.endsWith(QStringLiteral("nenhuma geração em andamento, nenhum arquivo alterado.")))
                << linha.toStdString();
            EXPECT_EQ(programa.arquivosNaPasta(), QStringList());
        }
    }
}

// Stopped while it writes the auxiliary journal file (the cost-centre file is finished): the
// program stops at the next row (or, without the rows' own check, once the file is written),
// deletes the file it was writing and keeps the finished ones.
TEST(SinaisDeFim, ProgramaNoMeioDeUmaGeracaoGuardaSoOsArquivosTerminados)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed to click in the program";
    TelaVirtual tela;
    ASSERT_TRUE(tela.pronta());
    for (const Sinal& sinal : kSinais) {
        SCOPED_TRACE(sinal.nome);
        ProgramaReal programa(anoGrande(), {QStringLiteral("qz"), QStringLiteral("maria")}, &tela);
        ASSERT_TRUE(programa.esperarJanelaPrincipal());
        QThread::msleep(500);
        programa.gerarMarco();
        ASSERT_TRUE(programa.esperarArquivo(kSufixos[0]));
        QThread::msleep(300);
        ASSERT_TRUE(programa.rodando());
        programa.enviar(sinal.numero);
        QString linha;
        esperarFimPeloSinal(programa, sinal, &linha);

        // Only finished files are left, and the line names exactly them.
        const QStringList deixados = programa.arquivosNaPasta();
        ASSERT_FALSE(deixados.isEmpty());
        EXPECT_TRUE(deixados.contains(kSufixos[0]));
        EXPECT_FALSE(deixados.contains(kSufixos.last())) << "the run was over before the signal";
        for (const QString& nome : deixados) {
            SCOPED_TRACE(nome.toStdString());
            EXPECT_TRUE(kSufixos.contains(nome));
            EXPECT_TRUE(linha.contains(nome)) << linha.toStdString();
        }
        EXPECT_TRUE(linha.contains(QStringLiteral(" durante a geração; arquivos mantidos em \"") +
                                   programa.pasta() + QStringLiteral("\": ")))
            << linha.toStdString();
        // The file being written, when the stop came inside one, is gone under both names.
        const QRegularExpressionMatch apagado =
            QRegularExpression(QStringLiteral("; apagado o incompleto (\\S+)\\.$")).match(linha);
        if (apagado.hasMatch()) {
            EXPECT_TRUE(kSufixos.contains(apagado.captured(1))) << linha.toStdString();
            EXPECT_FALSE(deixados.contains(apagado.captured(1)));
        }
    }
}

// SIGKILL cannot be caught: what the program was writing stays under its temporary name, never as
// a cut file under a final name, and the next run clears it.
TEST(SinaisDeFim, ProgramaMortoNoMeioDeUmaGeracaoNaoDeixaArquivoCortadoComNomeFinal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed to click in the program";
    TelaVirtual tela;
    ASSERT_TRUE(tela.pronta());
    ProgramaReal programa(anoGrande(), {QStringLiteral("qz"), QStringLiteral("maria")}, &tela);
    ASSERT_TRUE(programa.esperarJanelaPrincipal());
    QThread::msleep(500);
    programa.gerarMarco();
    ASSERT_TRUE(programa.esperarArquivo(kSufixos[0]));
    QThread::msleep(300);
    programa.enviar(SIGKILL);
    ASSERT_TRUE(programa.esperarFim());
    EXPECT_FALSE(programa.terminouNormalmente());

    QStringList finais;
    QStringList parciais;
    for (const QString& nome : programa.arquivosNaPasta())
        (nome.endsWith(QStringLiteral(".parcial")) ? parciais : finais) << nome;
    EXPECT_TRUE(finais.contains(kSufixos[0]));
    EXPECT_FALSE(finais.contains(kSufixos.last())) << "the run was over before the signal";
    EXPECT_LE(parciais.size(), 1) << parciais.join(QStringLiteral(", ")).toStdString();
    for (const QString& parcial : parciais) {
        SCOPED_TRACE(parcial.toStdString());
        EXPECT_TRUE(kSufixos.contains(parcial.chopped(8)));
        EXPECT_FALSE(finais.contains(parcial.chopped(8)));
    }
}

} // namespace
