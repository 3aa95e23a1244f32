#pragma once

#include "platform/rtl/Modules.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// The hidden package-information window: every module loaded in the process, with the units it
// contains and the libraries it requires.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    // The tree lists the modules the catalog names: the process's own unless another is given.
    explicit TForm1(QWidget* parent = nullptr,
                    const platform::ModuleCatalog& modulos = platform::processModuleCatalog());
    ~TForm1() override;

    QTreeWidget* TreeView1;

    // Adds one module's nodes; true keeps the walk going.
    bool ADICIONA_MODULO(const platform::LoadedModule& module);
    void ADICIONA_UNIDADE_PACOTE(const QString& nome, int tipo, int flags);

    enum TipoEntrada { UnidadeContida, PacoteRequerido, ArquivoPacote };

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Key preview: the window sees every key before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    const platform::ModuleCatalog& modulos_;
    QTreeWidgetItem* noContem_ = nullptr;
    QTreeWidgetItem* noRequer_ = nullptr;
};

extern TForm1* Form1;

// The text a unit's flags add to its name: " ( Main Unit )", " ( Package Unit Weak Unit )", or
// one blank when no flag applies.
QString TextoFlagsUnidade(int flags);

// Start-up's hidden mode: creates the window (setting Form1) and shows it modally; it frees itself
// when closed.
void MostrarInformacaoPacotes();
