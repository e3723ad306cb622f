#pragma once

#include "documents/PrintSelection.h"
#include "frame/Functions.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/DiscountRules.h"
#include "sales/LineEditing.h"
#include "sales/PaymentChecks.h"
#include "sales/ProductCatalogue.h"

class ChangeProductDaysChoice;
class Ordre;
namespace db {
class MemTable;
}

#include <optional>
#include <QList>
#include <QString>

// "Ny pris": what the clerk entered.
struct NewPriceAnswer
{
    Money NewPrice; // including VAT
    bool PriceRemoved = false;
    qint64 SelectedGr_Id = -1;
};

// "Rabatt": what the clerk entered after OK.
struct DiscountAnswer
{
    Percent SelectedDiscount; // "kr. rabatt" comes back as a percentage
    bool fApplyOnAllItems = false;
    bool CustomerGroupMode = false;
    qint64 SelectedGr_Id = -1;
};

// "Vareoppslag": which search window and what it offers.
struct ProductSearchOpening
{
    bool backOffice = false; // the back office's search with its stock, else the shop database's
    qint64 Or_Ku_Id = 1;
    bool buyVisible = true; // "KJØP"
};

// The small windows the sales screen opens; each cancel is std::nullopt (or false).
class SalesDialogs
{
public:
    virtual ~SalesDialogs() = default;

    // "Endre antall": the accepted quantity.
    virtual std::optional<Quantity> AskQuantity(Quantity oldQty, bool SignChangeAllowed,
                                                bool ZeroAllowed) = 0;
    // "Oppgi vekt".
    virtual std::optional<Quantity> AskWeight(Quantity qty) = 0;
    // "Beskrivelse endring" (NyVaretekst): the text and its extra lines.
    virtual std::optional<ItemText> EditItemText(const ItemText& current, int maxLength,
                                                 bool CanChangeItemName,
                                                 const QString& CertificationMessage) = 0;
    // "Ny pris" with "Vis/bruk eks. mva." over the line's VAT rate.
    virtual std::optional<NewPriceAnswer> AskNewPrice(Percent vatRate, Money oldPrice) = 0;
    // "Ny pris" with its message in place of "Oppgi ny pris:", the field at 0.
    virtual std::optional<NewPriceAnswer> AskPrice(const QString& message) = 0;
    // "Flere treff. Velg en av varene nedenfor": the chosen row.
    virtual std::optional<int> ChooseProduct(const QList<ProductRecord>& rows) = 0;
    // "Informasjon om vare": whether the external text goes on the receipt.
    virtual bool ShowProductInfo(const QString& Va_Id, bool printBoxVisible) = 0;
    // "Varer som ikke ble funnet", one per screen.
    virtual void AddNotFound(const QString& Va_Id, const QString& An_Navn, const QString& KasseNr) = 0;
    virtual int NotFoundCount() const = 0;
    virtual void ShowNotFoundList() = 0;
    virtual void ClearNotFoundList() = 0;
    // "Tilleggsinformasjon på ordre".
    virtual std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo(const AdditionalOrderInfo& current) = 0;
    // "Avbryt bong": true for "Slett alle linjer i denne bongen".
    virtual bool AvbrytBong() = 0;
    // "Status på returvare": 1 the product can be sold again, 0 it is defective; none for "Avbryt".
    virtual std::optional<int> AskReturnItemStatus() = 0;
    // "Rabatt" for a line or all lines.
    virtual std::optional<DiscountAnswer> AskLineDiscount(Money amount, Percent defaultDiscount,
                                                          Money amountExclVat, Percent An_Maks_Rabatt) = 0;
    // "Rabatt" for a receipt amount: the amount of discount entered.
    virtual std::optional<Money> AskAmountDiscount(Money amount) = 0;
    // "Total rabatt".
    virtual std::optional<SubTotalChoice> AskSubTotalDiscount(Money subTotalBefore, Money subTotalAfter,
                                                              Money total) = 0;
    // The reason picker of a kind; none when no reason was chosen.
    virtual std::optional<qint64> AskReason(TGrunnType kind) = 0;
    // "Søk etter vare": the product number chosen with "KJØP"; none otherwise.
    virtual std::optional<QString> SearchProduct(const ProductSearchOpening& request) = 0;
    // The exchange-slip choice of the sale in progress, started; true when closed with a print button.
    virtual bool ChooseChangeProductSlips(ChangeProductDaysChoice& choice) = 0;
    // One line of text on the numeric keypad ("Parkering av bong"); empty when cancelled.
    virtual QString AskText(const QString& caption, const QString& prompt, const QString& proposal,
                            bool mustHaveValue, bool minusVisible) = 0;

    // ---- the second rows of buttons ----
    // "Ny kostpris": the price dialog with that caption and prompt and "Fjern pris" shown.
    virtual std::optional<NewCostPrice> AskCostPrice(const QString& caption, const QString& prompt,
                                                     const TNullable<Money>& oldPrice) = 0;
    // "Pris i ulike valutaer" on the page, a typed price in its price field.
    virtual void ShowPriceInCurrency(CurrencyTab tab, const QString& typedPrice, const QString& Va_Id,
                                     Money receiptTotal, Money unitPrice, Quantity qty) = 0;
    // "Velg mva. sats" on the current line of the receipt's lines: true when a rate was chosen and applied.
    virtual bool ChooseVatRate(db::MemTable& lines) = 0;
    // The purse card's standard tender: the tender, -1 when the standard was removed; none when cancelled.
    virtual std::optional<qint64> ChooseStandardTender(Ordre& sale, bool cardTerminalUsable) = 0;
    // "Utskrift av ordre": which lines go on the order ticket.
    virtual TPrintSelection ChooseOrderTicketLines() = 0;
    // One line of text on the full keyboard; the proposal when cancelled.
    virtual QString AskTextOnKeyboard(const QString& caption, const QString& prompt,
                                      const QString& proposal) = 0;
};
