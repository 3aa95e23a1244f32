#include "app/PackForm.h"

#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

const QTreeWidgetItem* childNamed(const QTreeWidgetItem* item, const QString& text)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text)
            return item->child(i);
    return nullptr;
}
} // namespace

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
    for (const auto& c : cases)
        EXPECT_EQ(TextoFlagsUnidade(c.flags), QString::fromLatin1(c.text)) << c.flags;
}

TEST(PackForm, ListsTheExecutableFirstWithItsUnitsAndRequiredLibraries)
{
    QPointer<TForm1> window = new TForm1();
    EXPECT_EQ(Form1, window.data());
    EXPECT_EQ(window->windowTitle(), "Package Information");
    QTreeWidget* tree = window->TreeView1;
    ASSERT_GT(tree->topLevelItemCount(), 1);

    const QTreeWidgetItem* program = tree->topLevelItem(0);
    EXPECT_EQ(program->text(0), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QTreeWidgetItem* contains = childNamed(program, "Contains");
    const QTreeWidgetItem* required = childNamed(program, "Requires");
    ASSERT_TRUE(contains && required);
    EXPECT_EQ(program->child(0), contains);
    EXPECT_EQ(program->child(1), required);

    const QStringList units = childTexts(contains);
    EXPECT_TRUE(units.contains("TavroPCASP ( Main Unit )")) << units.join(", ").toStdString();
    EXPECT_TRUE(units.contains("PackForm "));
    EXPECT_TRUE(units.contains("funcoes_tce "));
    EXPECT_TRUE(units.contains("Cp1252 "));

    const QStringList needed = childTexts(required);
    EXPECT_TRUE(std::any_of(needed.begin(), needed.end(), [](const QString& n) {
        return n.startsWith("libQt6Widgets.so");
    })) << needed.join(", ").toStdString();
    EXPECT_TRUE(
        std::any_of(needed.begin(), needed.end(), [](const QString& n) { return n.startsWith("libc.so"); }));

    EXPECT_TRUE(childTexts(program).contains("Description: Tavro digital accounting file generator"));

    // Other libraries list no units and, carrying no description, no description or flag nodes.
    const QTreeWidgetItem* library = nullptr;
    for (int i = 1; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).contains("libQt6Core.so"))
            library = tree->topLevelItem(i);
    ASSERT_TRUE(library);
    EXPECT_EQ(childTexts(library), (QStringList{"Contains", "Requires"}));
    EXPECT_EQ(childNamed(library, "Contains")->childCount(), 0);
    EXPECT_GT(childNamed(library, "Requires")->childCount(), 0);
    delete window;
    EXPECT_EQ(Form1, nullptr);
}

TEST(PackForm, EscapeClosesAndFreesTheWindowFromTheTreeAndFromTheWindow)
{
    for (bool fromTree : {true, false}) {
        QPointer<TForm1> window = new TForm1();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QWidget* target = fromTree ? static_cast<QWidget*>(window->TreeView1) : window.data();
        if (fromTree)
            window->TreeView1->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(window.isNull());
        EXPECT_EQ(Form1, nullptr);
    }
}
