// Renders the order list with a few orders of each list type, against the stand-in back office, the
// amount dialog of a payment on an order, a change history, the customer-order editor with an order
// loaded, the hand-out of that order with a line scanned and the delivery booking of a sale at each step,
// into PNG files: orders_screenshots <folder>.
#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/ui/MainWindowLink.h"
#include "orders/CustomerOrderEditorDialogs.h"
#include "orders/Kundebestilling.h"
#include "orders/KundebestillingDlg.h"
#include "orders/KundeBestillingInfoDlg.h"
#include "orders/KundeOrdreUtleveringDlg.h"
#include "orders/LeveringApiDlg.h"
#include "orders/LumoraOrdreAPI.h"
#include "orders/OrdreBetalingDlg.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/ReceiptTables.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowShots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The folder macro has to be a string literal, since it is joined with the slash at compile time.
// A file that cannot be opened gives an empty string instead of an error.
QString shotFixture(const QString& name)
{
    QFile file(QStringLiteral(LUMORA_ORDER_FIXTURES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The editor's picture needs no product, nor any of its small windows.
class NoProducts final : public IProductCatalogue
{
public:
    // An empty list means that no search ever finds a product, so the editor shows the lines as
    // they came with the order.
    QList<ProductRecord> FindProducts(const QString&, const QString&, qint64, const QString&) override
    {
        return {};
    }
    Percent GetDiscountFromDiscountMatrix(qint64, qint64, bool, const QString&, Quantity) override
    {
        return {};
    }
    QList<ComponentRow> ReadComponents(const QString&) override { return {}; }
    bool IsComplaintReason(qint64) override { return false; }
    QString GetVr_IdFromVa_Id(const QString&, const QString&) override { return {}; }
};

// Answers every question of the editor with no value, as if nothing had been entered, so no small
// window can open and wait for a user in an unattended run.
class NoDialogs final : public CustomerOrderEditorDialogs
{
public:
    std::optional<Quantity> AskQuantity(Quantity) override { return std::nullopt; }
    std::optional<Money> AskPrice(Percent, Money) override { return std::nullopt; }
    std::optional<CustomerOrderDiscountChoice> AskDiscount(Money, Percent, Money, Percent) override
    {
        return std::nullopt;
    }
    std::optional<int> ChooseProduct(const QList<ProductRecord>&) override { return std::nullopt; }
    std::optional<QString> SearchProduct(int) override { return std::nullopt; }
    void PlayItemNotFound() override {}
};

// The first customer order of the fixture, in kroner.
QString oneCustomerOrder()
{
    // Each step yields an empty value when the one before it is missing, so an unreadable fixture
    // ends as an order without lines and not as a crash.
    QJsonObject order =
        QJsonDocument::fromJson(shotFixture(QStringLiteral("CustomerOrderQuery.json")).toUtf8())
            .object()
            .value(QStringLiteral("orders"))
            .toArray()
            .first()
            .toObject();
    order.insert(QStringLiteral("currencyId"), QStringLiteral("NOK"));
    QJsonArray lines = order.value(QStringLiteral("orderLines")).toArray();
    // QJsonArray hands out copies, so a line is changed on its own and then put back with replace.
    // Prices rise by line: 200, 300, 400 and so on, which makes the rows easy to tell apart.
    for (int i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        line.insert(QStringLiteral("price"), 200 + 100 * i);
        line.insert(QStringLiteral("costPrice"), 90);
        lines.replace(i, line);
    }
    // The array is a copy too; without this insert the order would keep its old prices.
    order.insert(QStringLiteral("orderLines"), lines);
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("orders"), QJsonArray{order}}})
                                 .toJson(QJsonDocument::Compact));
}

} // namespace

// "Leveringsdetaljer" at each of its steps for a sale of one product, the drop point of a parcel chosen.
static void deliveryWizardShots(WindowShots& shots, BackOfficePeer& backOffice, const TapiClientSettings& api,
                                ScriptedPrompter& prompter, QWidget* parent)
{
    // The reply must be in place before the wizard asks for its shipping options.
    backOffice.setReply(
        QJsonObject{{QStringLiteral("route"), QStringLiteral("ShippingOptions/GetShippingOptions")},
                    {QStringLiteral("body"), shotFixture(QStringLiteral("ShippingOptions.json"))}});
    // Declared before the connection and so destroyed after it: the database file is closed before
    // its folder is removed.
    QTemporaryDir folder;
    db::Connection shop(db::DataLink::sqlite(folder.filePath(QStringLiteral("shots.db"))), nullptr,
                        db::Connection::Missing::Create);
    ReceiptTables sale;
    // The sale is built as the wizard expects to find it: one order header, one line with a
    // product, and one delivery address. Each row is appended, filled and then posted.
    sale.resetAll();
    sale.memOrdre.append();
    sale.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), 1042);
    sale.memOrdre.setValue(QStringLiteral("Or_Telefon"), QStringLiteral("90000000"));
    sale.memOrdre.post();
    sale.memOrdrelinje.append();
    sale.memOrdrelinje.setValue(QStringLiteral("Ol_Va_Id"), QStringLiteral("4001"));
    // Quantity and Money are types of their own, so they are wrapped with fromValue to travel
    // inside a QVariant.
    sale.memOrdrelinje.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(1)));
    sale.memOrdrelinje.setValue(QStringLiteral("Ol_Salgspris"), QVariant::fromValue(Money::fromUnits(599)));
    sale.memOrdrelinje.post();
    sale.memLevering.append();
    sale.memLevering.setValue(QStringLiteral("Navn"), QStringLiteral("Kari Nordmann"));
    sale.memLevering.setValue(QStringLiteral("Adresse1"), QStringLiteral("Storgata 1"));
    sale.memLevering.setValue(QStringLiteral("Postnr"), QStringLiteral("9008"));
    sale.memLevering.setValue(QStringLiteral("Poststed"), QStringLiteral("TROMSØ"));
    sale.memLevering.post();
    TfrmLeveringApiDlg wizard({api, TNullable<int>(5012), shop, prompter}, parent);
    // Execute does not return until the wizard closes, so the steps are queued first and run from
    // its event loop. Each picture is taken before btnNeste leaves the step, which gives address,
    // delivery, drop point and summary in that order.
    QTimer::singleShot(0, &wizard, [&] {
        shots.save(&wizard, QStringLiteral("TfrmLeveringApiDlg_adresse"));
        wizard.btnNeste->click();
        // The second option is picked before the picture, so the shot shows the choice and the
        // next step is based on it.
        wizard.grdShippingOption->setCurrentCell(1, 0);
        shots.save(&wizard, QStringLiteral("TfrmLeveringApiDlg_levering"));
        wizard.btnNeste->click();
        wizard.grdUtleveringssted->setCurrentCell(1, 0);
        shots.save(&wizard, QStringLiteral("TfrmLeveringApiDlg_hentested"));
        wizard.btnNeste->click();
        shots.save(&wizard, QStringLiteral("TfrmLeveringApiDlg_oppsummering"));
        // Closes the wizard without completing the booking and lets Execute return.
        wizard.reject();
    });
    wizard.Execute(sale);
}

int main(int argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before any window is made, because every QLocale() passed below takes its number and
    // date formats from this default.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QWidget mainWindow;
    QFont font = QApplication::font();
    font.setPointSize(12);
    mainWindow.setFont(font);
    mainWindow.resize(1280, 900);
    // Gives code that asks MainWindowLink for the main window something to find, though this
    // program never shows one.
    MainWindowLink::setWindow(&mainWindow);

    BackOfficePeer backOffice;
    // Without the back office there would be nothing to draw, so the program ends with exit code
    // 1. The user and password are the ones the client settings below must repeat.
    if (!backOffice.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")))
        return 1;
    const QList<std::pair<QString, QString>> replies{
        {QStringLiteral("ProductOrder/Query"), shotFixture(QStringLiteral("InvoiceOrder.json"))},
        {QStringLiteral("ProductOrder/ClickAndCollectOrderQuery"),
         shotFixture(QStringLiteral("ClickAndCollectOrderQuery.json"))},
        {QStringLiteral("ProductOrder/CustomerOrderQuery"),
         shotFixture(QStringLiteral("CustomerOrderQuery.json"))},
        {QStringLiteral("ProductOrder/ShopInShopUnpaidQuery"),
         shotFixture(QStringLiteral("CustomerOrderQuery.json"))},
        {QStringLiteral("ProductOrderHistory/Query"), shotFixture(QStringLiteral("History.json"))}};
    for (const auto& [route, body] : replies)
        backOffice.setReply(QJsonObject{{QStringLiteral("route"), route}, {QStringLiteral("body"), body}});

    TapiClientSettings api;
    api.BaseUrl = backOffice.baseUrl();
    api.Username = QStringLiteral("12_3");
    api.Password = QStringLiteral("hemmelig");
    const TapiProductOrderClient orders(api);
    const TapiProductOrderHistoryClient history(api);
    const IniDocument ini = IniDocument::fromBytes("[General]\r\nEnablePrintInvoice=1\r\n");
    // A fixed time keeps anything that depends on the clock the same from one run to the next.
    const ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    ScriptedPrompter prompter;
    // Created without a parent, so it is deleted by hand once its pictures are taken.
    auto* list = new TfrmLumoraOrdreAPI(LumoraOrdreAPIParts{
        orders, history, ini, clock, prompter, QStringLiteral("12"), QStringLiteral("3"),
        [] { return TNullable<int>(5014); }, [] { return IapiLumoraSettingsDto(); },
        [](const QString& currency) { return currency == QLatin1String("DKK") ? 100 : 1; },
        [](int, const QString&, QString& id, QString& name) {
            // The clerk is supplied directly and the callback reports success, so no sign-in has
            // to be answered.
            id = QStringLiteral("1");
            name = QStringLiteral("Kari Hansen");
            return true;
        },
        [] {}, QLocale(), OrderSlipParts{}, [](const PrintJob&) {}});
    list->resize(1280, 900);
    list->Execute(QStringLiteral("1"), nullptr);
    const QStringList names{
        QStringLiteral("TfrmLumoraOrdreAPI_utlevering"), QStringLiteral("TfrmLumoraOrdreAPI_klikkhent"),
        QStringLiteral("TfrmLumoraOrdreAPI_kundeordre"), QStringLiteral("TfrmLumoraOrdreAPI_tilbetaling")};
    // The position in names doubles as the button id in rgTypeOrdre, so the names must stay in the
    // order of ids 0 to 3.
    for (int type = 0; type < names.size(); ++type) {
        list->rgTypeOrdre->button(type)->click();
        // An empty list has no item at row 0, and item() would return null.
        if (list->grdOrdre->rowCount() > 0)
            list->grdOrdre->item(0, 0)->setCheckState(Qt::Checked);
        shots.save(list, names.at(type));
    }
    delete list;

    TfrmKundebestillingDlg chooser(&mainWindow);
    // A modal window blocks its caller, so the picture and the closing are queued before Execute
    // and run once its event loop starts. The payment and history windows below work the same way.
    QTimer::singleShot(0, &chooser, [&] {
        shots.save(&chooser, QStringLiteral("TfrmKundebestillingDlg"));
        chooser.reject();
    });
    chooser.Execute();

    TfrmOrdreBetalingDlg payment(QLocale(), &mainWindow);
    QTimer::singleShot(0, &payment, [&] {
        shots.save(&payment, QStringLiteral("TfrmOrdreBetalingDlg"));
        payment.reject();
    });
    payment.Execute(Money::fromUnits(1000), Money::fromUnits(400));

    TfrmKundeBestillingInfoDlg changes(&mainWindow);
    // In the raw strings \r\n stays as written and becomes a line break only when the JSON is
    // read; the adjacent pieces join into one document.
    changes.ShowHistory(QStringLiteral(
        R"({"LumoraPosSiSHistory":{"Changes":[{"Time":"04.03.2026 09:15:00","EmployeeId":"12","Change":)"
        R"("          Varenummer      Varenavn                  Antall        Pris      Rabatt   Sum inkl. mva\r\n)"
        R"(Ny:       4001            Regnjakke                   1,00      100,00        0,00          100,00\r\n"}]}})"));
    QTimer::singleShot(0, &changes, [&] {
        shots.save(&changes, QStringLiteral("TfrmKundeBestillingInfoDlg"));
        changes.accept();
    });
    changes.exec();

    // The list pictures need InvoiceOrder.json on this route, so the customer order is set only
    // after they are taken.
    backOffice.setReply(QJsonObject{{QStringLiteral("route"), QStringLiteral("ProductOrder/Query")},
                                    {QStringLiteral("body"), oneCustomerOrder()}});
    NoProducts products;
    NoDialogs dialogs;
    TfrmKundebestilling editor(
        CustomerOrderEditorParts{orders, products, CustomerOrderEditorSettings(), dialogs, prompter, clock,
                                 QLocale(), [] { return true; }},
        [](int, const QString&) {
            return std::optional<CustomerOrderClerk>(
                CustomerOrderClerk{QStringLiteral("1"), QStringLiteral("Kari Hansen")});
        },
        &mainWindow);
    editor.resize(1024, 700);
    // Taken once the order has come and the editor shows it.
    QTimer shown;
    // A single queued call could come before the order has arrived, so the timer looks every 20
    // milliseconds and does nothing until the editor is visible and has its order.
    QObject::connect(&shown, &QTimer::timeout, &editor, [&] {
        if (!editor.isVisible() || !editor.editor().HasOrder())
            return;
        // Stopped before anything else, so no later tick takes a second picture or closes the
        // editor again.
        shown.stop();
        editor.grdLinjer->setCurrentCell(0, 0);
        shots.save(&editor, QStringLiteral("TfrmKundebestilling"));
        editor.done(QDialog::Rejected);
    });
    shown.start(20);
    editor.Edit(QStringLiteral("1"), 701);

    const TapiProductOrderDeliveryClient deliveries(api);
    CustomerOrderHandOutParts handOutParts{orders, deliveries, prompter, clock, QLocale()};
    // Any product number counts as known and no alias leads to another one, so the scan below
    // needs no product database.
    handOutParts.productExists = [](const QString&) { return true; };
    handOutParts.productOfAlias = [](const QString&) { return QString(); };
    // The parts are moved into the dialog and must not be used after this.
    TfrmKundeOrdreUtleveringDlg handOut(std::move(handOutParts), &mainWindow);
    handOut.resize(1024, 700);
    // Taken once the order has come and a line is scanned.
    QTimer loaded;
    QObject::connect(&loaded, &QTimer::timeout, &handOut, [&] {
        // The OK button becomes enabled when the order is ready, which serves as the signal here.
        if (!handOut.isVisible() || !handOut.OKBtn->isEnabled())
            return;
        loaded.stop();
        handOut.edVa_Id->setText(QStringLiteral("3001"));
        // Setting the text does not emit returnPressed, so the signal is sent by hand to act as
        // the Enter that ends a scan.
        Q_EMIT handOut.edVa_Id->returnPressed();
        shots.save(&handOut, QStringLiteral("TfrmKundeOrdreUtleveringDlg"));
        handOut.reject();
    });
    loaded.start(20);
    handOut.Execute(701, QStringLiteral("1"), QStringLiteral("Kari Hansen"));
    deliveryWizardShots(shots, backOffice, api, prompter, &mainWindow);
    return 0;
}
