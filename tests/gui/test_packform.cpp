/*
 * Checks the package-information window TForm1 and the free function TextoFlagsUnidade with
 * GoogleTest and QtTest. Each window test builds a TForm1, either over the running process or over
 * a ModulosDeTeste catalog of in-memory records, then reads its QTreeWidget TreeView1 through the
 * helpers childTexts, childNamed and rootTexts. The tests fix the order and texts of the nodes,
 * what is left out when a module has no description, and how a module that throws mid-walk is
 * handled. They also check that the global Form1 follows the live window, that Escape closes and
 * deletes it, and how long texts are laid out and scrolled.
 */
#include "app/PackForm.h"
#include "platform/rtl/Exceptions.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// Collects the column-0 texts of direct children only, in tree order; grandchildren are skipped,
// so a caller goes down one level at a time.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Returns the first direct child whose column-0 text matches exactly, or nullptr, which lets a
// test ASSERT the node exists before reading it.
const QTreeWidgetItem* childNamed(const QTreeWidgetItem* item, const QString& text)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text)
            return item->child(i);
    return nullptr;
}
} // namespace

// Bit 1 gives Main Unit, bit 2 Package Unit and bit 4 Weak Unit, joined in that order inside
// parentheses: 6 = 2|4 gives " ( Package Unit Weak Unit )". A value with none of these bits, such
// as 0 or 8, yields a lone space, and 9 shows that bit 8 is ignored next to bit 1.
TEST(PackForm, UnitFlagTexts)
{
    const struct {
        int flags;
        const char* text;
    } cases[] = {
        {0, " "},
        {1, " ( Main Unit )"},
        {2, " ( Package Unit )"},
        {4, " ( Weak Unit )"},
        {6, " ( Package Unit Weak Unit )"},
        {7, " ( Main Unit Package Unit Weak Unit )"},
        {8, " "},
        {9, " ( Main Unit )"},
    };
    for (const auto& c : cases) {
        // Tags any failure with the flag value being checked.
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        EXPECT_EQ(TextoFlagsUnidade(c.flags), QString::fromLatin1(c.text));
    }
}

TEST(PackForm, ListsTheExecutableFirstWithItsUnitsAndRequiredLibraries)
{
    // QPointer becomes null when the widget is deleted, which later checks rely on; the default
    // constructor is expected to list the running test binary and its libraries.
    QPointer<TForm1> window = new TForm1();
    EXPECT_EQ(Form1, window.data());
    EXPECT_EQ(window->windowTitle(), "Package Information");
    QTreeWidget* tree = window->TreeView1;
    // At least two roots: the executable and at least one shared library.
    ASSERT_GT(tree->topLevelItemCount(), 1);

    const QTreeWidgetItem* program = tree->topLevelItem(0);
    // The executable is compared by canonical path through /proc/self/exe, so symlinks in how the
    // test was started do not matter.
    EXPECT_EQ(program->text(0), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QTreeWidgetItem* contains = childNamed(program, "Contains");
    const QTreeWidgetItem* required = childNamed(program, "Requires");
    ASSERT_TRUE(contains && required);
    // Contains must be the first child and Requires the second, not merely present.
    EXPECT_EQ(program->child(0), contains);
    EXPECT_EQ(program->child(1), required);

    const QStringList units = childTexts(contains);
    // Unit texts always carry the flag suffix, so a unit without flags ends in one space, as in
    // "PackForm "; the whole list is printed on failure.
    EXPECT_TRUE(units.contains("TavroPCASP ( Main Unit )")) << units.join(", ").toStdString();
    EXPECT_TRUE(units.contains("PackForm "));
    EXPECT_TRUE(units.contains("funcoes_tce "));
    EXPECT_TRUE(units.contains("Cp1252 "));

    const QStringList needed = childTexts(required);
    // Sonames carry version suffixes that differ between systems, so only the prefix is matched.
    EXPECT_TRUE(std::any_of(needed.begin(), needed.end(), [](const QString& n) {
        return n.startsWith("libQt6Widgets.so");
    })) << needed.join(", ").toStdString();
    EXPECT_TRUE(
        std::any_of(needed.begin(), needed.end(), [](const QString& n) { return n.startsWith("libc.so"); }));

    EXPECT_TRUE(childTexts(program).contains("Description: Tavro digital accounting file generator"));

    // Other libraries list no units and, carrying no description, no description or flag nodes.
    const QTreeWidgetItem* library = nullptr;
    // Starts at 1 to skip the executable; if several roots match, the last one is kept.
    for (int i = 1; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).contains("libQt6Core.so"))
            library = tree->topLevelItem(i);
    ASSERT_TRUE(library);
    EXPECT_EQ(childTexts(library), (QStringList{"Contains", "Requires"}));
    EXPECT_EQ(childNamed(library, "Contains")->childCount(), 0);
    EXPECT_GT(childNamed(library, "Requires")->childCount(), 0);
    // Deleting the window must set the global Form1 back to nullptr.
    delete window;
    EXPECT_EQ(Form1, nullptr);
}

TEST(PackForm, EscapeClosesAndFreesTheWindowFromTheTreeAndFromTheWindow)
{
    // The same check runs twice, with Escape sent once to the focused tree and once to the window,
    // because the key reaches a different widget first in each case.
    for (bool fromTree : {true, false}) {
        SCOPED_TRACE(fromTree ? "Escape on the tree" : "Escape on the window");
        QPointer<TForm1> window = new TForm1();
        window->show();
        // Key clicks are sent only once the window is actually exposed on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QWidget* target = fromTree ? static_cast<QWidget*>(window->TreeView1) : window.data();
        if (fromTree)
            window->TreeView1->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // QTRY_VERIFY keeps processing events until the QPointer becomes null or its timeout
        // expires, so a deletion done later through the event loop is still seen.
        QTRY_VERIFY(window.isNull());
        EXPECT_EQ(Form1, nullptr);
    }
}

namespace {
// Modules as a test lays them out; a module can fail when its description or its package
// information is read.
class ModulosDeTeste : public platform::ModuleCatalog {
public:
    // One fake module: its path, its description, the package information it reports, and at which
    // read, if any, it throws.
    struct Modulo {
        QString nome;
        QString descricao;
        platform::PackageInfo info;
        enum { Nenhuma, NaDescricao, NaInformacao } falha = Nenhuma;
    };
    // modules() reports the modules in the order of this list.
    QList<Modulo> lista;

    // Each LoadedModule carries the address of its Modulo as handle, so lista must stay unchanged
    // and alive while a TForm1 built on this catalog reads it.
    QList<platform::LoadedModule> modules() const override
    {
        QList<platform::LoadedModule> modulos;
        for (const Modulo& modulo : lista)
            modulos.append({modulo.nome, &modulo});
        return modulos;
    }
    QString description(const platform::LoadedModule& modulo) const override
    {
        // Turns the handle set by modules() back into its Modulo; only handles from this same
        // catalog can be read this way.
        const Modulo& m = *static_cast<const Modulo*>(modulo.handle);
        // Throws only for a module set to fail at the description, with a message naming its path.
        if (m.falha == Modulo::NaDescricao)
            throw platform::Exception(QStringLiteral("Cannot load %1").arg(m.nome));
        return m.descricao;
    }
    platform::PackageInfo packageInfo(const platform::LoadedModule& modulo) const override
    {
        const Modulo& m = *static_cast<const Modulo*>(modulo.handle);
        // Throws only for a module set to fail at the package information; every other module
        // returns its stored info.
        if (m.falha == Modulo::NaInformacao)
            throw platform::Exception(QStringLiteral("%1 carries no package information").arg(m.nome));
        return m.info;
    }
};

// Column-0 texts of every top-level item, in order.
QStringList rootTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}
} // namespace

// The first path is 5 + 245 + 3 = 253 characters long, so the 199-character cut applies to it.
TEST(PackForm, NodesOfEachModuleInOrderWithNamesCutTo199Characters)
{
    const QString longo = QStringLiteral("/opt/") + QString(245, QLatin1Char('x')) + QStringLiteral(".so");
    ModulosDeTeste modulos;
    // Unit flags 0, 1 and Package|Weak give " ", " ( Main Unit )" and " ( Package Unit Weak Unit
    // )"; the required libraries stay in the given order, libb before liba, so nothing sorts them.
    modulos.lista = {
        {longo,
         "Fake runtime",
         {platform::ModuleDesignOnly | platform::ModuleRunOnly,
          {{"Zeta", 0}, {"Main", 1}, {"Alpha", platform::UnitPackage | platform::UnitWeak}},
          {"libb.so.2", "liba.so.1"}}},
        {"/opt/nodesc.so", "", {platform::ModuleDesignOnly | platform::ModuleRunOnly, {{"Only", 8}}, {}}},
        {"/opt/designonly.so", "Design package", {platform::ModuleDesignOnly, {}, {}}},
    };
    QPointer<TForm1> window = new TForm1(nullptr, modulos);
    const QTreeWidget* tree = window->TreeView1;

    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Only the first 199 of the 253 characters are kept.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), longo.left(199));
    EXPECT_EQ(rootTexts(tree).mid(1), (QStringList{"/opt/nodesc.so", "/opt/designonly.so"}));

    const QTreeWidgetItem* first = tree->topLevelItem(0);
    // With a description, the children come as Contains, Requires, the description, then one node
    // per module flag set: Design Only before Run Only.
    EXPECT_EQ(childTexts(first),
              (QStringList{"Contains", "Requires", "Description: Fake runtime", "Design Only", "Run Only"}));
    EXPECT_EQ(childTexts(first->child(0)),
              (QStringList{"Zeta ", "Main ( Main Unit )", "Alpha ( Package Unit Weak Unit )"}));
    EXPECT_EQ(childTexts(first->child(1)), (QStringList{"libb.so.2", "liba.so.1"}));

    // Without a description neither the description nor the flag nodes appear.
    EXPECT_EQ(childTexts(tree->topLevelItem(1)), (QStringList{"Contains", "Requires"}));
    // Flag 8 is none of the three unit flags, so only the trailing space is added.
    EXPECT_EQ(childTexts(tree->topLevelItem(1)->child(0)), QStringList{"Only "});
    EXPECT_EQ(childTexts(tree->topLevelItem(2)),
              (QStringList{"Contains", "Requires", "Description: Design package", "Design Only"}));

    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        SCOPED_TRACE(tree->topLevelItem(i)->text(0).toStdString());
        // After construction nothing is expanded, neither a root nor its Contains node.
        EXPECT_FALSE(tree->topLevelItem(i)->isExpanded());
    }
    EXPECT_FALSE(first->child(0)->isExpanded());
    delete window;
}

TEST(PackForm, AFailingModuleStopsTheWalkWithTheDefaultBoxAndTheWindowStillOpens)
{
    using Modulo = ModulosDeTeste::Modulo;
    // Where the read fails decides what the broken root keeps. A throw from description() leaves
    // it with no children, and a throw from packageInfo() leaves Contains and Requires but no
    // description node. The box text is the exception message with a full stop added, e.g. "Cannot
    // load /opt/broken.so."
    const struct {
        decltype(Modulo::falha) falha;
        QStringList filhosDoQueFalhou;
        const char* texto;
    } casos[] = {
        {Modulo::NaDescricao, {}, "Cannot load /opt/broken.so."},
        {Modulo::NaInformacao, {"Contains", "Requires"}, "/opt/broken.so carries no package information."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        ModulosDeTeste modulos;
        // The good module before the broken one stays fully listed; the third one gets no root at
        // all because the walk stops at the second.
        modulos.lista = {{"/opt/good.so", "Good", {0, {{"Unit", 0}}, {}}},
                         {"/opt/broken.so", "Broken", {0, {{"Lost", 0}}, {}}, caso.falha},
                         {"/opt/never.so", "", {}}};
        // Records each message box shown while it lives, so their count, text and flags can be
        // checked.
        testing_support::MessageBoxRecorder caixas;
        QPointer<TForm1> window = new TForm1(nullptr, modulos);
        // Exactly one box, with MB_ICONERROR as its only flag.
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].text, QString::fromLatin1(caso.texto));
        EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONERROR);

        const QTreeWidget* tree = window->TreeView1;
        EXPECT_EQ(rootTexts(tree), (QStringList{"/opt/good.so", "/opt/broken.so"}));
        // The good module has flags 0, so no flag node follows its description.
        EXPECT_EQ(childTexts(tree->topLevelItem(0)),
                  (QStringList{"Contains", "Requires", "Description: Good"}));
        EXPECT_EQ(childTexts(tree->topLevelItem(1)), caso.filhosDoQueFalhou);

        // The window still works after the error: it shows and closes on Escape.
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(window.isNull());
    }
}

TEST(PackForm, WindowLayoutAndColours)
{
    ModulosDeTeste semModulos;
    // Owned by unique_ptr, so delete-on-close is turned off to stop Qt deleting the window a
    // second time.
    std::unique_ptr<TForm1> window(new TForm1(nullptr, semModulos));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->size(), QSize(390, 377));
    // The tree fills the whole client area of the window.
    EXPECT_EQ(window->TreeView1->geometry(), window->rect());
    EXPECT_EQ(window->TreeView1->indentation(), 19);
    EXPECT_EQ(window->TreeView1->font().pixelSize(), 11);
    EXPECT_EQ(window->font().pixelSize(), 11);
    const Qt::WindowFlags flags = window->windowFlags();
    // Both minimise/maximise and close buttons must be requested.
    EXPECT_TRUE(flags.testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    const QImage image = window->TreeView1->viewport()->grab().toImage();
    // A pixel two in from the bottom-right corner of the empty viewport gives the background
    // colour, which must be black.
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(0, 0, 0));
}

TEST(PackForm, LongPathsScrollSidewaysAndShowWhole)
{
    const QString caminho = QStringLiteral("/usr/lib/x86_64-linux-gnu/") + QString(60, QLatin1Char('m')) +
                            QStringLiteral("/libmodulo-muito-comprido.so.6");
    const QString unidade = QStringLiteral("UnidadeDeNomeBemMaisComprido") + QString(70, QLatin1Char('u'));
    ModulosDeTeste modulos;
    modulos.lista = {{caminho, "", {0, {{unidade, 0}}, {"libcurta.so.1"}}}, {"/opt/curto.so", "", {}}};
    std::unique_ptr<TForm1> window(new TForm1(nullptr, modulos));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidget* tree = window->TreeView1;
    // With eliding off, a text wider than the column is not cut with an ellipsis and has to be
    // reached by horizontal scrolling.
    EXPECT_EQ(tree->textElideMode(), Qt::ElideNone);

    // The rightmost lime pixel of what the tree shows, scrolled as far right as it goes.
    const auto fimDoTextoNoFim = [tree] {
        // Pending events are processed first so the scroll range matches the current column width.
        // The viewport is then scrolled fully right and scanned for the rightmost pixel with green
        // above 0x80. Each row only looks to the right of the best column found so far, which
        // still yields the overall maximum.
        QApplication::processEvents();
        tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
        const QImage imagem = tree->viewport()->grab().toImage();
        // -1 means no bright pixel was found, which makes the first check below fail.
        int direita = -1;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = direita + 1; x < imagem.width(); ++x)
                if (imagem.pixelColor(x, y).green() > 0x80)
                    direita = x;
        return std::pair{direita, imagem.width()};
    };
    // Collapsed, the widest visible text is the path (well under the 199-character cut, so shown
    // whole); expanded, it is the unit name with its trailing space.
    for (const bool expandido : {false, true}) {
        SCOPED_TRACE(expandido ? "Contains expanded" : "collapsed");
        tree->topLevelItem(0)->setExpanded(expandido);
        tree->topLevelItem(0)->child(0)->setExpanded(expandido);
        QApplication::processEvents();
        const QFontMetrics metricas(tree->font());
        const QString maisLongo = expandido ? unidade + QLatin1Char(' ') : caminho;
        EXPECT_TRUE(tree->horizontalScrollBar()->isVisible());
        // The column must be at least as wide as the widest visible text in the tree's font.
        EXPECT_GE(tree->columnWidth(0), metricas.horizontalAdvance(maisLongo));
        const auto [direita, largura] = fimDoTextoNoFim();
        EXPECT_GT(direita, largura / 2); // the ends of the long texts are in view
        EXPECT_LT(direita, largura - 1); // and nothing runs past the right edge
        // Scrolls back to the left so the next pass starts from the same place.
        tree->horizontalScrollBar()->setValue(0);
    }
}
