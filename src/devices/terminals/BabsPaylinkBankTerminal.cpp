/*
 * Runs a purchase on a payment terminal as one blocking call over an event-driven connection.
 * SendBabs resets the transaction's state, sends the amounts and stays in the transaction window's
 * exec() until an event or Cancel closes it. The result event closes the window and asks for the
 * customer's receipt, whose end item asks for the merchant's, whose end item sets receiptsDone_.
 * The flags waiting_ and resultCounted_ decide whether a result belongs to the running purchase.
 * Initialize must come before SendBabs, because without a line each request is answered 0 and
 * start throws.
 */
#include "devices/terminals/BabsPaylinkBankTerminal.h"

#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/CardNumberMask.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Prompter.h"

#include <cmath>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace {
constexpr int purchaseType = 4352; // 1100h
constexpr int purchaseType2 = 4353;
constexpr int customerReceiptType = 1;
constexpr int merchantReceiptType = 2;
constexpr int receiptEndItem = -1;
constexpr int receiptPollMs = 50;
const QString dots = QStringLiteral("........................");

int wholeOre(double ore)
{
    // Rounds to the nearest whole number instead of truncating: 1998.9999 becomes 1999, where a
    // plain cast would give 1998.
    return int(std::lround(ore));
}
} // namespace

TBabsPaylinkBankTerminal::TBabsPaylinkBankTerminal(DeviceServices services,
                                                   const ConfigSection& AConfiguration)
    : services_(std::move(services))
    , api_(*this)
    , BankterminalTransaction_(std::make_unique<TfrmBankterminalTransaction>(this, *services_.prompter))
    , displayListFolder_(QDir::currentPath())
{
    BankterminalTransaction_->SetBankTerminalType(bttBabsPaylink);
    LanAddress_ = AConfiguration.value(QStringLiteral("LanAddress")).trimmed();
    if (LanAddress_.isEmpty())
        LanAddress_ = QStringLiteral("127.0.0.1");
    bool isNumber = false;
    const int port = AConfiguration.value(QStringLiteral("Port")).trimmed().toInt(&isNumber);
    // toInt gives 0 for text that is no number, so the flag and not the value picks the default:
    // "0" stays 0, while "abc" and a blank give 2000.
    Port_ = isNumber ? port : 2000;
}

TBabsPaylinkBankTerminal::~TBabsPaylinkBankTerminal()
{
    // The close request needs the line, so it goes out before disconnect() drops it. The pauses
    // between the steps keep events running meanwhile.
    api_.close();
    services_.pumpEvents(closePauseMs_);
    api_.disconnect();
    services_.pumpEvents(closePauseMs_);
    writeDisplayList();
}

void TBabsPaylinkBankTerminal::writeDisplayList() const
{
    QFile file(QDir(displayListFolder_).filePath(QStringLiteral("BankDisplayList.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    // The rows are kept in memory as they came; they pass through CardNumberMask only here, on
    // their way to disk.
    for (const QString& text : DisplayTextList_)
        file.write(CardNumberMask::maskNumbersIn(text).toUtf8() + '\n');
}

void TBabsPaylinkBankTerminal::Initialize()
{
    api_.initLan(LanAddress_, Port_);
    api_.open();
}

bool TBabsPaylinkBankTerminal::SendBabs(double Total, double Vat, double Cash)
{
    // What the last purchase left must go first. With resultCounted_ still true this purchase's
    // result would end in resultNotTaken, and with receiptsDone_ still true the receipt wait would
    // end at once.
    bTransactionOK = false;
    receiptsDone_ = false;
    resultCounted_ = false;
    outcome_ = TerminalOutcome::None;
    reportAfterWait_.clear();
    FstrPrintText.clear();
    Receipt.clear();
    // start and sendAmounts throw unless answered with 1. That happens before waiting_ is set and
    // the window opens, so a rejected purchase leaves outcome_ at None.
    api_.start(purchaseType);
    operationAmount_ = wholeOre(Total);
    api_.sendAmounts(operationAmount_, wholeOre(Vat), wholeOre(Cash));
    waiting_ = true;
    BankterminalTransaction_->exec();
    waiting_ = false;
    // None means that no handler has judged the outcome. An Unknown set by a lost connection or an
    // unreadable result must survive here, or it would be reported as Declined.
    if (outcome_ == TerminalOutcome::None)
        outcome_ = bTransactionOK ? TerminalOutcome::Approved : TerminalOutcome::Declined;
    if (bTransactionOK)
        awaitMerchantReceipt();
    if (!reportAfterWait_.isEmpty())
        services_.prompter->showMessage(reportAfterWait_, TMsgDlgType::mtConfirmation);
    return bTransactionOK;
}

void TBabsPaylinkBankTerminal::awaitMerchantReceipt()
{
    // The receipts follow the result; the payment row and the printed receipt need their text.
    const QDeadlineTimer deadline(receiptWaitMs_);
    // Events are pumped in steps of 50 ms, as the receipt rows arrive through controlEvent while
    // this loop runs. A wait that runs out is logged and leaves the approval standing.
    while (!receiptsDone_ && !deadline.hasExpired())
        services_.pumpEvents(receiptPollMs);
    if (!receiptsDone_)
        services_.log(QStringLiteral("Kvitteringen fra betalingsterminalen kom ikke innen %1 sekunder etter "
                                     "godkjenningen; betalingen står uten terminalens kvitteringstekst")
                          .arg(receiptWaitMs_ / 1000));
}

int TBabsPaylinkBankTerminal::Cancel()
{
    bTransactionOK = false;
    api_.cancel();
    // Ends the exec() in SendBabs, which then reports Declined unless an event has set another
    // outcome.
    BankterminalTransaction_->closeWith(mrCancel);
    return 0;
}

void TBabsPaylinkBankTerminal::controlEvent(const QString& name, const QStringList& args)
{
    // QStringList::value gives an empty string past the end of the list, so a short event reads as
    // 0 or blank instead of failing. For a receipt row the description, argument 2, is passed
    // over.
    if (name == QLatin1String("txnResultEvent"))
        txnResultEvent(args.value(0).toInt(), args.value(1));
    else if (name == QLatin1String("resultDataEvent"))
        resultDataEvent(args.value(0).toInt(), args.value(1).toInt(), args.value(3));
    else if (name == QLatin1String("terminalDspEvent"))
        terminalDspEvent(args.value(0));
    else if (name == QLatin1String("ConnectionLost") && waiting_ && !resultCounted_) {
        // Kept until SendBabs has left exec(), so the message is not opened on top of the
        // transaction window. A connection lost after the result was counted does not get here and
        // cannot undo that result.
        reportAfterWait_ = QStringLiteral("Forbindelsen med betalingsterminalen ble brutt");
        // The terminal may have finished the transaction after the till last heard of it.
        outcome_ = TerminalOutcome::Unknown;
        BankterminalTransaction_->closeWith(mrCancel);
    }
}

void TBabsPaylinkBankTerminal::txnResultEvent(int txnType, const QString& resultCode)
{
    if (!waiting_ || resultCounted_) {
        resultNotTaken(resultCode);
        return;
    }
    // Set before the code is parsed, so an unreadable result also uses up the transaction's one
    // result and a later one goes to resultNotTaken.
    resultCounted_ = true;
    bool isNumber = false;
    const int code = resultCode.trimmed().toInt(&isNumber);
    if (!isNumber) {
        // Not a refusal: the terminal may have taken the money.
        services_.log(QStringLiteral("Resultat fra betalingsterminalen som ikke kan leses: \"%1\", kr %2")
                          .arg(resultCode, Money::fromDecimal(operationAmount_, 2).toString(QLocale(), 2)));
        outcome_ = TerminalOutcome::Unknown;
        BankterminalTransaction_->closeWith(mrCancel);
        return;
    }
    // Asked for whatever the code says, so a refusal gets its receipt too; SendBabs waits for the
    // receipts only after an approval.
    if (txnType == purchaseType || txnType == purchaseType2)
        api_.customerReceipt();
    // Must be set before the window closes, since SendBabs reads it once exec() returns.
    bTransactionOK = code == 0;
    BankterminalTransaction_->closeWith(bTransactionOK ? mrOk : mrCancel);
}

void TBabsPaylinkBankTerminal::resultNotTaken(const QString& resultCode) const
{
    bool isNumber = false;
    // Unreadable text also converts to 0, so the flag is needed too: "0" is an approval, "abc" is
    // not.
    const bool approved = resultCode.trimmed().toInt(&isNumber) == 0 && isNumber;
    const QString amount = Money::fromDecimal(operationAmount_, 2).toString(QLocale(), 2);
    services_.log(QStringLiteral("Resultat fra betalingsterminalen ikke tatt med: resultat \"%1\", kr %2")
                      .arg(resultCode, amount));
    // The payment screen has taken the refusal already; the money the terminal took must reach the clerk.
    if (approved && !waiting_ && !bTransactionOK)
        services_.prompter->showMessage(
            QStringLiteral(
                "Betalingsterminalen godkjente kr %1 etter at ventetiden var slutt. Beløpet er ikke "
                "registrert i kassen: registrer betalingen eller tilbakefør beløpet.")
                .arg(amount),
            TMsgDlgType::mtConfirmation);
}

void TBabsPaylinkBankTerminal::resultDataEvent(int resultType, int item, const QString& value)
{
    if (resultType != customerReceiptType && resultType != merchantReceiptType)
        return;
    const QString blank = QStringLiteral(" ");
    switch (item) {
    case 22:
    // Items 22 and 23 put the dots after the value, 25 and 26 put them on a row of their own
    // before it. A value "X" as item 22 adds a blank row, "X" followed by the dots, and another
    // blank row.
    case 23:
        Receipt << blank << value + dots << blank;
        break;
    case 25:
    case 26:
        Receipt << blank << dots << value;
        break;
    case 27:
        Receipt << blank << value << blank;
        break;
    default:
        // The end item, -1, lands here as well, so its value is kept as a row ahead of the closing
        // line.
        Receipt << value;
        break;
    }
    if (item != receiptEndItem)
        return;
    if (resultType == customerReceiptType) {
        Receipt << QStringLiteral("---- end of receipt ----");
        // Receipt is not cleared between the two receipts, so FstrPrintText ends up with the
        // customer's rows followed by the merchant's.
        api_.merchantReceipt();
        return;
    }
    Receipt << QStringLiteral(" ---- end of receipt ----");
    for (const QString& line : std::as_const(Receipt))
        FstrPrintText += line + QLatin1Char('\n');
    receiptsDone_ = true;
    api_.end();
}

void TBabsPaylinkBankTerminal::terminalDspEvent(const QString& row1)
{
    RecentDisplayText = row1;
    // SendBabs does not clear this list; it gathers the rows of all purchases until the destructor
    // writes them out.
    DisplayTextList_.append(RecentDisplayText);
    BankterminalTransaction_->lblInfo->setText(RecentDisplayText);
}

#include "moc_BabsPaylinkBankTerminal.cpp"
