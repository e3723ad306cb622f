#pragma once

#include "frame/actions/SalesScreenHost.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "payment/CardTerminals.h"

#include <functional>
#include <memory>
#include <QSet>

class IAdvertWindow;
class IFormPrinter;
class INewOrderSound;
class IReturnWindows;
class ISerialScanner;
class ISaleComplaint;
class ITaxFreeWindows;
class PrintJob;
class ProgramCustomerSearch;
class ProgramLoyalty;
class ProgramPluPanel;
class THardware;
class TReceiptPrinter;

// Where the program's sales windows live: among the application's windows, each over the main window's
// shop database, ini file, journal and clerk.
class SalesWindowHost final : public ISalesScreenHost
{
public:
    using Context = std::function<SalesScreenContext()>;
    // The receipt printer plays the sales' documents; none prints nothing. The card tenders pay at the
    // terminals as they stand when a window opens.
    SalesWindowHost(Context context, std::function<TReceiptPrinter*()> printer,
                    std::function<CardTerminals()> terminals = {});
    // The scanner and the scale the sales dialogs use; none: the dialogs work without them.
    void setDevices(std::function<THardware*()> devices) { devices_ = std::move(devices); }
    // The serial scanner the discount-card dialogs take over; none: the till has none.
    void setSerialScanner(std::function<ISerialScanner*()> scanner) { scanner_ = std::move(scanner); }
    // The advert screen for the customer; none: the till has none.
    void setAdvertDisplay(std::function<IAdvertWindow*()> advert) { advert_ = std::move(advert); }
    // The tax-free windows of each sales window; none: "TaxFree" does nothing.
    using TaxFreeFactory = std::function<std::unique_ptr<ITaxFreeWindows>(
        const SalesScreenContext& context, std::function<void(const PrintJob& job)> play)>;
    void setTaxFree(TaxFreeFactory taxFree) { taxFree_ = std::move(taxFree); }
    // The windows behind each sales window's "Retur"; none: returns are keyed by hand.
    using ReturnWindowsFactory =
        std::function<std::unique_ptr<IReturnWindows>(const SalesScreenContext& context)>;
    void setReturnWindows(ReturnWindowsFactory returns) { returns_ = std::move(returns); }
    // The complaint tied to each sales window; none: return lines ask for the goods' state instead.
    using ComplaintFactory = std::function<std::unique_ptr<ISaleComplaint>(
        const SalesScreenContext& context, std::function<ISalesScreen*()> sale)>;
    void setComplaints(ComplaintFactory complaints) { complaints_ = std::move(complaints); }
    // The program's loyalty service; none: the sales use none.
    void setLoyalty(std::shared_ptr<ProgramLoyalty> loyalty);
    // The form templates of the A4 receipt and pick list.
    void setFormPrinter(IFormPrinter* formPrinter) { formPrinter_ = formPrinter; }
    // The till's sound for a product not found; the system's bell without one.
    void setItemNotFoundSound(std::shared_ptr<INewOrderSound> sound) { itemNotFound_ = std::move(sound); }
    ~SalesWindowHost() override;

    QList<ISalesScreen*> SalesScreens() override;
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override;

private:
    // The till's second receipt printer, none without one.
    TReceiptPrinter* secondReceiptPrinter() const;

    Context context_;
    std::function<TReceiptPrinter*()> printer_;
    std::function<CardTerminals()> terminals_;
    std::function<THardware*()> devices_;
    std::function<IAdvertWindow*()> advert_;
    std::function<ISerialScanner*()> scanner_;
    TaxFreeFactory taxFree_;
    ReturnWindowsFactory returns_;
    ComplaintFactory complaints_;
    IFormPrinter* formPrinter_ = nullptr;
    std::shared_ptr<INewOrderSound> itemNotFound_;
    // Clerks told since the program started that they are not clocked in.
    QSet<QString> toldNotClockedIn_;
    // The kept paid receipts the program's sales windows hold, so that no two windows take up the same one.
    QSet<qint64> paidReceiptsOnScreen_;
    // "Velg kunde..." of every sales window.
    std::unique_ptr<ProgramCustomerSearch> customerSearch_;
    std::shared_ptr<ProgramLoyalty> loyalty_;
    // The PLU panel of restaurant mode, one for the program, made when the first window opens.
    std::unique_ptr<ProgramPluPanel> plu_;
};
