/*
 * Carries button presses on the sales screen to a dialog and takes the answer on to the receipt,
 * the purse card actions or the ticket printer. The dialogs do the asking; the code here decides
 * the order of refusing, asking, storing and recalculating. attach() must have bound the receipt
 * before the acti methods run, as they use ordre_ without a test, while Execute() works from its
 * arguments alone.
 */
#include "sales/window/SaleMenuActions.h"

#include "frame/Exception.h"
#include "sales/Ordre.h"
#include "sales/SagioCardActions.h"
#include "sales/window/ReceiptPrinting.h"
#include "sales/window/SalesDialogs.h"

namespace {

// The purse card's standard tender as the tender window offers it.
class StandardTenderWindow final : public IStandardTenderChoice
{
public:
    StandardTenderWindow(SalesDialogs& dialogs, Ordre& sale, bool cardTerminalUsable)
        : dialogs_(dialogs)
        , sale_(sale)
        , cardTerminalUsable_(cardTerminalUsable)
    {}
    // The sale and the terminal flag are bound at construction because the interface's Execute()
    // takes no arguments.
    std::optional<qint64> Execute() override
    {
        return dialogs_.ChooseStandardTender(sale_, cardTerminalUsable_);
    }

private:
    SalesDialogs& dialogs_;
    Ordre& sale_;
    bool cardTerminalUsable_;
};

} // namespace

SaleMenuActions::SaleMenuActions(SalesDialogs& dialogs, db::Connection& shop, Prompter& prompter,
                                 QLocale locale)
    : dialogs_(dialogs)
    , shop_(shop)
    , prompter_(prompter)
    , locale_(std::move(locale))
{}

std::optional<SubTotalChoice> SaleMenuActions::Execute(Money total, Money subTotalAfter, Money subTotalBefore)
{
    // The dialog takes the amounts in the opposite order to this method. They are all Money, so
    // the compiler would not notice a swap.
    return dialogs_.AskSubTotalDiscount(subTotalBefore, subTotalAfter, total);
}

void SaleMenuActions::actiStdPaymentMethodExecute(bool cardTerminalUsable)
{
    StandardTenderWindow window(dialogs_, *ordre_, cardTerminalUsable);
    SagioCardActions(*ordre_, shop_, prompter_, locale_).actiStdPaymentMethodExecute(window);
}

void SaleMenuActions::actiSelectVatRateExecute()
{
    refuseOnPaymentLine();
    if (ordre_->memOrdrelinje.isEmpty())
        return;
    if (dialogs_.ChooseVatRate(ordre_->memOrdrelinje))
        ordre_->CalcTotals();
}

void SaleMenuActions::actiPrintOrderExecute(ISaleReceiptPrinting& printing)
{
    refuseOnPaymentLine();
    db::MemTable& head = ordre_->memOrdre;
    const QString Or_PrintOrderInfo = QStringLiteral("Or_PrintOrderInfo");
    const QString message =
        dialogs_.AskTextOnKeyboard(QStringLiteral("Melding på bestillingen"), QStringLiteral("Melding"),
                                   head.asString(Or_PrintOrderInfo));
    // A cancelled keyboard returns the proposal, so the old text is written back unchanged. An
    // empty answer skips the write and leaves the stored message as it was.
    if (!message.isEmpty()) {
        // The head may already be in edit when the button is pressed, so edit() is called only
        // when needed.
        if (!head.editing())
            head.edit();
        head.setValue(Or_PrintOrderInfo, message);
        head.post();
    }
    printing.PrintOrderTicket(dialogs_.ChooseOrderTicketLines());
}

void SaleMenuActions::refuseOnPaymentLine() const
{
    if (ordre_->IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Funksjonen kan ikke benyttes på denne linjen"));
}
