#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"
#include "sales/LookupSettings.h"
#include "sales/ProductCatalogue.h"
#include "sales/TopUpReaders.h"

#include <optional>
#include <QList>
#include <QString>

class Ordre;
class Prompter;
class Sound;
class ISaleDiscountRules;
class SpecialButtonSet;

// The customer-card rules: a scanned code that is a customer card puts that card on the sale.
class ICustomerCards
{
public:
    virtual ~ICustomerCards() = default;
    // The card number less prefix and check digit when the code is a customer card.
    virtual std::optional<QString> RecognizeCard(const QString& code) = 0;
    virtual void AssignCustomerCard(const QString& cardNumber, bool autoCreate, bool silent,
                                    int overridingDiscount) = 0;
};

// The windows the lookup opens; each cancel is std::nullopt (or -1 for a reason).
class IFindItemDialogs
{
public:
    virtual ~IFindItemDialogs() = default;
    // "Flere treff. Velg en av varene nedenfor": the chosen row.
    virtual std::optional<int> ChooseProductRow(const QList<ProductRecord>& rows) = 0;
    // "Informasjon om vare": whether the text goes on the receipt.
    virtual bool ShowProductInfo(const QString& Va_Id, const QString& text, bool printBoxVisible) = 0;
    virtual std::optional<Money> AskPrice(const QString& prompt) = 0;
    virtual std::optional<Quantity> AskWeight(Quantity proposal) = 0;
    // The reason picker for returns of goods: the reason, -1 when cancelled.
    virtual qint64 AskReturnReason() = 0;
    // "Status på returvare".
    virtual std::optional<int> AskReturnItemStatus() = 0;
    // The complaint registration; false when the clerk gave it up. Raises when it cannot be opened.
    virtual bool RegisterComplaint(const QString& Va_Id, qint64 Ol_Id, Quantity qty) = 0;
};

// The sales screen's controls and devices as the lookup uses them.
class IFindItemScreen
{
public:
    virtual ~IFindItemScreen() = default;
    virtual Quantity KeypadQuantity() const = 0;
    virtual void SetKeypadQuantity(Quantity qty) = 0;
    virtual bool ReturnButtonDown() const = 0;
    virtual void ReleaseReturnButton() = 0;
    virtual void ClearProductField() = 0;
    virtual void FocusProductField() = 0;
    // Customer display and advert display, two lines of a left and a right text.
    virtual void ShowOnDisplays(const QString& left1, const QString& right1, const QString& left2,
                                const QString& right2) = 0;
    virtual void AddToNotFoundList(const QString& code) = 0;
};

// The back office's product-item reply as the orderability rule reads it.
struct ProductItemStock
{
    QString Id;
    TNullable<Quantity> AvailableInternetStock;
};

class IProductOrderability
{
public:
    virtual ~IProductOrderability() = default;
    virtual bool IsLumoraApiConfiguredAndAvailable() const = 0;
    // The product-item request with internet stock; false when the back office reports no success.
    virtual bool RequestProductItems(const QString& ProductItemId, QList<ProductItemStock>& items) = 0;
};

// The purse and Mifare load checks of a card-load line.
class ICardLoadChecks
{
public:
    virtual ~ICardLoadChecks() = default;
    // Raises with the refusal's text.
    virtual void CheckPurseTopUpAmount(Money amount) = 0;
    // The contactless reader's highest balance; none without a reader.
    virtual std::optional<Money> MifareMaxBalance() = 0;
};

struct FindItemServices
{
    Ordre& ordre;
    IProductCatalogue& catalogue;
    ISaleDiscountRules& discounts;
    ICustomerCards& cards;
    IFindItemDialogs& dialogs;
    IFindItemScreen& screen;
    Sound& sound;
    Prompter& prompter;
    ICardLoadChecks* cardLoads = nullptr;         // absent: no reader
    IProductOrderability* orderability = nullptr; // absent: no back office
    TopUpReaders readers = {};
};

// A scanned or keyed code becomes a line of the receipt.
class FindItem
{
public:
    FindItem(FindItemServices services, LookupSettings settings);

    // Refusals raise with their message; a cancelled window ends silently (EAbort).
    void Find(const QString& Va_Id, bool AskPrice = false, qint64 Return_Gr_Id = -1);

    qint64 Last_Used_Return_Gr_Id = 0;
    // "Pris neste vare" of the screen, which come after the lookup; none without active buttons.
    SpecialButtonSet* SpecialButtons = nullptr;
    const LookupSettings& settings() const { return settings_; }

private:
    void lookUp(QString code, bool askPrice, qint64 returnReason);
    void notFound(const QString& code);
    bool applyRetailPriceWithDiscount(const ProductRecord& row);
    bool isOrderable(const QString& code, Quantity qty);

    FindItemServices s_;
    LookupSettings settings_;
};
