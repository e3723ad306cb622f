/*
 * Runs the sales screen without a window, with fixed answers and scripted key presses in place of
 * a clerk. The constructor builds the screen from the shop's settings row and the ini, and gives
 * it a login that always names the current clerk and dialogs that answer at once. A sale then goes
 * from scanned codes to a payment, where the presses are stored first and a payment view, made by
 * the screen when it needs one, plays them and writes back the receipt's id. That id and the
 * presses are the state shared between the till and its view. The screen has to be opened before
 * codes are scanned, and scanning, paying and cancelling all throw when it has no receipt.
 */
#include "DemoTill.h"

#include "fiscal/SigningKey.h"
#include "frame/config/IniAccess.h"
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"

namespace {

// Reads the whole row and picks the column from the result, so the column name never becomes part
// of the SQL. Each call runs its own query, and the value comes back as trimmed text whatever its
// type in the table.
QString settingsRow(db::Connection& connection, const QString& column)
{
    return connection.query(QStringLiteral("SELECT * FROM INNSTILLINGER")).first(column).toString().trimmed();
}

} // namespace

// The clerk of the day is always logged in.
class DemoTill::Login final : public ISaleLogin
{
public:
    // Written directly by handOver. Both login questions return a copy of it, so a new clerk
    // counts from the next time the screen asks, and a copy already taken stays as it was.
    ClerkIdentity clerk;
    std::optional<ClerkIdentity> AskLogin(const QString&) override { return clerk; }
    std::optional<ClerkIdentity> LoggedInEmployee() const override { return clerk; }
    int AutoLogoutMilliSeconds() const override { return 0; }
    QDateTime LastLogoutTime() const override { return {}; }
    // The day has no main window whose employee a sale could log out.
    void Logout() override {}
    void TouchActivity() override {}
    void SetLastLogoutTimeNow() override {}
};

// The clerk opens none of the small windows on the demo day, except "Avbryt bong", which takes every line,
// and the reason picker, where the shop's first reason of the kind is chosen.
class DemoTill::Dialogs final : public SalesDialogs
{
public:
    explicit Dialogs(db::Connection& connection)
        : connection_(connection)
    {}
    std::optional<Quantity> AskQuantity(Quantity, bool, bool) override { return std::nullopt; }
    std::optional<Quantity> AskWeight(Quantity) override { return std::nullopt; }
    std::optional<ItemText> EditItemText(const ItemText&, int, bool, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<NewPriceAnswer> AskNewPrice(Percent, Money) override { return std::nullopt; }
    std::optional<NewPriceAnswer> AskPrice(const QString&) override { return std::nullopt; }
    // Answers 0 whatever the list holds, so the caller gets a choice here and not a cancelled
    // window.
    std::optional<int> ChooseProduct(const QList<ProductRecord>&) override { return 0; }
    bool ShowProductInfo(const QString&, bool) override { return false; }
    void AddNotFound(const QString&, const QString&, const QString&) override {}
    int NotFoundCount() const override { return 0; }
    void ShowNotFoundList() override {}
    void ClearNotFoundList() override {}
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo(const AdditionalOrderInfo&) override
    {
        return std::nullopt;
    }
    bool AvbrytBong() override { return true; }
    std::optional<int> AskReturnItemStatus() override { return std::nullopt; }
    std::optional<DiscountAnswer> AskLineDiscount(Money, Percent, Money, Percent) override
    {
        return std::nullopt;
    }
    std::optional<Money> AskAmountDiscount(Money) override { return std::nullopt; }
    std::optional<SubTotalChoice> AskSubTotalDiscount(Money, Money, Money) override { return std::nullopt; }
    std::optional<QString> SearchProduct(const ProductSearchOpening&) override { return std::nullopt; }
    bool ChooseChangeProductSlips(ChangeProductDaysChoice&) override { return false; }
    // The clerk takes what the till proposes.
    QString AskText(const QString&, const QString&, const QString& proposal, bool, bool) override
    {
        return proposal;
    }
    std::optional<qint64> AskReason(TGrunnType kind) override
    {
        const db::Rows reasons = connection_.query(
            QStringLiteral("SELECT MIN(GR_ID) AS GR_ID FROM GRUNN WHERE GR_GT_ID = ? AND GR_AKTIV = 1"),
            {int(kind)});
        // MIN without GROUP BY gives one row even when no active reason matches, with GR_ID null.
        // The null test is therefore what catches a kind without reasons; testing for an empty
        // result alone would let it through as id 0.
        if (reasons.isEmpty() || reasons.isNull(0, QStringLiteral("GR_ID")))
            return std::nullopt;
        return reasons.first(QStringLiteral("GR_ID")).toLongLong();
    }
    std::optional<NewCostPrice> AskCostPrice(const QString&, const QString&, const TNullable<Money>&) override
    {
        return std::nullopt;
    }
    void ShowPriceInCurrency(CurrencyTab, const QString&, const QString&, Money, Money, Quantity) override {}
    bool ChooseVatRate(db::MemTable&) override { return false; }
    std::optional<qint64> ChooseStandardTender(Ordre&, bool) override { return std::nullopt; }
    TPrintSelection ChooseOrderTicketLines() override { return pAbort; }
    QString AskTextOnKeyboard(const QString&, const QString&, const QString& proposal) override
    {
        return proposal;
    }

private:
    db::Connection& connection_;
};

// The payment screen as the clerk uses it: the presses of the sale in order, then completion.
class DemoTill::PaymentView final : public IBetalingView
{
public:
    PaymentView(TfrmBetaling& rules, const QList<DemoPress>& presses, qint64& paidReceipt)
        : rules_(rules)
        , presses_(presses)
        , paidReceipt_(paidReceipt)
    {}
    bool ShowModal() override
    {
        // The after-payment display with the change: the customer takes the receipt and goes.
        if (rules_.afterPaymentMode)
            return true;
        for (const DemoPress& press : presses_) {
            for (const TPaymentItem& item : rules_.items())
                if (item.row.Bf_Id == press.tender) {
                    // The remainder is worked out at the moment of the press, so earlier presses
                    // count. If RemainingCollect gives 150.00 after a first press, an empty amount
                    // enters 150.00 in the screen's own format, while a given amount is entered
                    // exactly as written.
                    rules_.edCurrentAmount =
                        press.amount.isEmpty() ? rules_.formatted(rules_.RemainingCollect()) : press.amount;
                    rules_.runShown([&] { rules_.OnPaymentBtnClick(item.id); });
                    // Only the first item with the tender is clicked, and the list is not walked
                    // further after a click that may have changed it. A press whose tender is not
                    // on the screen is passed over.
                    break;
                }
            // Once a click has closed the screen, the remaining presses are dropped.
            if (closedWith_)
                break;
        }
        // Taken before completion, while the sale is still the current one. Without a current sale
        // the id stays 0, which pay reports as a sale that was not saved.
        if (Ordre* sale = rules_.currentSale())
            paidReceipt_ = sale->memOrdre.asInteger(QStringLiteral("Or_Id"));
        // "Fullfør" is pressed as the clerk can: only once the sale is paid.
        if (!closedWith_ && rules_.btnCompleteEnabled)
            rules_.runShown([&] { rules_.PaymentComplete(); });
        // A screen that nothing closed counts as not accepted.
        return closedWith_.value_or(false);
    }
    void Close(bool ok) override { closedWith_ = ok; }
    void Refresh() override {}

private:
    TfrmBetaling& rules_;
    const QList<DemoPress>& presses_;
    qint64& paidReceipt_;
    // Empty while the screen is open; afterwards it holds the result given to Close.
    std::optional<bool> closedWith_;
};

DemoTill::DemoTill(DemoTillParts parts)
    : parts_(std::move(parts))
    , login_(std::make_unique<Login>())
    , dialogs_(std::make_unique<Dialogs>(parts_.connection))
{
    db::Connection& c = parts_.connection;
    SaveOrderSettings save;
    save.departmentNumber = settingsRow(c, QStringLiteral("IN_AVDNR"));
    save.tillNumber = settingsRow(c, QStringLiteral("IN_KASSENR"));
    // Uses the same section, key and default name as layOutSigningKey in DemoShop.cpp, so with the
    // same ini both arrive at the same file name.
    save.signingKeyFile = ProgramFolder::filePath(
        parts_.ini.ReadString(SigningKey::IniSection, SigningKey::IniKey, SigningKey::DefaultFileName)
            .trimmed());
    save.recoveryFolder = ProgramFolder::filePath(QStringLiteral("Log"));

    SaleSettings sale = SaleSettings::read(parts_.ini);
    // The department and till number come from the database and replace what the ini gave, so the
    // sale and the saved order carry the same pair.
    sale.IN_AVDNR = save.departmentNumber;
    sale.IN_KASSENR = save.tillNumber;
    ShopTexts shop;
    // The first entry spells out std::pair so that the list's type can be deduced; the other
    // entries convert to it. Every field listed must therefore have the same type as IN_NAVN.
    for (auto [field, column] : {std::pair{&shop.IN_NAVN, "IN_NAVN"},
                                 {&shop.IN_ADR1, "IN_ADR1"},
                                 {&shop.IN_ADR2, "IN_ADR2"},
                                 {&shop.IN_ORGNR, "IN_ORGNR"},
                                 {&shop.IN_TELEFON, "IN_TELEFON"},
                                 {&shop.IN_VU_ID, "IN_VU_ID"},
                                 {&shop.IN_AVDNR, "IN_AVDNR"},
                                 {&shop.IN_KASSENR, "IN_KASSENR"}})
        *field = settingsRow(c, QString::fromLatin1(column));

    SalesScreenParts screenParts{
        c,
        parts_.ini,
        parts_.prompter,
        *dialogs_,
        *login_,
        parts_.clock,
        parts_.journal,
        sale,
        save,
        shop,
        SalesScreenFacts{},
        PaymentSettings::read(parts_.ini),
        PaymentFlowSettings::read(parts_.ini),
        [this](TfrmBetaling& rules) { return std::make_unique<PaymentView>(rules, presses_, paidReceipt_); },
        [](const PrintJob&) {}, // the demo day prints to its files only
        {},
        {},
        QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
        parts_.terminals};
    // The view factory inside the parts captures this, so the till must stay at its address as
    // long as the screen lives. The unique_ptr members and the declared destructor already rule
    // out copying and moving it.
    screen_ = std::make_unique<SalesScreen>(std::move(screenParts));
}

// Defined here because unique_ptr needs the complete Login and Dialogs to delete them, and the
// header only declares them. The screen is the last member, so it is destroyed before the login
// and dialogs it was given.
DemoTill::~DemoTill() = default;

void DemoTill::open(const QString& An_Id, const QString& An_Navn)
{
    // The clerk is set first, so that a login question asked while the screen opens gets the right
    // answer. FormShow runs only if FormCreate succeeded.
    handOver(An_Id, An_Navn);
    if (!screen_->FormCreate() || !screen_->FormShow())
        throw Exception(QStringLiteral("Salgsbildet kunne ikke åpnes"));
}

void DemoTill::handOver(const QString& An_Id, const QString& An_Navn)
{
    login_->clerk.An_Id = An_Id;
    login_->clerk.An_Navn = An_Navn;
}

// The screen closes, its reason shown, when its next receipt cannot start; the day stops there.
void DemoTill::requireReceipt() const
{
    if (!screen_->hasReceipt())
        throw Exception(QStringLiteral("Salgsbildet har ingen bong"));
}

void DemoTill::scan(const QStringList& codes, bool returning)
{
    requireReceipt();
    for (const QString& code : codes) {
        // Set anew for every code, so a change made to it while one code is handled does not reach
        // the next.
        screen_->returnDown = returning;
        screen_->codeEntered(code);
    }
    screen_->returnDown = false;
}

qint64 DemoTill::pay(const QList<DemoPress>& presses)
{
    requireReceipt();
    // Kept in a member because the payment view is created during execute and reads the presses by
    // reference.
    presses_ = presses;
    // Cleared so that the id of an earlier sale, say 17, cannot pass for this one when the payment
    // screen never opens.
    paidReceipt_ = 0;
    screen_->execute(QStringLiteral("actiPayment"));
    // An id alone does not prove a saved sale, as the view notes it before completion; the receipt
    // must also be found in ORDRE.
    if (paidReceipt_ == 0 ||
        parts_.connection.query(QStringLiteral("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?"), {paidReceipt_})
            .isEmpty())
        throw Exception(QStringLiteral("Salget ble ikke lagret"));
    return paidReceipt_;
}

void DemoTill::cancel()
{
    requireReceipt();
    // The dialogs answer yes to AvbrytBong, so no press has to be prepared as it is for a payment.
    screen_->execute(QStringLiteral("actiAbortOrder"));
}
