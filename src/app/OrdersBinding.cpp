#include "app/OrdersBinding.h"

#include "backoffice/client/ApiWrapper.h"
#include "devices/Hardware.h"
#include "devices/TillHardware.h"
#include "documents/PrintJob.h"
#include "frame/actionhandlers/OrderWindows.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"
#include "orders/LumoraOrdreAPI.h"
#include "orders/ShopCurrencyUnits.h"

namespace {

// The order windows of the main window: the list over the API; the database's list stays a stand-in.
class MainWindowOrderWindows final : public IOrderWindows
{
public:
    MainWindowOrderWindows(TfrmMain& window, Prompter& prompter, const Clock& clock,
                           std::unique_ptr<IOrderWindows> standIn)
        : window_(window)
        , prompter_(prompter)
        , clock_(clock)
        , standIn_(std::move(standIn))
    {}

    IEmployeeWindow* CreateLumoraOrdre() override { return standIn_->CreateLumoraOrdre(); }

    ILumoraOrdreAPIWindow* CreateLumoraOrdreAPI() override
    {
        TdmMainForm* dataModule = window_.DataModule();
        auto* api = dataModule ? dynamic_cast<TapiWrapper*>(dataModule->Api()) : nullptr;
        if (!api)
            return standIn_->CreateLumoraOrdreAPI();
        db::Connection& shop = dataModule->adoMain();
        const db::Rows settings =
            shop.query(QStringLiteral("SELECT IN_AVDNR, IN_KASSENR, IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, "
                                      "IN_ORGNR, IN_TELEFON FROM INNSTILLINGER"));
        const auto setting = [&settings](const char* name) {
            return settings.value(0, QString::fromLatin1(name)).toString();
        };
        TfrmMain& window = window_;
        LumoraOrdreAPIParts parts{
            api->ProductOrder(),
            api->ProductOrderHistory(),
            window.Configuration(),
            clock_,
            prompter_,
            setting("IN_AVDNR").trimmed(),
            setting("IN_KASSENR").trimmed(),
            [api] { return api->PosInternalCustomerId(); },
            [api] { return api->LumoraSettings(); },
            [units = ShopCurrencyUnits(shop)](const QString& currencyId) { return units.UnitOf(currencyId); },
            [&window](int level, const QString& defaultId, QString& An_Id, QString& An_Navn) {
                TfrmLogin login(window.LoginWindowServices(), &window);
                if (!login.Login(level, defaultId))
                    return false;
                An_Id = login.CurrentAn_Id();
                An_Navn = login.CurrentAn_Navn();
                return true;
            },
            [this] { TellUnavailable(prompter_); },
            QLocale(),
            OrderSlipParts{{setting("IN_NAVN"), setting("IN_ADR1"), setting("IN_ADR2"), setting("IN_ADR3"),
                            setting("IN_ORGNR"), setting("IN_TELEFON"), setting("IN_KASSENR")},
                           ProgramFolder::filePath(QStringLiteral("Report")),
                           {},
                           {},
                           QLocale(),
                           false,
                           {},
                           0},
            [&window](const PrintJob& job) {
                auto* till = dynamic_cast<TillHardware*>(&window.Hardware());
                THardware* devices = till ? till->Devices() : nullptr;
                if (TReceiptPrinter* printer = devices ? devices->ReceiptPrinter() : nullptr)
                    job.playOn(*printer);
            }};
        return new TfrmLumoraOrdreAPI(std::move(parts), &window_);
    }

private:
    TfrmMain& window_;
    Prompter& prompter_;
    const Clock& clock_;
    std::unique_ptr<IOrderWindows> standIn_;
};

} // namespace

void BindOrderWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock)
{
    parts.orderWindows = [&prompter, &clock](std::unique_ptr<IOrderWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IOrderWindows>(
            std::make_unique<MainWindowOrderWindows>(*window, prompter, clock, std::move(standIn)));
    };
}
