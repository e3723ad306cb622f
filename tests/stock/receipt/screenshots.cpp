// Renders the goods receipt's windows on a small shop with its back office standing in beside it into PNG
// files: stock_receipt_screenshots <folder>.
#include "GoodsReceiptRig.h"
#include "stock/receipt/GoodsReceiptStore.h"
#include "stock/receipt/TfrmOrdreSokFraLumora.h"
#include "stock/receipt/TfrmVaremottakAvvik.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"
#include "stock/receipt/TfrmVaremottakSok.h"
#include "support/WhenModal.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    GoodsReceiptRig rig;
    rig.backOffice.addOrder(7001, 8, 1,
                            {{QStringLiteral("1001"), QStringLiteral("Melk"), 6, 4},
                             {QStringLiteral("123456789"), QStringLiteral("Kaffe"), 2, 2}});
    TfrmVaremottak& window = rig.open();
    window.resize(1280, 900);
    rig.scan(QStringLiteral("1001"), 5);
    rig.scan(QStringLiteral("123456789"), 2);
    shots.saveModal(QStringLiteral("TfrmOrdreSokFraLumora"), [&window] { window.btnReference->click(); });
    whenModal<TfrmOrdreSokFraLumora>([](TfrmOrdreSokFraLumora* search) { search->OKBtn->click(); });
    window.btnReference->click();
    shots.save(&window, QStringLiteral("TfrmVaremottak"));
    window.findChild<QPushButton*>(QStringLiteral("bbtnNesteMeny"))->click();
    shots.save(&window, QStringLiteral("TfrmVaremottak_nestemeny"));
    {
        TfrmVaremottakAvvik deviations(
            rig.prompter, [] {}, &window);
        shots.saveModal(QStringLiteral("TfrmVaremottakAvvik"),
                        [&] { deviations.Execute(window.Receipt().Tables()); });
    }
    {
        TfrmVaremottakLukk closing(rig.prompter, &window);
        shots.saveModal(QStringLiteral("TfrmVaremottakLukk"),
                        [&] { closing.Execute(window.Receipt().Tables()); });
    }
    window.Receipt().SaveLocally();
    {
        GoodsReceiptStore store(rig.shop.connection());
        TfrmVaremottakSok list(store, rig.prompter, &window);
        shots.saveModal(QStringLiteral("TfrmVaremottakSok"), [&list] { list.Execute(); });
    }
    {
        TfrmVaremottakMetodeVelger chooser;
        shots.saveModal(QStringLiteral("TfrmVaremottakMetodeVelger"), [&chooser] { chooser.Execute(); });
    }
    return shots.exitCode();
}
