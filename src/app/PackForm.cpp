/*
 * Shows loaded modules as a tree. On construction it walks the catalog, and for each module adds a
 * root named by its file, Contains and Requires nodes filled from its package information, and
 * description and option nodes. ADICIONA_MODULO points noContem_ and noRequer_ at the current
 * module's nodes, and ADICIONA_UNIDADE_PACOTE appends to them, so it must follow that call. Esc
 * closes the window from any child, and the window deletes itself on close.
 */
#include "app/PackForm.h"

#include "platform/ui/Application.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at the window
// being destroyed.
TForm1* Form1 = nullptr;

namespace {
// Module file names are read into a buffer of 200 characters, the last one its terminator.
constexpr int kMaximoNomeModulo = 199;

QTreeWidgetItem* adicionarNo(QTreeWidgetItem* pai, const QString& texto)
{
    auto* item = new QTreeWidgetItem(pai, QStringList{texto});
    item->setExpanded(false);
    return item;
}
} // namespace

QString TextoFlagsUnidade(int flags)
{
    // Starts with one blank; example: UnitMain and UnitWeak give " Main Unit Weak Unit ", which is
    // wrapped to " ( Main Unit Weak Unit )".
    QString texto = QStringLiteral(" ");
    if (flags & platform::UnitMain)
        texto += QStringLiteral("Main Unit ");
    if (flags & platform::UnitPackage)
        texto += QStringLiteral("Package Unit ");
    if (flags & platform::UnitWeak)
        texto += QStringLiteral("Weak Unit ");
    if (texto != QStringLiteral(" "))
        texto = QStringLiteral(" (") + texto + QStringLiteral(")");
    return texto;
}

TForm1::TForm1(QWidget* parent, const platform::ModuleCatalog& modulos) : QDialog(parent), modulos_(modulos)
{
    Form1 = this;
    // The window frees itself when closed, so MostrarInformacaoPacotes keeps no pointer to delete.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Package Information"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(11);
    setFont(fonte);
    resize(390, 377);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    QFont fonteArvore(QStringLiteral("Courier New"));
    fonteArvore.setPixelSize(11);
    fonteArvore.setStyleHint(QFont::Monospace);
    TreeView1->setFont(fonteArvore);
    // A module's path is read whole: the column grows with the longest node shown and the tree
    // scrolls sideways instead of cutting the text short.
    TreeView1->setTextElideMode(Qt::ElideNone);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TreeView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette cores = TreeView1->palette();
    cores.setColor(QPalette::Base, QColor(0x00, 0x00, 0x00));
    cores.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    TreeView1->setPalette(cores);
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: #000000; color: #00FF00; }"));

    TreeView1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeView1);

    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());

    FormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    try {
        // The walk stops early at the first module for which ADICIONA_MODULO returns false.
        for (const platform::LoadedModule& modulo : modulos_.modules())
            if (!ADICIONA_MODULO(modulo))
                break;
    } catch (const std::exception& erro) {
        // The window still opens with what the walk had added.
        platform::Application::instance()->showException(erro);
    }
}

bool TForm1::ADICIONA_MODULO(const platform::LoadedModule& modulo)
{
    // Names longer than 199 characters are cut to that length.
    const QString nome = modulo.fileName.left(kMaximoNomeModulo);
    auto* raiz = new QTreeWidgetItem(TreeView1, QStringList{nome});

    const QString descricao = modulos_.description(modulo);
    // These two members point at this module's nodes until the next module replaces them.
    noContem_ = adicionarNo(raiz, QStringLiteral("Contains"));
    noRequer_ = adicionarNo(raiz, QStringLiteral("Requires"));

    const platform::PackageInfo info = modulos_.packageInfo(modulo);
    for (const platform::PackageUnit& unidade : info.units)
        ADICIONA_UNIDADE_PACOTE(unidade.name, UnidadeContida, unidade.flags);
    for (const QString& requerido : info.requiredLibraries)
        ADICIONA_UNIDADE_PACOTE(requerido, PacoteRequerido, 0);

    // The Design Only and Run Only nodes appear only for a module that has a description.
    if (!descricao.isEmpty()) {
        adicionarNo(raiz, QStringLiteral("Description: ") + descricao);
        if (info.flags & platform::ModuleDesignOnly)
            adicionarNo(raiz, QStringLiteral("Design Only"));
        if (info.flags & platform::ModuleRunOnly)
            adicionarNo(raiz, QStringLiteral("Run Only"));
    }
    return true;
}

void TForm1::ADICIONA_UNIDADE_PACOTE(const QString& nome, int tipo, int flags)
{
    const QString textoFlags = TextoFlagsUnidade(flags);
    // Flags are shown for contained units only; any other type, such as ArquivoPacote, adds no
    // node.
    if (tipo == UnidadeContida)
        adicionarNo(noContem_, nome + textoFlags);
    else if (tipo == PacoteRequerido)
        adicionarNo(noRequer_, nome);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the window wherever the focus is (the tree passes keys it does not use up here).
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Esc is consumed here, so the focused control never receives it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MostrarInformacaoPacotes()
{
    // Parentless and with the process's module catalog; exec blocks until the window closes, and
    // the delete-on-close attribute then frees it.
    auto* janela = new TForm1();
    janela->exec();
}
