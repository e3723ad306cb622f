/*
 * Starts a payment, an administration or a line test through port_, then blocks in a modal window
 * until the outcome is known. While request() waits there, the event loop brings controlEvent the
 * status events, which update the window, and the return event, which fills the result, receipt
 * and card fields and closes the window after a pause. waiting_ and returnCounted_ decide whether
 * a return event still belongs to the request. A return event outside those bounds leaves the
 * stored result as it is.
 */
#include "devices/terminals/SteriaPayTerminal.h"

#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/CardNumberMask.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Money.h"
#include "frame/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int approvedResult = 32;

// Counts every control character as blank too, so tabs and line ends separate items just as a
// space does.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// The list's delimited-text rule: items end at ";" and at blanks outside double quotes, which group and
// whose doubled quote is one quote; a ";" at the very end adds an empty item.
QStringList splitDelimited(const QString& text)
{
    // For example, A;"B ""C""";;D gives the four items A, B "C", an empty one and D, while A;
    // gives A and an empty item. Empty text gives an empty list, so callers read items with
    // value().
    QStringList items;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                // The doubled quote must be tested before the single one, or the first quote of a
                // pair would end the item.
                if (text[i] == u'"' && i + 1 < n && text[i + 1] == u'"') {
                    item += u'"';
                    i += 2;
                } else if (text[i] == u'"') {
                    ++i;
                    break;
                } else {
                    item += text[i++];
                }
            }
        } else {
            // This may take no character at all, but then the text stands at a ";", which is
            // consumed below, so the outer loop still advances.
            while (i < n && !isBlank(text[i]) && text[i] != u';')
                item += text[i++];
        }
        items.append(item);
        skipBlanks();
        if (i < n && text[i] == u';') {
            if (i + 1 == n)
                items.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return items;
}
} // namespace

// The line must not be null, since port_ keeps a reference to it; line_ is declared before port_
// and is therefore built first. The event sink is set last, once the window that the events write
// to exists.
SteriaPayTerminal::SteriaPayTerminal(TBankTerminalType family, SteriaPayPort::Variant variant,
                                     DeviceServices services, std::unique_ptr<TerminalControl> line,
                                     QString applicationTitle, QString logFolder)
    : services_(std::move(services))
    , family_(family)
    , line_(std::move(line))
    , port_(*line_, variant)
    , BankterminalTransaction_(std::make_unique<TfrmBankterminalTransaction>(this, *services_.prompter))
    , applicationTitle_(std::move(applicationTitle))
    , logFolder_(std::move(logFolder))
{
    BankterminalTransaction_->SetBankTerminalType(family);
    line_->setEventSink(this);
}

SteriaPayTerminal::~SteriaPayTerminal()
{
    // The sink stays attached during both pauses, so events pumped there still find the window and
    // the other members alive. It is detached before the members are destroyed, the window going
    // before the line.
    if (port_.isOpen() == 1) {
        port_.close();
        services_.pumpEvents(closePauseMs_);
        port_.close();
        services_.pumpEvents(closePauseMs_);
    }
    line_->setEventSink(nullptr);
}

int SteriaPayTerminal::Open()
{
    // A title shorter than six characters is passed as it is, because left() does not pad; code
    // 108 is the component's refusal of such a version.
    return port_.open(applicationTitle_.left(6));
}

bool SteriaPayTerminal::transaction(int transIndex, int Amount, int PurchaseAmount, int Mode,
                                    const QString& operatorId, int amountVat, const QString& baxNumber)
{
    // Cleared before the start, so that a refused request cannot leave an earlier approval
    // standing. The amount is kept for the report of a return event that comes too late.
    bTransactionOK = false;
    requestAmount_ = Amount;
    return request(
        port_.startTransaction(transIndex, Amount, PurchaseAmount, Mode, operatorId, amountVat, baxNumber));
}

int SteriaPayTerminal::administration(int AdminCode)
{
    bTransactionOK = false;
    requestAmount_ = 0;
    return request(port_.startAdmin(AdminCode)) ? 0 : -1;
}

bool SteriaPayTerminal::TestCom()
{
    bTransactionOK = false;
    requestAmount_ = 0;
    // A failed start returns here because request() would raise an exception for the same code.
    const int code = port_.startTestCom();
    if (code != 0)
        return false;
    return request(code);
}

// Takes the code of a start that has already been made. Setting waiting_ after that start loses no
// event, because the control delivers events from the event loop and that next runs in exec().
bool SteriaPayTerminal::request(int code)
{
    // A refusal leaves the outcome at None, which sets it apart from a request that was accepted
    // and then declined.
    outcome_ = TerminalOutcome::None;
    if (code != 0)
        throw Exception(GetErrorMessage(code));
    reportAfterWait_.clear();
    returnCounted_ = false;
    waiting_ = true;
    BankterminalTransaction_->exec();
    waiting_ = false;
    // An Unknown set by a lost connection during the wait is kept; otherwise the outcome follows
    // the return event.
    if (outcome_ == TerminalOutcome::None)
        outcome_ = bTransactionOK ? TerminalOutcome::Approved : TerminalOutcome::Declined;
    // Held back until exec() has returned, so the message does not open on top of the waiting
    // window.
    if (!reportAfterWait_.isEmpty())
        show(reportAfterWait_);
    return bTransactionOK;
}

void SteriaPayTerminal::controlEvent(const QString& name, const QStringList&)
{
    // This test must come before the plain return test. It catches a return event after the window
    // has closed, and a second one during the pause in which the window still shows the first
    // result.
    if (port_.isReturnEvent(name) && (!waiting_ || returnCounted_)) {
        returnNotTaken();
    } else if (port_.isReturnEvent(name)) {
        HandleReturn();
    } else if (port_.isStatusEvent(name)) {
        // A lost line matters below while no return event has been counted; after that the result
        // is known and the pause timer closes the window.
        HandleStatus();
    } else if (name == QLatin1String("ConnectionLost") && waiting_ && !returnCounted_) {
        reportAfterWait_ = QStringLiteral("Forbindelsen med betalingsterminalen ble brutt");
        // The terminal may have finished the request after the till last heard of it.
        outcome_ = TerminalOutcome::Unknown;
        BankterminalTransaction_->closeWith(mrCancel);
    }
}

void SteriaPayTerminal::returnNotTaken()
{
    const bool approved = port_.result() == approvedResult;
    const QString amount = Money::fromDecimal(requestAmount_, 2).toString(QLocale(), 2);
    services_.log(QStringLiteral("Resultat fra betalingsterminalen ikke tatt med: resultat %1, kr %2, "
                                 "kortutsteder %3, kort %4")
                      .arg(QString::number(port_.result()), amount, QString::number(port_.issuer()),
                           CardNumberMask::mask(splitDelimited(port_.localModeData()).value(0))));
    // Its slip joins no later payment: the text is left as the request's own result made it.
    if (approved && !waiting_ && !bTransactionOK)
        show(QStringLiteral(
                 "Betalingsterminalen godkjente kr %1 etter at ventetiden var slutt. Beløpet er ikke "
                 "registrert i kassen: registrer betalingen eller tilbakefør beløpet.")
                 .arg(amount));
}

void SteriaPayTerminal::HandleReturn()
{
    // Set first, so that if the signature message below runs the event loop, a second return event
    // goes to returnNotTaken(). The port's values are read before that message for the same
    // reason: later pushes could replace them.
    returnCounted_ = true;
    const QString signature = port_.printSignature();
    // The receipt is appended to what is already there; a caller that wants one request's text
    // alone resets it with setStrPrintText().
    FstrPrintText += port_.printNormal() + signature;
    IssuerID_ = port_.issuer();
    bTransactionOK = port_.result() == approvedResult;
    takeLocalModeData(port_.localModeData());
    if (!signature.trimmed().isEmpty())
        show(QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen."));
    TfrmBankterminalTransaction* window = BankterminalTransaction_.get();
    if (window->isVisible())
        QTimer::singleShot(resultPauseMs_, window, [window] {
            if (window->isVisible())
                window->closeWith(mrOk);
        });
}

void SteriaPayTerminal::takeLocalModeData(const QString& data)
{
    // With the items A;B;C;D;E;F the account number is the masked A, the time stamp B, the
    // signature flag C, the transaction id E and the authorisation F; D goes to the file alone.
    // Items that are absent give empty fields.
    QStringList items = splitDelimited(data);
    // Masked in the list itself, so the field and the file both receive the masked number.
    if (!items.isEmpty())
        items[0] = CardNumberMask::mask(items[0]);
    AccountNumber_ = items.value(0);
    TimeStamp_ = items.value(1);
    SignatureFlag_ = items.value(2);
    TranId_ = items.value(4);
    Auth_ = items.value(5);
    writeCardDataFile(items);
}

void SteriaPayTerminal::writeCardDataFile(const QStringList& items) const
{
    const QString name = QStringLiteral("Steriapay_%1.txt")
                             .arg(services_.clock->now().toString(QStringLiteral("yyyyMMddHHmmss")));
    QFile file(QDir(logFolder_).filePath(name));
    // QFile creates no folders, so a missing log folder ends up here. The failure is logged and
    // the payment's result stands.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        services_.log(QStringLiteral("Kunne ikke skrive kortdata til %1").arg(file.fileName()));
        return;
    }
    for (const QString& item : items)
        file.write(item.toUtf8() + '\n');
}

void SteriaPayTerminal::show(const QString& text) const
{
    // The function is tested before it is called, since calling an empty std::function throws.
    if (unattended_ && unattended_())
        Logger().LogInformation(QStringLiteral("{Message}"), {TLogValue(text)});
    else
        services_.prompter->showMessage(text, TMsgDlgType::mtConfirmation);
}

void SteriaPayTerminal::HandleStatus()
{
    BankterminalTransaction_->lblInfo->setText(port_.display());
    BankterminalTransaction_->lblInfo2->clear();
}

QString SteriaPayTerminal::GetErrorMessage(int ErrorCode)
{
    // Built once, on the first call. request() raises these texts as exceptions, so a payment
    // started while the component cannot be reached fails with the text of 123.
    static const QHash<int, const char*> texts{
        {100, "Com port not found"},
        {101, "Error during open of com port"},
        {102, "Error during setup of com port"},
        {103, "Error during setting up config parameters"},
        {104, "Error during setting config parameters"},
        {105, "Error during setting event mask to be monitored by communication device"},
        {106, "Startup of communication thread failed"},
        {107, "Com port not initialised"},
        {108, "Illegal application version (must be 6 characters)"},
        {109, "Com port initialised before"},
        {110, "Close called when in bank mode"},
        {111, "Illegal transaction type"},
        {112, "Illegal mode value"},
        {113, "Illegal amount"},
        {114, "Trying to start new transaction in bank mode"},
        {115, "Illegal administration code"},
        {116, "Cancel called before for this transaction"},
        {117, "No response received on previous request"},
        {118, "Illegal com port"},
        {119, "Protocol is not running"},
        {120, "Error during sending of data"},
        {121, "Error during receiving of data"},
        {122, "Error during reading of data"},
        {123, "Communication with payment terminal is lost"},
        {124, "Timeout waiting for ACK from payment terminal"},
        {125, "NACK received from terminal, maximum number of retries reached"},
        {126, "General error"},
        {127, "Communication error (f.ex. parity error, framing error etc.)"},
        {128, "Cancel called when not in bank mode"},
        {147, "Illegal IP address (wrong format) provided"},
        {150, "The characters in the additional transaction data are not in the legal range"}};
    return QString::fromUtf8(texts.value(ErrorCode, ""));
}

#include "moc_SteriaPayTerminal.cpp"
