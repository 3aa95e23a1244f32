// Once a connection has loaded the driver library, the package-information window lists it with the
// units, description and run-only flag the build wrote into it.
#include "app/PackForm.h"
#include "platform/db/SqlConnection.h"
#include "support/SuiteFixture.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(PackFormDriver, TheDriverLibraryShowsItsUnitsDescriptionAndRunOnlyFlag)
{
    testing_support::SuiteFixture suite;
    platform::db::SqlConnection conexao;
    testing_support::configureSuiteConnection(conexao, suite.databasePath());
    // Opening the connection loads the driver library, so it appears among the libraries the
    // window lists.
    conexao.open();

    std::unique_ptr<TForm1> janela(new TForm1());
    // Turning off delete-on-close leaves the unique_ptr as the window's only owner.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    const QTreeWidgetItem* driver = nullptr;
    // The loop keeps the last top-level item whose path ends in the driver library's file name.
    for (int i = 0; i < janela->TreeView1->topLevelItemCount(); ++i)
        if (janela->TreeView1->topLevelItem(i)->text(0).endsWith("/libdbxfb.so"))
            driver = janela->TreeView1->topLevelItem(i);
    ASSERT_TRUE(driver);

    QStringList filhos;
    for (int i = 0; i < driver->childCount(); ++i)
        filhos << driver->child(i)->text(0);
    // The four children come in a fixed order, so child(0) holds the units and child(1) the
    // required libraries.
    EXPECT_EQ(filhos, (QStringList{"Contains", "Requires",
                                   "Description: Firebird driver of the Tavro generator", "Run Only"}));
    QStringList unidades;
    for (int i = 0; i < driver->child(0)->childCount(); ++i)
        unidades << driver->child(0)->child(i)->text(0);
    // Unit names end with a trailing space, so the exact text is matched.
    EXPECT_TRUE(unidades.contains("DriverEntry ")) << unidades.join(", ").toStdString();
    EXPECT_TRUE(unidades.contains("FbConnection "));
    QStringList requeridos;
    for (int i = 0; i < driver->child(1)->childCount(); ++i)
        requeridos << driver->child(1)->child(i)->text(0);
    EXPECT_TRUE(std::any_of(requeridos.begin(), requeridos.end(), [](const QString& nome) {
        // A prefix match accepts any versioned suffix of the Qt core library's file name.
        return nome.startsWith("libQt6Core.so");
    })) << requeridos.join(", ").toStdString();
    conexao.close();
}
