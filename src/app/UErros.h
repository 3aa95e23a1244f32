#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class GradientPanel;
}

// What the error report's header shows of the client (CADCLI).
struct DadosCliente {
    QString nome;     // CLNT1
    QString endereco; // ENDERE
    QString cgc;      // CGC
};

// Reads the first row of CADCLI through the given dataset (its command text selects from CADCLI),
// closing it again whatever happens. An empty table gives empty texts.
DadosCliente LerDadosCliente(platform::db::ClientDataSet& qrCliente);

// The window that shows the problems a run found, lets the user edit the text and prints it with
// a header naming the client and the fiscal year.
class TFrmErros : public QDialog {
    Q_OBJECT
public:
    explicit TFrmErros(QWidget* parent = nullptr);
    ~TFrmErros() override;

    // Where "Imprimir" takes the client's row from (read anew at every print) and the fiscal year.
    std::function<DadosCliente()> LerCliente;
    QString Exercicio;

    platform::GradientPanel* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Imprimir"
    QPushButton* BitBtn2 = nullptr; // "Sair"
    QFrame* Panel3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    platform::report::Report Relatorio;
    platform::report::ReportLabel* lblNome = nullptr;
    platform::report::ReportLabel* lblEndereco = nullptr;
    platform::report::ReportLabel* lblCGC = nullptr;
    platform::report::ReportLabel* lblExercicio = nullptr;
    platform::report::StretchingMemo* ppMemo1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void RelatorioBeforePrint();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void criarPainelTitulo();
    void criarPainelBotoes();
    void criarPainelMemo();
    void criarRelatorio();
};

// The window while it is open, null otherwise.
extern TFrmErros* FrmErros;

// "Visualizar Erros": opens the window modally holding the run's report text, and frees it when it
// closes. "Imprimir" reads the client through lerCliente and prints the fiscal year given.
void MostrarFrmErros(const QString& textoRelatorio, std::function<DadosCliente()> lerCliente,
                     const QString& exercicio);
// The same for the main window: the client through its qrCliente, the fiscal year from its mexer.
void MostrarFrmErros(const QString& textoRelatorio);
