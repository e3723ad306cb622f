#include "app/ReturnsBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "backoffice/client/ApiWrapper.h"
#include "devices/Hardware.h"
#include "devices/TillHardware.h"
#include "documents/PrintJob.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/Clock.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/ShopReasons.h"
#include "returns/ApiPosReasons.h"
#include "returns/InternettRetur.h"

#include <QDir>

namespace {

constexpr int ReturnOfGoodsReasonType = 8;

// The return windows of the main window: the web-order return over the API; the complaints stay stand-ins.
class MainWindowReturnsWindows final : public IReturnsWindows
{
public:
    MainWindowReturnsWindows(TfrmMain& window, Prompter& prompter, const Clock& clock, TLogger& logger,
                             std::unique_ptr<IReturnsWindows> standIn)
        : window_(window)
        , prompter_(prompter)
        , clock_(clock)
        , logger_(logger)
        , standIn_(std::move(standIn))
    {}

    IEmployeeWindow* CreateInternettRetur() override
    {
        TdmMainForm* dataModule = window_.DataModule();
        auto* api = dataModule ? dynamic_cast<TapiWrapper*>(dataModule->Api()) : nullptr;
        if (!api)
            return standIn_->CreateInternettRetur();
        db::Connection& shop = dataModule->adoMain();
        // Read once for each window opened, so a changed setting shows in the next window and not
        // in one already open.
        const db::Rows settings =
            shop.query(QStringLiteral("SELECT IN_AVDNR, IN_KASSENR, IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, "
                                      "IN_ORGNR, IN_TELEFON, IN_BETALING_VA_ID FROM INNSTILLINGER"));
        const auto setting = [&settings](const char* name) {
            return settings.value(0, QString::fromLatin1(name)).toString();
        };
        // This local reference lets the callbacks capture the main window itself. Using window_ in
        // them would capture this object instead and tie them to its lifetime.
        TfrmMain& window = window_;
        return new TfrmInternettRetur(
            WebOrderReturnParts{
                ReturnDialogServices{api, shop, window.Configuration(), prompter_,
                                     setting("IN_BETALING_VA_ID").trimmed()},
                logger_, EmployeeWindowDialogs::mainWindowLogin(window),
                [api, &shop](QWidget* parent) {
                    // Each object is built on the one before it, so the order is fixed; all three
                    // live until Execute has returned its answer.
                    ApiPosReasons service(*api);
                    BackOfficeReasons reasons(shop, service);
                    TfrmOppgiGrunnAPI chooser(reasons, parent);
                    return chooser.Execute(ReturnOfGoodsReasonType);
                },
                [&window](const PrintJob& job) {
                    // Looked up at each print, so devices made after the window opened are found.
                    // Other hardware, no devices or no receipt printer means the job is skipped.
                    auto* till = dynamic_cast<TillHardware*>(&window.Hardware());
                    THardware* devices = till ? till->Devices() : nullptr;
                    if (TReceiptPrinter* printer = devices ? devices->ReceiptPrinter() : nullptr)
                        job.playOn(*printer);
                },
                ReturnSlipShop{setting("IN_NAVN"), setting("IN_ADR1"), setting("IN_ADR2"), setting("IN_ADR3"),
                               setting("IN_ORGNR"), setting("IN_TELEFON"), setting("IN_KASSENR")},
                setting("IN_AVDNR"),
                QDir(ProgramFolder::filePath(QStringLiteral("Report")))
                    .filePath(QStringLiteral("PackingList.txt")),
                [&clock = clock_] { return clock.now(); },
                [api] {
                    // Asked for when the return needs it, not when the window opens; without
                    // settings the id is 0.
                    const IapiLumoraSettingsDto lumora = api->LumoraSettings();
                    return lumora ? lumora->DefectProductsInternalCustomerId : 0;
                }},
            &window);
    }
    IComplaintWindow* CreateReklamasjon(ISalesScreen* AfrmOrdre) override
    {
        return standIn_->CreateReklamasjon(AfrmOrdre);
    }

private:
    TfrmMain& window_;
    Prompter& prompter_;
    const Clock& clock_;
    TLogger& logger_;
    std::unique_ptr<IReturnsWindows> standIn_;
};

} // namespace

void BindReturnWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock)
{
    // The logger of the parts wins and Logger() is the fallback. The choice is made now, so a
    // logger put into the parts later is not seen here.
    TLogger& logger = parts.logger ? *parts.logger : Logger();
    parts.returnsWindows = [&prompter, &clock, &logger](std::unique_ptr<IReturnsWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IReturnsWindows>(
            std::make_unique<MainWindowReturnsWindows>(*window, prompter, clock, logger, std::move(standIn)));
    };
}
