// Renders the purchase order's windows on a small shop with its back office standing in beside it into PNG
// files: stock_purchase_screenshots <folder>.
#include "PurchaseOrderRig.h"
#include "stock/purchase/TfrmVarebestillingFeilDlg.h"
#include "stock/purchase/TfrmVisningsordre.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "support/WhenModal.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    // Fusion is drawn by Qt itself, so the pictures do not follow the style of the desktop they
    // are made on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before the first window is created, because a QLocale made earlier would keep the old
    // default and its way of writing numbers and dates.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    PurchaseOrderRig rig;
    TfrmVarebestilling& window = rig.open();
    window.resize(1280, 900);
    // The set brings its two components along, so together with the next scan the picture shows
    // four lines: 5000, 5001, 5002 and 1001.
    rig.scan(QStringLiteral("5000"), 4);
    rig.scan(QStringLiteral("1001"), 2);
    shots.save(&window, QStringLiteral("TfrmVarebestilling"));
    window.bbtnNesteMeny->click();
    shots.save(&window, QStringLiteral("TfrmVarebestilling_nestemeny"));
    {
        TfrmVaremottakLukk closing(rig.prompter, &window);
        // The dialog blocks while it is open, so saveModal is handed the call that opens it and
        // takes the picture while that call runs.
        shots.saveModal(QStringLiteral("TfrmVaremottakLukk_varebestilling"),
                        [&closing] { closing.ExecuteForPurchaseOrder(); });
    }
    {
        TfrmVarebestillingFeilDlg rejected(rig.shop.connection(), &window);
        // Builds one rejected line. The rig's shop has product 1001 but not 9999, so the dialog is
        // pictured with a known and an unknown product.
        auto event = [](const QString& product, const QString& message) {
            auto made = TapiCreateCustomReplenishmentOrderValidationEvent::Create();
            made->ProductItemId = product;
            made->Message = message;
            return made;
        };
        const QList<IapiCreateCustomReplenishmentOrderValidationEvent> events{
            event(QStringLiteral("1001"), QStringLiteral("Varen er utgått")),
            event(QStringLiteral("9999"), QStringLiteral("Ukjent vare"))};
        shots.saveModal(QStringLiteral("TfrmVarebestillingFeilDlg"), [&] { rejected.Execute(events); });
    }
    {
        // Written before the display-order window is created and loaded, so the setting is already
        // there whenever the window reads it.
        rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("ShowOrderMinQty"),
                            QStringLiteral("2"));
        VisningsordreServices display{
            rig.shop.connection(),
            rig.ini,
            rig.prompter,
            {},
            [] { return TNullable<int>(5004); },
            [] { return TNullable<int>(5012); },
            [](const IapiProductOrderQueryRequest&) {
                // The answer is made up in memory and the request is ignored, so no service is
                // contacted: one order, 70, with two lines.
                auto reply = TapiProductOrderQueryResponse::Create();
                auto order = TapiProductOrderDto::Create();
                order->Id = 70;
                auto line = [](int id, const QString& product, const QString& name, double count) {
                    auto made = TapiProductOrderLineDto::Create();
                    made->Id = id;
                    made->ItemId = product;
                    made->ItemName = name;
                    made->OrderCount = count;
                    return made;
                };
                order->OrderLines = QList<IapiProductOrderLineDto>{
                    line(701, QStringLiteral("1001"), QStringLiteral("Melk"), 4),
                    line(702, QStringLiteral("5000"), QStringLiteral("Kaffesett"), 2)};
                reply->Orders = QList<IapiProductOrderDto>{order};
                return reply;
            },
            {},
            {},
            {}};
        auto* shown = new TfrmVisningsordre(std::move(display));
        // Fetches the order through the callback above; without this call there would be no lines
        // in the picture or in the count used below.
        shown->LoadVisningsordre();
        shown->resize(1280, 900);
        shots.save(shown, QStringLiteral("TfrmVisningsordre"));
        {
            // The inner block matters: the dialog lives on the stack with the window as its
            // parent, so it must be destroyed before the window is, or the window would delete it
            // as its child.
            TfrmVaremottakLukk closing(rig.prompter, shown);
            shots.saveModal(QStringLiteral("TfrmVaremottakLukk_visningsvarer"), [&closing, shown] {
                closing.ExecuteForDisplayOrder(shown->memOrdrelinje.recordCount());
            });
        }
        // Deleted here, while the rig's database, settings and prompter that it was given still
        // exist.
        delete shown;
    }
    return shots.exitCode();
}
