/*
 * Sends a receipt to the control unit and repeats the attempt while the clerk agrees.
 * SendReceipt() checks its preconditions once, then loops over attempt(), which makes a single
 * request and turns the reply into a control code. An Exception from an attempt becomes a message
 * to the clerk, so callers see a missing code instead of an error.
 */
#include "fiscal/GreenGate.h"

#include "fiscal/ControlUnitClient.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"

namespace {

// Unblocks the sale however the request ends.
class InputBlock
{
public:
    explicit InputBlock(const std::function<void(bool)>& set)
        : set_(set)
    {
        if (set_)
            set_(true);
    }
    ~InputBlock()
    {
        if (set_)
            set_(false);
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    // A reference, so the function passed in must outlive the block; an empty one is allowed and
    // does nothing.
    const std::function<void(bool)>& set_;
};

} // namespace

TGreenGate::TGreenGate(IControlUnitClient* client, Prompter& prompter, TLogger* logger)
    : client_(client)
    , prompter_(prompter)
    , logger_(logger)
{}

std::optional<TGreenGateControlCode> TGreenGate::SendReceipt(const TGreenGateReceipt& receipt)
{
    if (!client_)
        throw Exception(QStringLiteral("Du må sette GreenGate Client før du kan sende kvitteringer"));
    if (receipt.vatRows.size() > MaxVatRates)
        throw Exception(
            QStringLiteral("Kvitteringen har %1 mva-satser, men kontrollenheten tar bare imot %2. "
                           "Kvitteringen er ikke sendt.")
                .arg(receipt.vatRows.size())
                .arg(MaxVatRates));
    // Attempts 1 to 4 end in a question when they fail, the fifth in an error message without a
    // choice. The preconditions above are outside the try, so their exceptions reach the caller.
    for (int attemptNo = 1;; ++attemptNo) {
        try {
            return attempt(receipt);
        } catch (const Exception& e) {
            const QString text =
                QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å "
                               "prøve igjen. Melding (%1)")
                    .arg(e.message());
            if (attemptNo >= MaxAttempts) {
                prompter_.showMessage(text, TMsgDlgType::mtError);
                return std::nullopt;
            }
            if (!prompter_.confirm(QStringLiteral("Skatteverket"), text, mrNone, TMsgDlgType::mtConfirmation))
                return std::nullopt;
        }
    }
}

TGreenGateControlCode TGreenGate::attempt(const TGreenGateReceipt& receipt)
{
    IapiSendReceiptResponse reply;
    {
        // The inner scope ends before the reply is read, so input is already open again when
        // SendReceipt() shows its prompt.
        InputBlock block(SetInputBlocked);
        reply = client_->SendReceipt(GreenGateSendReceiptRequest(receipt), WaitMs);
    }
    return GreenGateControlCodeOf(reply, [&](const QString&) {
        if (logger_)
            logger_->LogError(
                QStringLiteral("Could not send receipt {ReceiptId} to GreenGate. {ErrorMessage}"),
                {receipt.receiptId, reply ? reply->Message.GetValueOrDefault() : QString()});
    });
}
