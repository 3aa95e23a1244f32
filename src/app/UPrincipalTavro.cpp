#include "app/UPrincipalTavro.h"

#include "geracao/CamposRegistro.h"

#include "app/LocalizaEmpresa.h"
#include "app/ParametrosPrograma.h"
#include "app/UErros.h"
#include "geracao/GeracaoArquivos.h"
#include "hostdb/TrataErros.h"
#include "hostdb/uDataModulo.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/IntegerText.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>

TfrmPrincipalTavro* frmPrincipalTavro = nullptr;

namespace {

platform::db::SqlConnection* conexaoDoModulo()
{
    return dm ? &dm->Conexao : nullptr;
}

QString literalData(const QString& dia, const QString& mes, const QString& ano)
{
    return QLatin1Char('\'') + dia + QLatin1Char('.') + mes + QLatin1Char('.') + ano + QLatin1Char('\'');
}

// The update date of the program file as the title shows it: local time rounded down to an even
// second, which is all the precision the suite's file dates keep.
QString dataAtualizacao(const QString& arquivo)
{
    QDateTime modificado = platform::fileModified(arquivo).toLocalTime();
    const QTime hora = modificado.time();
    modificado.setTime(QTime(hora.hour(), hora.minute(), hora.second() & ~1));
    return platform::formatDateTime(modificado);
}

} // namespace

QStringList EntradasMesReferencia()
{
    return {
        QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março"),
        QStringLiteral("04 - Abril"),   QStringLiteral("05 - Maio"),      QStringLiteral("06 - Junho"),
        QStringLiteral("07 - Julho"),   QStringLiteral("08 - Agosto"),    QStringLiteral("09 - Setembro"),
        QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),  QStringLiteral("12 - Dezembro")};
}

std::uint16_t ULTIMO_DIA_MES(std::uint16_t mes, std::uint16_t ano)
{
    std::uint16_t m = std::uint16_t(mes + 1);
    std::uint16_t a = ano;
    if (m > 12) {
        m = 1;
        a = std::uint16_t(ano + 1);
    }
    if (m < 1 || m > 12 || a < 1 || a > 9999)
        throw platform::EConvertError(QStringLiteral("Invalid argument to date encode"));
    return std::uint16_t(QDate(a, m, 1).addDays(-1).day());
}

QString VERSAO_EXECUTAVEL()
{
    // The build writes the version as "major.minor.release.build"; each number without leading
    // zeros.
    const QStringList partes = QStringLiteral(TAVRO_VERSION_TEXT).split(QLatin1Char('.'));
    QStringList numeros;
    for (int i = 0; i < 4; ++i)
        numeros.append(QString::number(i < partes.size() ? partes[i].toUInt() : 0u));
    return numeros.join(QLatin1Char('.'));
}

TfrmPrincipalTavro::TfrmPrincipalTavro(QWidget* parent)
    : QWidget(parent), qrCliente(conexaoDoModulo()), cdsAux_(conexaoDoModulo()), CDSAUX2_(conexaoDoModulo())
{
    qrCliente.name = QStringLiteral("qrCliente");
    qrCliente.commandText = QStringLiteral("SELECT * FROM CADCLI");
    cdsAux_.name = QStringLiteral("cdsAux");
    CDSAUX2_.name = QStringLiteral("CDSAUX2");
    CDSAUX2_.commandText = QStringLiteral("SELECT DISTINCT BALCO, UG FROM CONPLA_MES");
    criarComponentes();
    ligarEventos();
}

TfrmPrincipalTavro::~TfrmPrincipalTavro()
{
    if (frmPrincipalTavro == this)
        frmPrincipalTavro = nullptr;
}

QString TfrmPrincipalTavro::painelStatus(int indice) const
{
    return StatusBar1Panels.value(indice) ? StatusBar1Panels.value(indice)->text() : QString();
}

void TfrmPrincipalTavro::ligarEventos()
{
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { executarEvento([this] { SpeedButton1Click(); }); });
    connect(BitParar, &QPushButton::clicked, this, [this] { executarEvento([this] { BitPararClick(); }); });
    connect(btnAbrir, &QToolButton::clicked, this, [this] { executarEvento([this] { btnAbrirClick(); }); });
    connect(spGera, &QToolButton::clicked, this, [this] { executarEvento([this] { spGeraClick(); }); });
    connect(btnGeraArq, &QPushButton::clicked, this,
            [this] { executarEvento([this] { btnGeraArqClick(); }); });
    connect(btnVisualizar, &QPushButton::clicked, this,
            [this] { executarEvento([this] { btnVisualizarClick(); }); });
    connect(btnEntidade, &QToolButton::clicked, this,
            [this] { executarEvento([this] { btnEntidadeClick(); }); });
    // An entry picked from the list, by mouse or keyboard (and an entry chosen by the program).
    connect(cbMesRef, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (indice >= 0)
            executarEvento([this] { cbMesRefChange(); });
    });
    // Every key typed, deletion and paste.
    connect(cbMesRef->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& texto) { mesEditado(texto); });
    edEmpresa->installEventFilter(this);
}

void TfrmPrincipalTavro::executarEvento(const std::function<void()>& evento)
{
    try {
        evento();
    } catch (const std::exception& erro) {
        if (auto* aplicacao = platform::Application::instance())
            aplicacao->showException(erro);
        else
            throw;
    }
}

void TfrmPrincipalTavro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (mostradaUmaVez_)
        return;
    mostradaUmaVez_ = true;
    executarEvento([this] { FormShow(); });
}

void TfrmPrincipalTavro::closeEvent(QCloseEvent* event)
{
    // Closing the main window only asks the program to end: the window stays on screen until the
    // message loop takes the request up, so a run under way still shows its remaining files, its
    // gauges and its closing box over the window the user was watching; the program then frees it.
    auto* aplicacao = platform::Application::instance();
    if (!aplicacao) {
        event->accept();
        return;
    }
    event->ignore();
    aplicacao->terminate();
}

bool TfrmPrincipalTavro::eventFilter(QObject* watched, QEvent* event)
{
    // The box is left when the focus moves to another control of this window; the window losing
    // activation (another program, a dialog, a popup) keeps its focused control and leaves nothing.
    if (watched == edEmpresa && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            executarEvento([this] { edEmpresaExit(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPrincipalTavro::FormShow()
{
    tabGera->setVisible(false);

    const QString programa = platform::executableFolder() + QStringLiteral("TavroPCASP");
    if (platform::fileExists(programa))
        setWindowTitle(QStringLiteral("Gerador de Arquivos - Tavro - Atualizado dia ") +
                       dataAtualizacao(programa) + QStringLiteral("   Versão : ") + VERSAO_EXECUTAVEL());

    if (ParamStr(1) != QLatin1String("qz")) {
        platform::messageBox(this,
                             QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"),
                             QStringLiteral("Atenção"), platform::MB_ICONERROR);
        if (auto* aplicacao = platform::Application::instance())
            aplicacao->terminate();
    }

    StatusBar1Panels[2]->setText(QStringLiteral("Versão : ") + VERSAO_EXECUTAVEL());
    StatusBar1Panels[3]->setText(QStringLiteral("Usuário: ") + ParamStr(2));

    platform::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");

    {
        qrCliente.open();
        struct Fechar {
            platform::db::ClientDataSet& dados;
            ~Fechar() { dados.close(); }
        } fechar{qrCliente};
        // Each field is looked up before the row is asked for, so a missing column raises even on
        // an empty table, whose fields read as empty texts.
        auto campoDoPrimeiroRegistro = [this](const QString& nome) {
            const platform::db::Field campo = qrCliente.fieldByName(nome);
            return qrCliente.eof() ? QString() : campo.asString();
        };
        qrCliente.first();
        mexer = campoDoPrimeiroRegistro(QStringLiteral("MEXER"));
        StatusBar1Panels[1]->setText(campoDoPrimeiroRegistro(QStringLiteral("CLNT1")));
    }

    const platform::IniFile parametros(RETORNA_CAMINHO(QStringLiteral("D")) +
                                       QStringLiteral("TAVROPARAM.ini"));
    edEmpresa->setText(parametros.readString(QStringLiteral("SRP"), QStringLiteral("EMPRESA"), QString()));
    lblNome->setText(parametros.readString(QStringLiteral("SRP"), QStringLiteral("NOME"), QString()));
    edCaminho->setText(parametros.readString(QStringLiteral("SRP"), QStringLiteral("CAMINHO"), QString()));
}

void TfrmPrincipalTavro::SpeedButton1Click()
{
    close();
}

void TfrmPrincipalTavro::BitPararClick()
{
    Parar = true;
    close();
}

void TfrmPrincipalTavro::btnAbrirClick()
{
    const std::optional<QString> pasta =
        platform::ui::selectFolder(this, QStringLiteral("Salvar Arquivo em:"));
    if (!pasta)
        return;
    QString caminho = *pasta;
    if (!caminho.endsWith(QLatin1Char('/')))
        caminho += QLatin1Char('/');
    edCaminho->setText(caminho);
}

void TfrmPrincipalTavro::spGeraClick()
{
    PageControl1->setVisible(true);
    tabGera->setVisible(true);
}

void TfrmPrincipalTavro::edEmpresaExit()
{
    if (edEmpresa->text().isEmpty())
        lblNome->setText(QString());
}

void TfrmPrincipalTavro::mesEditado(const QString& texto)
{
    // A typed text selects the entry it spells exactly, and no entry otherwise; the box keeps the
    // text and the cursor where the user left them.
    const int indice = cbMesRef->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice != cbMesRef->currentIndex()) {
        QLineEdit* edicao = cbMesRef->lineEdit();
        const int cursor = edicao->cursorPosition();
        {
            const QSignalBlocker bloqueio(cbMesRef);
            cbMesRef->setCurrentIndex(indice);
            edicao->setText(texto);
        }
        edicao->setCursorPosition(cursor);
    }
    executarEvento([this] { cbMesRefChange(); });
}

void TfrmPrincipalTavro::cbMesRefChange()
{
    const QString MM = cbMesRef->currentText().left(2);
    if (MM == QLatin1String("TO")) {
        geracao::lerDataDiaMesAno(QStringLiteral("31/12/") + mexer);
        sDtIni = literalData(QStringLiteral("01"), QStringLiteral("01"), mexer);
        sDtFim = literalData(QStringLiteral("31"), QStringLiteral("12"), mexer);
        return;
    }
    const int mes = platform::strToInt(MM);
    const int ano = platform::strToInt(mexer);
    const std::uint16_t ultimo = ULTIMO_DIA_MES(std::uint16_t(mes), std::uint16_t(ano));
    const QString barra = QStringLiteral("/");
    // The program's own date texts read as day/month/year whatever the system's date separator.
    geracao::lerDataDiaMesAno(QStringLiteral("01/") + MM + barra + mexer);
    geracao::lerDataDiaMesAno(QStringLiteral("%1").arg(ultimo, 2, 10, QLatin1Char('0')) + barra + MM + barra +
                              mexer);
    sDtIni = literalData(QStringLiteral("01"), MM, mexer);
    sDtFim = literalData(QString::number(ultimo), MM, mexer);
}

void TfrmPrincipalTavro::btnGeraArqClick()
{
    geracao::GeraArquivos(*this);
}

void TfrmPrincipalTavro::btnVisualizarClick()
{
    MostrarFrmErros(Memo1.toPlainText());
}

void TfrmPrincipalTavro::btnEntidadeClick()
{
    PesquisarEmpresa(this, edEmpresa, lblNome);
}
