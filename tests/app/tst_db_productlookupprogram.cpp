/*
 * Opens the product search from the main window's action and checks that it comes up for looking
 * up, not for choosing a product. LookupTill fills a shop with two products, binds the search into
 * the main window's parts and opens the window. The test sets a handler for the next modal window,
 * triggers the action, and compares what the handler saw once the search is closed.
 */
#include "app/SalesLookupBinding.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "ProgramMainWindowRig.h"
#include "sales/lookup/VareSok.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <memory>
#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The till program's main window over a shop with two products, its sale's windows bound as the program
// binds them, without devices.
struct LookupTill : ProgramMainWindowRig
{
    LookupTill()
    {
        database.connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                                   "('8101', 'Kopp hvit', 100, 25), ('8102', 'Kaffe mørk', 49.9, 15)");
        iniFileName();
        // The pointer is to a member of this till, so the destructor clears it again before that
        // member is destroyed.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);

        MainWindowParts parts = this->parts();
        BindSalesLookup(parts, [] { return nullptr; });
        open(std::move(parts));
    }
    ~LookupTill()
    {
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    SeededKeyboardLayouts layouts;
};

} // namespace

// The main window's "Vareoppslag" opens the product search of the program.
class TestDbProductLookupProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vareoppslagOpensTheShopsSearchAsALookUp()
    {
        LookupTill till;
        bool shownAsLookUp = false;
        // Starts at -1, a count no model returns, so a handler that stopped early cannot pass for
        // a search without hits.
        int found = -1;
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* search = qobject_cast<TfrmVareSok*>(shown);
            QVERIFY(search);
            QVERIFY(!qobject_cast<TfrmVareSokAPI*>(shown));
            // The hidden OK button is the sign of a look-up: there is nothing to accept, and the
            // window is left through CancelBtn.
            shownAsLookUp = !search->OKBtn->isVisible();
            // Written in lower case, "kaffe" has to find "Kaffe mørk" and pass over "Kopp hvit",
            // which gives one row.
            search->edSok->setText(QStringLiteral("kaffe"));
            search->SearchNow();
            found = search->grdVare->model()->rowCount();
            ModalDriver::click(shown, "CancelBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaresok"))->trigger();
        QVERIFY(shownAsLookUp);
        QCOMPARE(found, 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbProductLookupProgram)
#include "tst_db_productlookupprogram.moc"
