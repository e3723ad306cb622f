#pragma once

#include "backoffice/client/ProductOrderClient.h"
#include "orders/CustomerOrderEditLine.h"
#include "orders/CustomerOrderEditorSettings.h"
#include "orders/CustomerOrderHead.h"

#include <functional>
#include <optional>
#include <QList>
#include <QLocale>
#include <QString>

class Clock;
class CustomerOrderEditorDialogs;
class IProductCatalogue;
class Prompter;

// What the customer-order editor reaches of the till and the back office.
struct CustomerOrderEditorParts
{
    const TapiProductOrderClient& productOrders;
    IProductCatalogue& catalogue;
    CustomerOrderEditorSettings settings;
    CustomerOrderEditorDialogs& dialogs;
    Prompter& prompter;
    const Clock& clock;
    QLocale locale;
    // Whether the back office answers now, for its product search.
    std::function<bool()> backOfficeAvailable;
};

// Which of the editor's actions the order and its current line allow.
struct CustomerOrderEditorStates
{
    bool changeLine = false; // "Endre antall", "Endre rabatt", "Ny pris"
    bool deleteLine = false;
    bool productSearch = false;
    bool complete = false;
    bool findOrder = false;
};

// The rules of the customer-order editor "Endre kundebestilling": one customer order of the back office
// loaded by its number, its lines changed in memory (products added, quantity, price, discount, lines
// deleted) and the order saved back with an entry of what changed. Nothing is written to the shop database.
class CustomerOrderEditor
{
public:
    explicit CustomerOrderEditor(CustomerOrderEditorParts parts);

    // The clerk who logged in for this editing: named in every change entry, with their discount limit.
    void SetClerk(const QString& An_Id, const QString& An_Navn, Percent An_Maks_Rabatt);
    QString An_Id() const { return fAn_Id; }
    QString An_Navn() const { return fAn_Navn; }

    // "Finn ordre": the customer order of the number typed; a text that is not a number finds none.
    void FindOrder(const QString& scanText);
    // "Velg annen ordre": back to no order, once the clerk agrees to drop what was changed. False when the
    // order is kept.
    bool ChooseOtherOrder();
    // "Avbryt": true when the editor may close.
    bool MayCancel() const;

    // "Skann": the product of the text added as a new current line; false when none was added.
    bool AddScannedProduct(const QString& text, Quantity keypadQuantity);
    // "Vareoppslag": the product number the clerk bought in the back office's search; none when cancelled.
    std::optional<QString> SearchProduct();
    void ChangeQuantity();
    void NewPrice();
    void ChangeDiscount();
    void DeleteLine();
    // "OK": true when the order was saved and the editor closes; false when the clerk stayed. A failed send
    // raises, and the order in memory is as it was before OK.
    bool Save();

    bool HasOrder() const { return head_.has_value(); }
    const CustomerOrderHead& head() const { return *head_; }
    const QList<CustomerOrderEditLine>& lines() const { return lines_; }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    bool OrderHasChanged() const { return fOrderHasChanged; }
    bool InitiatePaymentOnClose() const { return fInitiatePaymentOnClose; }
    int Origin_Or_Id() const { return fOrigin_Or_Id; }
    // What changed since the order was loaded, as the change entry will hold it.
    QString Changes() const;
    CustomerOrderEditorStates States(const QString& scanText) const;

private:
    CustomerOrderEditLine* currentLine();
    // The line actions need a current line of an order that can be changed.
    CustomerOrderEditLine& lineToChange();
    void posted();
    void RecalculateOrderTotal();
    void checkClerkMaximum(Percent discount) const;

    CustomerOrderEditorParts parts_;
    QString fAn_Id;
    QString fAn_Navn;
    Percent An_Maks_Rabatt = Percent::fromWhole(100);
    IapiProductOrderDto Order;
    std::optional<CustomerOrderHead> head_;
    QList<CustomerOrderEditLine> lines_;
    QList<CustomerOrderEditLine> original_;
    int current_ = -1;
    int nextRecordNo_ = 1;
    int fOrigin_Or_Id = -1;
    bool fOrderHasChanged = false;
    bool fInitiatePaymentOnClose = false;
};
