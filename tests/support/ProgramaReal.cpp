/*
 * Starts and drives the real program for end-to-end tests. TelaVirtual runs an Xvfb display and
 * runs xdotool against it; InstalacaoPrograma lays out an installation with the program binary, a
 * parameters file and, optionally, a private Firebird server. ProgramaReal launches the program in
 * that installation, then polls it from outside: its open descriptors under /proc, its windows
 * through xdotool, the files in the output folder and its standard error. Every waiting loop also
 * stops as soon as the process is no longer running.
 */
#include "support/ProgramaReal.h"

#include "support/SinaisPadrao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace testing_support {

// The same scripts as GeracaoTeste::anoPequeno, with no extra statements.
SuiteOptions anoPequeno()
{
    SuiteOptions opcoes;
    opcoes.scripts = {QStringLiteral("schema.sql"), QStringLiteral("fiscal_small.sql")};
    return opcoes;
}

SuiteOptions anoComMarcoLongo()
{
    SuiteOptions opcoes = anoPequeno();
    // SET TERM moves the statement terminator to "^", so the semicolons inside the block do not
    // end it. The loop adds 150000 entries dated 2015-03-10, numbered from 1000 on, so any run
    // that covers that date has far more rows to handle.
    opcoes.extraSql = QStringLiteral("SET TERM ^ ;\n"
                                     "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                                     "  WHILE (I < 150000) DO BEGIN\n"
                                     "    INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, "
                                     "CREDI, DISCRI)\n"
                                     "      VALUES (:I + 1000, '2015-03-10', '111110101', 1, 2, 10.5, 0, "
                                     "'LANCAMENTO DE TESTE ' || :I);\n"
                                     "    I = I + 1;\n"
                                     "  END\n"
                                     "END^\n"
                                     "SET TERM ; ^\n");
    return opcoes;
}

TelaVirtual::TelaVirtual()
{
    // Xvfb picks a free display itself and tells its number: no race with other tests' displays.
    // Without -noreset it resets whenever its last client leaves, and a program that connects
    // then (the next one a test starts) finds no display.
    servidor_ = std::make_unique<QProcess>();
    // Set before start so the SIGTERM that encerrar() sends can end the server.
    iniciarComSinaisDeFimPadrao(*servidor_);
    servidor_->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                      QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray numero;
    // With "-displayfd 1" Xvfb writes its display number and a newline to its standard output;
    // reading stops at the newline or after 10 s without output.
    while (!numero.endsWith('\n') && servidor_->waitForReadyRead(10000))
        numero += servidor_->readAllStandardOutput();
    bool valido = false;
    // For example "7\n" gives ":7". With no number the server is stopped and display_ stays empty.
    const int display = numero.trimmed().toInt(&valido);
    if (valido)
        display_ = QStringLiteral(":%1").arg(display);
    else
        encerrar();
}

TelaVirtual::~TelaVirtual()
{
    encerrar();
}

// Ended with SIGTERM, Xvfb drops its clients' connections and removes its lock file and socket;
// killed, it would leave them for the next server of that number to take over.
void TelaVirtual::encerrar()
{
    if (!servidor_)
        return;
    // terminate() sends SIGTERM; only after 5 s without an end does kill() follow.
    servidor_->terminate();
    if (!servidor_->waitForFinished(5000)) {
        servidor_->kill();
        servidor_->waitForFinished(5000);
    }
    // Once reset, later calls return at once, so the destructor after a failed start does nothing.
    servidor_.reset();
}

bool TelaVirtual::disponivel()
{
    // Both programs are needed: Xvfb for the display and xdotool to look at it and act on it.
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

void TesteComTela::SetUp()
{
    if (!TelaVirtual::disponivel())
        GTEST_SKIP() << "Xvfb and xdotool are needed to look at the program";
    // The skip is checked first so a machine without the tools skips instead of failing.
    ASSERT_TRUE(tela_.pronta());
}

void TelaVirtual::xdotoolSemEsperar(const QStringList& argumentos) const
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), display_);
    processo.setProcessEnvironment(ambiente);
    processo.setProgram(QStringLiteral("xdotool"));
    processo.setArguments(argumentos);
    // Not waited for: the QProcess object may go away while xdotool still runs.
    processo.startDetached();
}

QString TelaVirtual::xdotool(const QStringList& argumentos) const
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), display_);
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral("xdotool"), argumentos);
    // Waits up to 10 s; on a timeout it returns whatever output has arrived, trimmed.
    processo.waitForFinished(10000);
    return QString::fromLocal8Bit(processo.readAllStandardOutput()).trimmed();
}

InstalacaoPrograma::InstalacaoPrograma(const SuiteOptions& opcoes, bool comServidor) : suite_(opcoes)
{
    pastaSaida_ = suite_.root() + QStringLiteral("/saida/");
    QDir().mkpath(pastaSaida_);
    // A hard link keeps the program's own folder: the installation's, with JORB.INI beside it.
    const QByteArray origem = QFile::encodeName(QStringLiteral(TAVRO_BIN_DIR "/TavroPCASP"));
    // When the link fails, for instance across file systems, a plain copy is made; a failed copy
    // is not reported here.
    if (::link(origem.constData(), QFile::encodeName(programa()).constData()) != 0)
        QFile::copy(QString::fromLocal8Bit(origem), programa());
    QFile parametros(suite_.dataFolder() + QStringLiteral("TAVROPARAM.ini"));
    // CRLF lines, an empty EMPRESA and CAMINHO set to the output folder. If the file cannot be
    // opened, nothing is written and no error is raised.
    if (parametros.open(QIODevice::WriteOnly))
        parametros.write("[SRP]\r\nEMPRESA=\r\nCAMINHO=" + QFile::encodeName(pastaSaida_) + "\r\n");
    parametros.close();
    if (comServidor) {
        // After the database is built: the server then holds its file.
        servidor_ = std::make_unique<FirebirdServer>();
        suite_.writeJorbIni(
            {{QStringLiteral("Servidor"), servidor_->address()},
             {QStringLiteral("Diretorio_Servidor"), suite_.root() + QStringLiteral("/dados/")}});
    }
}

QString InstalacaoPrograma::programa() const
{
    return suite_.executableFolder() + QStringLiteral("TavroPCASP");
}

QStringList InstalacaoPrograma::arquivosNaPasta() const
{
    return QDir(pastaSaida_).entryList(QDir::Files, QDir::Name);
}

ProgramaReal::ProgramaReal(InstalacaoPrograma& instalacao, const QStringList& argumentos,
                           const TelaVirtual* tela, const QString& arquivoErro,
                           std::function<void()> antesDeExecutar)
    : instalacao_(instalacao), tela_(tela)
{
    // Appending lets several programs in one test share the same error file.
    if (!arquivoErro.isEmpty())
        processo_.setStandardErrorFile(arquivoErro, QIODevice::Append);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (tela) {
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("DISPLAY"), tela->display());
    } else {
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    processo_.setProcessEnvironment(ambiente);
    processo_.setWorkingDirectory(instalacao.suite().root());
    // The modifier runs in the child after the fork and before the exec: it restores the default
    // end signals, then runs the test's own step, such as changing account or limits.
    processo_.setChildProcessModifier([antesDeExecutar = std::move(antesDeExecutar)] {
        sinaisDeFimPadrao();
        if (antesDeExecutar)
            antesDeExecutar();
    });
    processo_.start(instalacao.programa(), argumentos);
    // The result is not checked; a failed start shows later as FailedToStart in esperarFim().
    processo_.waitForStarted();
}

ProgramaReal::~ProgramaReal()
{
    // kill() rather than terminate(): the program gets no chance to finish in order.
    if (processo_.state() != QProcess::NotRunning) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

bool ProgramaReal::bancoAberto() const
{
    // Canonical, because the targets of /proc fd links are resolved paths.
    const QString banco = QFileInfo(instalacao_.suite().databasePath()).canonicalFilePath();
    const QString descritores = QStringLiteral("/proc/%1/fd").arg(processo_.processId());
    // System keeps descriptors whose targets are not regular files, such as sockets and pipes.
    for (const QFileInfo& descritor : QDir(descritores).entryInfoList(QDir::System | QDir::Files))
        if (descritor.symLinkTarget() == banco)
            return true;
    return false;
}

bool ProgramaReal::esperarBancoAberto()
{
    // 300 tries of 50 ms each, about 15 s in all.
    for (int espera = 0; espera < 300 && rodando(); ++espera) {
        if (bancoAberto())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool ProgramaReal::esperarBancoFechado()
{
    // The sleep is short so that the moment the file is closed is caught quickly; 100000 tries of
    // 50 µs each. A program that closed the file by ending returns false.
    for (int espera = 0; espera < 100000 && rodando(); ++espera) {
        if (!bancoAberto())
            return rodando();
        QThread::usleep(50);
    }
    return false;
}

QString ProgramaReal::esperarJanela(const QString& titulo, int larguraMinima)
{
    const QString pid = QString::number(processo_.processId());
    // 300 tries of 100 ms each, about 30 s; the title is a pattern matched by xdotool, and tela_
    // must not be null.
    for (int espera = 0; espera < 300 && rodando(); ++espera) {
        const QStringList janelas =
            tela_
                ->xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           pid, QStringLiteral("--name"), titulo})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& janela : janelas) {
            const QString geometria =
                tela_->xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), janela});
            const QRegularExpressionMatch largura =
                QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(geometria);
            // The width check passes over smaller windows of the same process whose title also
            // matches.
            if (largura.hasMatch() && largura.captured(1).toInt() >= larguraMinima)
                return janela;
        }
        QThread::msleep(100);
    }
    return QString();
}

bool ProgramaReal::esperarJanelaPrincipal()
{
    // The main window is the first visible match at least 800 wide.
    janela_ = esperarJanela(QStringLiteral("^Gerador de Arquivos"), 800);
    if (janela_.isEmpty())
        return false;
    const QString geometria =
        tela_->xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), janela_});
    largura_ = QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(geometria).captured(1).toInt();
    // A missing WIDTH or HEIGHT gives 0, so the result is false.
    altura_ = QRegularExpression(QStringLiteral("HEIGHT=(\\d+)")).match(geometria).captured(1).toInt();
    return largura_ > 0 && altura_ > 0;
}

void ProgramaReal::clicar(int x, int y)
{
    // Coordinates are relative to the main window found by esperarJanelaPrincipal(), which must
    // have run first.
    tela_->xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela_, QString::number(x),
                    QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

void ProgramaReal::clicarSair()
{
    // The header's right strip is 52 wide, its button inside it 4 from its corner, 43 by 60.
    tela_->xdotoolSemEsperar({QStringLiteral("mousemove"), QStringLiteral("--window"), janela_,
                              QString::number(largura_ - 52 + 4 + 21), QString::number(4 + 30),
                              QStringLiteral("click"), QStringLiteral("1")});
}

void ProgramaReal::gerarMarco()
{
    // Each clicar waits for xdotool to finish, so the steps happen in order.
    clicar(76, 147);                     // the side bar's button
    clicar(152 + 18 + 40, 68 + 21 + 11); // the month box
    // Three Down keys move the month box three places down from its current choice.
    tela_->xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                    QStringLiteral("50"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Down")});
    // Measured from the bottom: with a height of 768 this gives y = 768 − 19 − 48 + 2 + 21 = 724.
    clicar(152 + 3 + 73, altura_ - 19 - 48 + 2 + 21); // "Gerar Arquivos"
}

bool ProgramaReal::esperarArquivo(const QString& nome)
{
    // 600 tries of 50 ms each, about 30 s; the name is looked up inside the output folder.
    for (int espera = 0; espera < 600 && rodando(); ++espera) {
        if (QFile::exists(instalacao_.pastaSaida() + nome))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void ProgramaReal::enviar(int sinal) const
{
    // Once the process has ended its id is 0, and kill(0) would reach the test's own group.
    if (const qint64 pid = processo_.processId(); pid > 0)
        ::kill(pid_t(pid), sinal);
}

bool ProgramaReal::esperarFim(int limiteMs)
{
    // waitForFinished() is false for a process that has ended already: rodando() or
    // esperarBancoFechado() may have taken up its end.
    if (processo_.state() == QProcess::NotRunning)
        return processo_.error() != QProcess::FailedToStart;
    return processo_.waitForFinished(limiteMs);
}

bool ProgramaReal::rodando() const
{
    // waitForFinished(0) lets QProcess take up an exit that has already happened, so state() is
    // current.
    if (processo_.state() == QProcess::Running)
        processo_.waitForFinished(0);
    return processo_.state() == QProcess::Running;
}

QString ProgramaReal::relatorio()
{
    // Reading drains the pipe, so the text is kept in erro_ and both reports see everything read
    // so far. When an error file was given, standard error goes there and nothing arrives here.
    erro_ += processo_.readAllStandardError();
    QString estado = QStringLiteral("running");
    if (!rodando())
        estado = processo_.exitStatus() == QProcess::NormalExit
                     ? QStringLiteral("ended with status %1").arg(processo_.exitCode())
                     : QStringLiteral("killed (status %1)").arg(processo_.exitCode());
    return QStringLiteral("the program is %1; its standard error:\n%2")
        .arg(estado, QString::fromLocal8Bit(erro_));
}

QStringList ProgramaReal::linhasErro()
{
    erro_ += processo_.readAllStandardError();
    QStringList linhas;
    // Only lines that begin with the program's name are kept.
    for (const QString& linha : QString::fromLocal8Bit(erro_).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (linha.startsWith(QStringLiteral("TavroPCASP")))
            linhas << linha;
    return linhas;
}

} // namespace testing_support
