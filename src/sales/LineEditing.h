#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Quantity.h"
#include "sales/LookupSettings.h"

#include <optional>
#include <QLocale>
#include <QString>

class Ordre;
class Prompter;
class IProductCatalogue;
class IFindItemDialogs;
class IFindItemScreen;
class ICardLoadChecks;
class ISaleDiscountRules;

// The checks of the quantity dialog "Endre antall" on OK, in the order the clerk meets them: the accepted
// quantity, or a refusal raised with its message.
struct QuantityEntry
{
    static constexpr int MaxLength = 8;
    bool SignChangeAllowed = false;
    bool ZeroAllowed = false;
    Quantity accept(const QString& text, Quantity fOldQty, const QLocale& locale) const;
};

// "Ny kostpris": the entered price, or none when "Fjern pris" was chosen.
struct NewCostPrice
{
    bool PriceRemoved = false;
    Money price;
};

// The line text with its extra receipt lines, as the text editor shows and returns them.
struct ItemText
{
    QString text;
    QString extraLines;
};

// The tab "Pris i valuta" opens on.
enum class CurrencyTab
{
    tsAktivBong,
    tsActiveLine,
    tsOppgiPris
};

// Which button opened "Pris i valuta".
enum class CurrencyButton
{
    Receipt,
    Line,
    Other
};

// The web window's answer: OK with the buy action carries the product chosen in the page.
struct WebBrowserResult
{
    bool buy = false;
    QString Va_Id;
};

// The windows the line actions open; each cancel is std::nullopt.
class ILineEditDialogs
{
public:
    virtual ~ILineEditDialogs() = default;
    // "Endre antall": the text entered (checked with QuantityEntry).
    virtual std::optional<QString> AskQuantity(Quantity oldQty) = 0;
    // The price dialog with caption, prompt and the "Fjern pris" button shown.
    virtual std::optional<NewCostPrice> AskCostPrice(const QString& caption, const QString& prompt,
                                                     const TNullable<Money>& oldPrice) = 0;
    // The line-text editor; canChange false shows the text read-only with the message.
    virtual std::optional<ItemText> EditItemText(const ItemText& current, bool canChange, int maxLength,
                                                 const QString& message) = 0;
    // The web window; raises on failure.
    virtual std::optional<WebBrowserResult> ShowWebPage(const QString& url) = 0;
    virtual void ShowPriceInCurrency(CurrencyTab tab, const QString& typedPrice, const QString& Va_Id,
                                     Money receiptTotal, Money unitPrice, Quantity qty) = 0;
};

// The till journal's entries of a quantity change.
class ILineEditJournal
{
public:
    virtual ~ILineEditJournal() = default;
    virtual void setMerknader(const QString& remark) = 0;
    virtual void NewPrice(const QString& An_Id) = 0;
};

// The fiscal rule on changing a line's text: false with the message to show when it may not be changed.
class IItemNameRule
{
public:
    virtual ~IItemNameRule() = default;
    virtual bool CheckCanChangeItemName(QString& message) const = 0;
};

// The main window's text log of the day.
class ITextLogSink
{
public:
    virtual ~ITextLogSink() = default;
    virtual void AddToLogFile(const QString& text) = 0;
};

struct LineEditServices
{
    Ordre& ordre;
    IProductCatalogue& catalogue;
    ISaleDiscountRules& discounts;
    IFindItemDialogs& findDialogs; // the weight dialog and the complaint registration
    ILineEditDialogs& dialogs;
    IFindItemScreen& screen;
    ILineEditJournal& journal;
    IItemNameRule& itemNames;
    ITextLogSink& textLog;
    Prompter& prompter;
    ICardLoadChecks* cardLoads = nullptr; // absent: no purse reader
};

// The actions on the current line that are neither prices nor discounts, with the footer and the look of
// the lines. Binds the product-number change and the delete of the receipt's lines.
class LineEditing
{
public:
    LineEditing(LineEditServices services, LookupSettings settings, QLocale locale = QLocale());
    LineEditing(const LineEditing&) = delete;
    LineEditing& operator=(const LineEditing&) = delete;

    // Refusals raise with their message; a cancelled window ends silently.
    void ChangeQty();
    // Whether "Endre antall" is offered on the current line.
    bool ChangeQtyVisible() const;
    void ShowStockItem();
    bool StockItemColumnVisible = false;
    void NewCostprice();
    void ProductInfo();
    void PricePerCurrency(CurrencyButton button, const QString& scanField);
    void ChangeItemName();
    // The weight entered, -1 when cancelled.
    Quantity AskWeight(Quantity keypadQty);

    // The address of the product page: each value percent-encoded into its "%s".
    static QString ProductInfoAddress(const QString& format, const QString& Va_Id, const QString& IN_AVDNR);
    QString FooterText() const;

private:
    void refuseOnPaymentLine();
    void memOrdrelinjeOl_Va_IdChange();

    LineEditServices s_;
    LookupSettings settings_;
    QLocale locale_;
};

// How a receipt line is drawn in the grid.
struct LineCellStyle
{
    bool boldRed = false;       // the line sum is below 0
    bool struckThrough = false; // the line is deleted

    static LineCellStyle of(Money Ol_Linjesum, bool Ol_Deleted);
};
