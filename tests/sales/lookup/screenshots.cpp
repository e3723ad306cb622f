// Renders the product search, product information, currency and upsell windows and the button panels into PNG
// files so a person can look at them: screenshots <folder>.
#include "frame/db/Connection.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/TastaturFull.h"
#include "sales/lookup/MersalgVare.h"
#include "sales/lookup/PrisIValuta.h"
#include "sales/lookup/SpecialOrderButtons.h"
#include "sales/lookup/Varegruppesalg.h"
#include "sales/lookup/Vareinfo.h"
#include "sales/lookup/VareSok.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedDatabase.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>

#include "frame/config/Registry.h"

namespace {

// Accepts any level and leaves the id and name untouched, so the login never stands in the way of
// the picture.
struct ShotLogin final : IExtraSaleLogin
{
    bool Login(int, QString*, QString*) override { return true; }
};

} // namespace

// Each window gets its own block and is gone before the next one is built. The database, prompter
// and layouts they share are declared ahead of the blocks and outlive them.
int main(int argc, char** argv)
{
    // Fusion is drawn by Qt itself and not by the platform, which keeps the pictures alike between
    // machines.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Applies to QLocale objects created later, so it has to come before the windows format
    // numbers.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));

    QWidget mainWindow;
    QFont font = QApplication::font();
    // The main window is not shown; it gives MainWindowLink a window with a 14 point font and the
    // size of the screen.
    font.setPointSize(14);
    mainWindow.setFont(font);
    mainWindow.resize(1024, 768);
    MainWindowLink::setWindow(&mainWindow);
    SeededKeyboardLayouts layouts;
    TfraTastaturFull::setDefaultServices(nullptr, &layouts);

    UpgradedDatabase database;
    db::Connection& c = database.connection();
    const char* const names[] = {"Kaffe mørk 500 g", "Kaffe lys 500 g", "Kaffefilter nr. 4",
                                 "Kaffekopp hvit"};
    // Gives products 700 to 703 with prices 49.9, 59.9, 69.9 and 79.9.
    for (int i = 0; i < 4; ++i)
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES (?, ?, ?)",
               {QStringLiteral("70%1").arg(i), QString::fromUtf8(names[i]), 49.9 + 10 * i});
    // Product 703 is left out of the groups, and 702 differs from the other two in
    // vg_brukvareprisen.
    c.exec("INSERT INTO varegruppe (vg_va_id, vg_brukvareprisen) VALUES ('700', 1), ('701', 1), ('702', 0)");
    c.exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_pris, spk_antall, spk_aktiv) "
           "VALUES (1, 'Tre', 3, 100, 3, 1), (2, 'Ti', 1, 10, 0, 1)");
    c.exec("INSERT INTO mersalgvare (msv_va_id) VALUES ('700')");

    ScriptedPrompter prompter;
    ProductSearchServices services{c, ProductSearchSettings()};
    services.prompter = &prompter;
    {
        TfrmVareSok window(services);
        window.fraTastaturFull->Initialize();
        window.edSok->setText(QStringLiteral("kaffe"));
        // Called directly so that the search has run before the picture is taken; the names of all
        // four products contain the word searched for.
        window.SearchNow();
        shots.save(&window, QStringLiteral("TfrmVareSok"));
    }
    {
        TfrmVareSokAPI window(services);
        window.fraTastaturFull->Initialize();
        window.edSok->setText(QStringLiteral("kaffe"));
        window.SearchNow();
        shots.save(&window, QStringLiteral("TfrmVareSokAPI"));
    }
    {
        TfrmPrisIValuta window(c, QStringLiteral("0.00"));
        // Only the current page of a tab widget is visible, so the wanted one is chosen first.
        window.pcValuta->setCurrentWidget(window.tsOppgiPris);
        shots.save(&window, QStringLiteral("TfrmPrisIValuta"));
    }
    {
        VareInfoResult result;
        // The result is put together by hand, with one department that has stock and one that has
        // none; 101 is also the number passed to the window.
        result.stock = db::Rows({"ik_avdelingsnummer", "ku_adresse1", "bh_antall", "VA_NAVN", "Utgaatt"},
                                {{"101", "Storgata", 4.0, "Kaffe mørk 500 g", "Nei"},
                                 {"102", "Torget", 0.0, "Kaffe mørk 500 g", "Nei"}});
        TfrmVareinfo window(result, QStringLiteral("101"), QStringLiteral("0.00"));
        shots.save(&window, QStringLiteral("TfrmVareinfo"));
    }
    {
        ShotLogin login;
        TfrmMersalgVare window(c, prompter, login, 2, [] { return std::optional<QString>(); });
        // Execute is handed over as a callback, because the picture must be taken while the dialog
        // is open.
        shots.saveModal(QStringLiteral("TfrmMersalgVare"), [&] { window.Execute(); });
    }
    {
        QTemporaryDir folder;
        // The settings file lies in a temporary folder, which is removed at the end of the block,
        // so nothing is left on the machine.
        Registry registry(folder.filePath(QStringLiteral("registry.ini")));
        QWidget panel;
        panel.resize(600, 300);
        TfrmVaregruppesalg groups(nullptr, &panel, 56, 5, 5, &registry);
        // The connection must be set before LoadData, which fills the panel from the tables above.
        groups.SetAdoConnection(&c);
        groups.LoadData();
        groups.GroupButtonClick(-1);
        shots.save(&panel, QStringLiteral("TfrmVaregruppesalg"));
    }
    {
        // The parent is declared before its child so that it is destroyed last. A parent destroyed
        // first would try to delete the child, which lives on the stack.
        QWidget parent;
        parent.resize(300, 200);
        TSpecialOrderButtons buttons(&parent, c);
        buttons.resize(300, 200);
        buttons.Execute();
        shots.save(&parent, QStringLiteral("TSpecialOrderButtons"));
    }
    return shots.exitCode();
}
