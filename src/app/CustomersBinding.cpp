#include "app/CustomersBinding.h"

#include "customers/LojaleKunderDlg.h"
#include "frame/actionhandlers/CustomerWindows.h"
#include "frame/db/MemTable.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ui/MainWindowLink.h"

namespace {

// The member dialog with a coupon table of its own: the coupons it shows are for viewing only.
class MainWindowLoyalCustomers final : public ILoyalCustomersDialog
{
public:
    MainWindowLoyalCustomers(TfrmMain& window, Prompter& prompter)
        : dialog_(
              {LoyaltyTypeOf(window.Configuration()), OculosSettings::read(window.Configuration()), prompter,
               [&window](const QString& line) { window.AddToLogFile(line); },
               window.Configuration().ReadInteger(QStringLiteral("Debug"), QStringLiteral("LogLevel"), 0)},
              &window)
        , coupons_(QStringLiteral("Kuponger"), {{QStringLiteral("Id"), db::FieldType::String, 64},
                                                {QStringLiteral("Beskrivelse"), db::FieldType::String, 100}})
    {
        // OculosCoupons passes the table on without opening it, so it has to be open before the
        // first coupon question.
        coupons_.open();
    }

    void SetAvdNr(const QString& fAvdNr) override { dialog_.SetAvdNr(fAvdNr); }
    bool Execute() override { return dialog_.Execute(QString(), QString()); }
    QString OculosKundenr() const override { return dialog_.OculosKundenr(); }
    bool OculosCoupons(const QString& memberNumber) override
    {
        return dialog_.OculosCoupons(memberNumber, coupons_);
    }

private:
    TfrmLojaleKunderDlg dialog_;
    db::MemTable coupons_;
};

class MainWindowCustomerWindows final : public ICustomerWindows
{
public:
    explicit MainWindowCustomerWindows(Prompter& prompter)
        : prompter_(prompter)
    {}

    std::unique_ptr<ILoyalCustomersDialog> CreateLojaleKunderDlg() override
    {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return nullptr;
        return std::make_unique<MainWindowLoyalCustomers>(*window, prompter_);
    }

private:
    Prompter& prompter_;
};

} // namespace

void BindCustomerWindows(MainWindowParts& parts, Prompter& prompter)
{
    parts.customerWindows = [&prompter](std::unique_ptr<ICustomerWindows> standIn) {
        if (!qobject_cast<TfrmMain*>(MainWindowLink::window()))
            return standIn;
        return std::unique_ptr<ICustomerWindows>(std::make_unique<MainWindowCustomerWindows>(prompter));
    };
}
