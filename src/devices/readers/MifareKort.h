#pragma once

#include "devices/readers/MifareCreditLimit.h"
#include "devices/readers/MifareSaleCustomer.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/Money.h"
#include "frame/ui/Generic.h"
#include "payment/MifareCardTender.h"

#include <array>
#include <functional>
#include <QLocale>

class CardReaderWatcher;
class IniAccess;
class Prompter;
class QLabel;
class QPushButton;
namespace db {
class Connection;
class MemTable;
} // namespace db

// "Mifare kort": while a card lies on a reader the open sale belongs to the card's customer, and the
// customer can pay from the account in the back-office database. It lives for the program's life and
// follows the readers while hidden.
class TfrmMifareKort final : public TfrmGeneric, public IMifareWindow
{
    Q_OBJECT

public:
    struct Settings
    {
        QString Reader1Name;
        QString Reader1Description = QStringLiteral("Venstre side");
        QString Reader2Name; // empty: one reader
        QString Reader2Description = QStringLiteral("Høyre side");
        Money CreditLimitExceedValue;
        Money WarningAmount = Money::fromUnits(50);
        // The most the account may hold after a top-up.
        Money MaxBalance = Money::fromUnits(1000);

        // Section "Mifare".
        static Settings fromIni(const IniAccess& ini);
    };
    struct Parts
    {
        CardReaderWatcher& watcher;
        db::Connection& shop;
        BackOfficeDatabase::ConnectionFactory backOffice;
        Prompter& prompter;
        // The open sale's header row; none when no sale is open.
        std::function<db::MemTable*()> currentSale;
        // The sale takes the card as its customer card and its discounts follow the new customer.
        std::function<void(const QString& cardNumber)> customerChanged = {};
        // The payment screen open on the sale takes the sale's new total; false when none is open.
        std::function<bool()> paymentTakesNewTotal = {};
    };

    TfrmMifareKort(Parts parts, Settings settings, QWidget* parent = nullptr, QLocale locale = QLocale());

    bool Execute(Money amount) override;
    Money WarningAmount() const override { return settings_.WarningAmount; }
    Money MaxBalance() const override { return settings_.MaxBalance; }
    void RefreshOrdre() override;
    void Enable() override;
    void Disable() override { MiFareEnabled_ = false; }

    // Which reader counts when both hold a card; none: the clerk cancelled. Defaults to "Velg kortleser".
    std::function<std::optional<int>()> AskReader;

    QPushButton* OkButton() const { return ok_; }
    QString WarningText() const;

private:
    struct Reader
    {
        QString name;
        QString description;
        quint32 LastcardNumber = 0;
    };

    int readerOf(const QString& name) const;
    bool twoReaders() const { return !readers_[1].name.isEmpty(); }
    void OnCardNumber(const QString& reader, quint32 number);
    void OnCardTaken(const QString& reader);
    void chooseReader(int eventReader, bool changed);
    void showCard();
    void askToLayTheCardAgain(const QString& why);
    void clearCard();
    void UpdateOrder();
    void paymentFollowsNewCard();
    void OkClick();

    Parts parts_;
    Settings settings_;
    MifareCreditLimit limit_;
    MifareSaleCustomer saleCustomer_;
    std::array<Reader, 2> readers_;
    int selected_ = 0;
    qint64 Ku_Id_ = -1;
    Money Saldo_;
    Money PurchaseAmount_;
    bool MiFareEnabled_ = true;
    // Set while the dialog is shown before OK: a card change then only shows on the dialog.
    bool AllowCardChange_ = false;
    QLocale locale_;
    QLabel* card_;
    QLabel* name_;
    QLabel* blocked_;
    QLabel* balance_;
    QLabel* amount_;
    QLabel* warning_;
    QLabel* status_;
    QLabel* reader_;
    QPushButton* ok_;
};
