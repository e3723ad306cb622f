/*
 * Carries out card payments and refunds on the terminal family the till is set up with, and keeps
 * the card data of those that went through. RegisterTerminalTender runs the sequence: check the
 * amount, send it with the screen disabled, collect the receipt text, judge the outcome and record
 * the card. Failure is reported by exception, so a normal return means the payment stands. The
 * drivers hold the receipt text between steps, which is why it is cleared before and after a
 * transaction. Saldo is a separate request that leaves no payment behind.
 */
#include "payment/CardDispatch.h"

#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/config/IniAccess.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "payment/CardAmount.h"
#include "sales/SaleServices.h"

using db::FieldDef;
using db::FieldType;

namespace {
const QString notPerformed = QStringLiteral("Betaling med betalingsterminal ble ikke utført");
const QString unknownState =
    QStringLiteral("Betalingens status er ukjent (kr %1). Kontroller betalingsterminalen "
                   "og dens siste kvittering før betalingen tas på nytt.");
// Replaces an issuer id of 0 from the Point terminal, so that the stored row still names an
// issuer.
const int unknownPointIssuer = 50;
} // namespace

// Both limits are whole currency units, with 10000 and 5000 used when the settings are absent. The
// first is a hard stop for refunds, the second only asks for confirmation.
CardTenderLimits CardTenderLimits::read(const IniAccess& ini)
{
    const QString section = QStringLiteral("BankTerminal");
    return {ini.ReadInteger(section, QStringLiteral("MaxRefundAmount"), 10000),
            ini.ReadInteger(section, QStringLiteral("RefundWarningAmount"), 5000)};
}

CardDispatch::CardDispatch(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                           db::MemTable& memBetalingBankInfo, CardTenderLimits limits,
                           std::function<void(bool)> setScreenEnabled, QLocale locale)
    : terminals_(terminals)
    , prompter_(prompter)
    , numbers_(numbers)
    , memBetalingBankInfo_(memBetalingBankInfo)
    , limits_(limits)
    , setScreenEnabled_(std::move(setScreenEnabled))
    , locale_(std::move(locale))
{}

// Columns of the table that appendBankInfo fills. The 14 characters of BBI_TIDSSTEMPEL fit a
// yyyyMMddHHmmss time exactly.
QList<FieldDef> CardDispatch::bankInfoFields()
{
    return {{QStringLiteral("BBI_ID"), FieldType::Integer},
            {QStringLiteral("BBI_KO_ID"), FieldType::Integer},
            {QStringLiteral("BBI_KORTDATA"), FieldType::String, 25},
            {QStringLiteral("BBI_TIDSSTEMPEL"), FieldType::String, 14},
            {QStringLiteral("BBI_LOJALITETSINFO"), FieldType::String, 100},
            {QStringLiteral("BBI_AVSTEM_SESJONSNUMMER"), FieldType::String, 10},
            {QStringLiteral("PaymentItemID"), FieldType::Integer},
            {QStringLiteral("BBI_TRANID"), FieldType::String, 30},
            {QStringLiteral("BBI_AUTH"), FieldType::String, 30}};
}

// Runs the call with the payment screen disabled, so nothing can be pressed while the terminal is
// busy. The local guard enables the screen again on a normal return and on an exception alike. An
// empty callback is allowed and skips both steps. The return type is deduced, so this definition
// must stay above its callers.
template <typename Call> auto CardDispatch::withScreenDisabled(Call call)
{
    struct Enabler
    {
        const std::function<void(bool)>& set;
        ~Enabler()
        {
            if (set)
                set(true);
        }
    } enabler{setScreenEnabled_};
    if (setScreenEnabled_)
        setScreenEnabled_(false);
    return call();
}

// Takes one card payment or, for a negative amount, a refund. The checks at the top throw before
// anything reaches the terminal, so no money has moved at that point. After the terminal has
// answered, the receipt text is kept on the item before success is judged, so a declined attempt
// leaves its text there too.
void CardDispatch::RegisterTerminalTender(CardPaymentItem& item)
{
    const Money amount = item.CollectedAmount;
    const bool cardTender = item.BF_ID == 2 || item.BF_ID == 10;
    // The limit is compared without sign and is itself allowed: with 10000, a refund of 10000
    // passes and 10000.01 is refused.
    const Money maxRefund = Money::fromUnits(limits_.MaxRefundAmount).abs();
    if (amount.isNegative() && cardTender && amount.abs() > maxRefund)
        throw Exception(QStringLiteral("Du kan ikke betale ut høyre beløp enn %1 over terminalen")
                            .arg(maxRefund.toString(locale_, 2)));
    // The prompt appears only above the warning limit, as the comparison is evaluated first. With
    // a limit of 5000 a refund of 6000 asks and one of 5000 does not; answering no ends the
    // attempt with an exception.
    if (amount.isNegative() && amount.abs() > Money::fromUnits(limits_.RefundWarningAmount) &&
        !prompter_.confirm(QStringLiteral("Utbetale stort beløp"),
                           QStringLiteral("Vil du virkelig utbetale %1 over terminalen?")
                               .arg(amount.abs().toString(locale_, 2))))
        throw Exception(QStringLiteral("Utbetaling over bankterminal avbrutt"));
    if (amount.isZero())
        throw Exception(QStringLiteral("Beløpet kan ikke være 0"));
    if (!cardTender)
        throw Exception(QStringLiteral(
            "Denne betalingsformen kan kun benyttes med betalingskort eller elektronisk gavekort"));
    if (terminals_.BankTerminalType == bttBaxi && terminals_.fBaxiBankterminal)
        terminals_.fBaxiBankterminal->SetUseManualCardData(item.ManualCardDataInput);

    // Removes text left in the drivers by an earlier operation, so the item receives only what
    // this transaction prints.
    clearReceiptText();
    // An empty result means no request was sent, while false means the terminal was asked and did
    // not approve. Both count as not approved, but the difference matters below, where only a
    // request that was sent can have an unknown outcome.
    const std::optional<bool> sent = withScreenDisabled([&] { return sendToTerminal(item); });
    const bool approved = sent.value_or(false);
    if (TPointBankTerminal* point = terminals_.fPointBankTerminal;
        point && !item.CollectedAmount.isNegative())
        savePointBankInfo(*point);
    item.ReceiptText += receiptText();
    clearReceiptText();
    item.MessageToUser.clear();
    // A driver that keeps the signature reminder off the screen (the Vardun chain) puts it on the row.
    if (const TBaxiDotNetBankTerminal* dotNet = terminals_.dotNetDriver();
        dotNet && dotNet->CustomerSignatureRequired() && !dotNet->DisplayCustomerSignatureMessage())
        item.MessageToUser = dotNet->CustomerSignatureMessage();
    const LocalModeTerminal* nets = terminals_.netsDriver();
    // The backup procedure counts as a valid payment although the terminal did not approve it, so
    // it passes both failure checks below. Its message replaces a signature reminder set just
    // above.
    item.BackupProcedure = nets && nets->LastOutcome() == TerminalOutcome::BackupProcedure;
    if (item.BackupProcedure)
        item.MessageToUser = QStringLiteral("Reserveløsning");
    // Tested before the general failure, which would also match. The money may have been drawn
    // here, so the cashier is told to check the terminal first; a blind retry could charge the
    // customer twice.
    if (!approved && !item.BackupProcedure && sent && lastOutcome() == TerminalOutcome::Unknown)
        throw Exception(unknownState.arg(amount.abs().toString(locale_, 2)));
    if (!approved && !item.BackupProcedure)
        throw Exception(notPerformed);
    try {
        recordCardData(item);
    } catch (const Exception& e) {
        // The terminal took the money: the payment stands with what is known.
        prompter_.showMessage(e.message(), TMsgDlgType::mtConfirmation);
    }
}

// Passes the amount to the driver of the configured family and returns its approval, or an empty
// value when no driver is present or the family cannot do the operation. A family not listed here
// raises an exception.
std::optional<bool> CardDispatch::sendToTerminal(const CardPaymentItem& item)
{
    const bool refund = item.CollectedAmount.isNegative();
    switch (terminals_.BankTerminalType) {
    case bttBaxi:
        if (!terminals_.fBaxiBankterminal)
            return std::nullopt;
        // cardTerminalOre drops the sign, so the first argument alone tells a refund from a
        // purchase: -125.50 is sent as 3 with 12550, and +125.50 as 1 with 12550.
        return terminals_.fBaxiBankterminal->SendBaxi(
            refund ? 3 : 1, cardTerminalOre(item.CollectedCurrencyAmount), 0, QString());
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
        if (!terminals_.dotNetDriver())
            return std::nullopt;
        return terminals_.dotNetDriver()->SendBaxiDotNet(
            refund ? 3 : 1, cardTerminalOre(item.CollectedCurrencyAmount), 0, QString());
    case bttSteriaPAY:
    case bttPayPoint:
        if (!terminals_.steriaPayDriver())
            return std::nullopt;
        return terminals_.steriaPayDriver()->transaction(
            refund ? 49 : 48, cardTerminalOre(item.CollectedCurrencyAmount.abs()), 0, 48,
            QStringLiteral("0000"), 0, QStringLiteral("000000"));
    case bttPoint:
        if (!terminals_.fPointBankTerminal)
            return std::nullopt;
        return terminals_.fPointBankTerminal->SendPoint(
            refund ? 1 : 0, cardTerminalOre(item.CollectedCurrencyAmount), 0, item.Or_Id);
    case bttVerifone:
        if (!terminals_.fVerifoneBankTerminal)
            return std::nullopt;
        // verifoneAmount keeps the sign, unlike cardTerminalOre, so it is removed here and the
        // choice of method gives the direction: -50.25 becomes Refund(502500).
        if (refund)
            return terminals_.fVerifoneBankTerminal->Refund(verifoneAmount(item.CollectedAmount.abs()));
        return terminals_.fVerifoneBankTerminal->Purchase(verifoneAmount(item.CollectedAmount), 0);
    case bttBopos:
    case bttNone:
    case bttAutoDetect:
        // The payment screen sends these families no purchase and no refund.
        return std::nullopt;
    case bttBabsPaylink:
        // The family takes purchases only.
        if (refund || !terminals_.fBabsPaylinkBankterminal)
            return std::nullopt;
        return terminals_.fBabsPaylinkBankterminal->SendBabs(
            double(cardTerminalOre(item.CollectedCurrencyAmount)), 0, 0);
    default:
        throw Exception(QStringLiteral("Terminalen er ikke klar"));
    }
}

// Errors are logged and shown but not passed on, since an exception from here would make
// RegisterTerminalTender fail after the terminal has already answered.
void CardDispatch::savePointBankInfo(TPointBankTerminal& point)
{
    try {
        point.SaveBankInfoToDatabase();
    } catch (const Exception& e) {
        // The terminal has taken the money: the payment stands without its bank information.
        Logger().LogError(QStringLiteral("Could not save the Point bank information: {Message}"),
                          {TLogValue(e.message())});
        prompter_.showMessage(QStringLiteral("Bankinformasjonen ble ikke lagret: %1").arg(e.message()),
                              TMsgDlgType::mtError);
    }
}

// Reads the drivers in a fixed order, where a later one replaces the text of an earlier one. With
// several present the last one's text is returned, even if it is empty.
QString CardDispatch::receiptText() const
{
    QString text;
    if (terminals_.BankTerminal)
        text = terminals_.BankTerminal->strPrintText();
    if (terminals_.fPointBankTerminal)
        text = terminals_.fPointBankTerminal->strPrintText();
    if (terminals_.fBabsPaylinkBankterminal)
        text = terminals_.fBabsPaylinkBankterminal->strPrintText();
    if (terminals_.fPayPointBankTerminal)
        text = terminals_.steriaPayDriver()->strPrintText();
    if (terminals_.fSteriaPAYBankTerminal)
        text = terminals_.steriaPayDriver()->strPrintText();
    if (terminals_.fBaxiBankterminal)
        text = terminals_.fBaxiBankterminal->strPrintText();
    if (terminals_.dotNetDriver())
        text = terminals_.dotNetDriver()->strPrintText();
    if (terminals_.fVerifoneBankTerminal)
        text = terminals_.fVerifoneBankTerminal->PrintText();
    return text;
}

// Empties the text in the drivers that are present, regardless of which family is configured,
// because receiptText also looks at them all.
void CardDispatch::clearReceiptText()
{
    if (terminals_.BankTerminal)
        terminals_.BankTerminal->setStrPrintText(QString());
    if (TPointBankTerminal* point = terminals_.fPointBankTerminal) {
        point->setStrPrintText(QString());
        // The print position belongs to the text just removed, so it starts over with it.
        point->setStrPrintPos(0);
    }
    if (terminals_.fBabsPaylinkBankterminal)
        terminals_.fBabsPaylinkBankterminal->setStrPrintText(QString());
    if (SteriaPayTerminal* steriaPay = terminals_.steriaPayDriver())
        steriaPay->setStrPrintText(QString());
    if (LocalModeTerminal* nets = terminals_.netsDriver())
        nets->setStrPrintText(QString());
    // Each Verifone operation starts with an empty text of its own.
}

// Reports how the configured driver's latest operation ended. A missing driver, or a family
// without a case here, gives None, and RegisterTerminalTender then reports a plain failure rather
// than an unknown state.
TerminalOutcome CardDispatch::lastOutcome() const
{
    switch (terminals_.BankTerminalType) {
    case bttBaxi:
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
        return terminals_.netsDriver() ? terminals_.netsDriver()->LastOutcome() : TerminalOutcome::None;
    case bttSteriaPAY:
    case bttPayPoint:
        return terminals_.steriaPayDriver() ? terminals_.steriaPayDriver()->LastOutcome()
                                            : TerminalOutcome::None;
    case bttPoint:
        return terminals_.fPointBankTerminal ? terminals_.fPointBankTerminal->LastOutcome()
                                             : TerminalOutcome::None;
    case bttVerifone:
        return terminals_.fVerifoneBankTerminal ? terminals_.fVerifoneBankTerminal->LastOutcome()
                                                : TerminalOutcome::None;
    case bttBabsPaylink:
        return terminals_.fBabsPaylinkBankterminal ? terminals_.fBabsPaylinkBankterminal->LastOutcome()
                                                   : TerminalOutcome::None;
    default:
        return TerminalOutcome::None;
    }
}

// Stores the card data from the first driver present, in the order Point, Verifone, Steria, Nets.
// Each branch returns, so a payment gets at most one row. A Point payment gets a row even without
// an issuer, Verifone needs a last transaction, and the others are skipped when the issuer id is
// 0.
void CardDispatch::recordCardData(const CardPaymentItem& item)
{
    if (TPointBankTerminal* point = terminals_.fPointBankTerminal) {
        if (point->IssuerID() == 0)
            point->setIssuerID(unknownPointIssuer);
        appendBankInfo(item, point->IssuerID(), point->AccountNumber(), point->TimeStamp(), QString(),
                       QString());
        return;
    }
    if (const TVerifoneBankTerminal* verifone = terminals_.fVerifoneBankTerminal) {
        if (const std::optional<VerifoneTransaction>& card = verifone->LastTransaction())
            // The issuer's name stands in for the authorisation code the terminal does not single out.
            appendBankInfo(item, verifone->IssuerIdOf(card->issuerName), card->cardData,
                           card->time.toString(QStringLiteral("yyyyMMddHHmmss")), card->transactionId,
                           card->issuerName);
        return;
    }
    if (const SteriaPayTerminal* steriaPay = terminals_.steriaPayDriver()) {
        if (steriaPay->IssuerID() != 0)
            appendBankInfo(item, steriaPay->IssuerID(), steriaPay->AccountNumber(), steriaPay->TimeStamp(),
                           steriaPay->TranId(), steriaPay->Auth());
        return;
    }
    const LocalModeTerminal* baxi = terminals_.netsDriver();
    if (baxi && baxi->IssuerID() != 0)
        appendBankInfo(item, baxi->IssuerID(), baxi->AccountNumber(), baxi->TimeStamp(), QString(),
                       QString());
}

// Adds one row tied to its payment through PaymentItemID. Values a family does not supply arrive
// as empty strings.
void CardDispatch::appendBankInfo(const CardPaymentItem& item, int issuerId, const QString& cardData,
                                  const QString& timeStamp, const QString& tranId, const QString& auth)
{
    // The number is drawn before the row is begun, so a failure in the number series leaves no
    // half-filled row in the table.
    const qint64 bbiId = numbers_.GetID(QStringLiteral("BBI_ID"));
    // The table is opened on first use, so a sale without card payments can leave it closed.
    if (!memBetalingBankInfo_.active())
        memBetalingBankInfo_.open();
    memBetalingBankInfo_.append();
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_ID"), bbiId);
    memBetalingBankInfo_.setValue(QStringLiteral("PaymentItemID"), item.PaymentItemID);
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_KO_ID"), issuerId);
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_KORTDATA"), cardData);
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_TIDSSTEMPEL"), timeStamp);
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_AVSTEM_SESJONSNUMMER"), QString());
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_TRANID"), tranId);
    memBetalingBankInfo_.setValue(QStringLiteral("BBI_AUTH"), auth);
    memBetalingBankInfo_.post();
}

// Asks the configured terminal for a card balance. The screen is enabled again even if a driver
// raises an exception, which continues to the caller. Without a driver for the family nothing
// happens.
void CardDispatch::Saldo()
{
    withScreenDisabled([this] {
        // Several families take the request through the same call as payments, told apart by the
        // first argument: Baxi gets 9 where a purchase sends 1 and a refund 3, and Point gets 5
        // where they send 0 and 1.
        switch (terminals_.BankTerminalType) {
        case bttBopos:
            if (terminals_.BankTerminal)
                terminals_.BankTerminal->SendBopos(9, 0, 0, QString());
            break;
        case bttBaxi:
            if (terminals_.fBaxiBankterminal)
                terminals_.fBaxiBankterminal->SendBaxi(9, 0, 0, QString());
            break;
        case bttBaxiDotNet:
        case bttBaxiDotNet_1_13:
            if (terminals_.dotNetDriver())
                terminals_.dotNetDriver()->SendBaxiDotNet(9, 0, 0, QString());
            break;
        case bttSteriaPAY:
        case bttPayPoint:
            if (terminals_.steriaPayDriver())
                terminals_.steriaPayDriver()->administration(12597);
            break;
        case bttVerifone:
            if (terminals_.fVerifoneBankTerminal)
                terminals_.fVerifoneBankTerminal->Balance();
            break;
        case bttPoint:
            if (terminals_.fPointBankTerminal)
                terminals_.fPointBankTerminal->SendPoint(5, 100, 100, 0);
            break;
        case bttNone:
        case bttAutoDetect:
        case bttBabsPaylink:
            // These families have no balance request.
            break;
        }
    });
}
