/*
 * Drives a card terminal through a library whose calls block: SendPoint tests the connection,
 * makes the call and turns the result code into an outcome. During a call the static callbacks
 * find the driver through a file-level pointer and deliver receipt text, masked account number and
 * display lines, and pass on a wish to cancel. Receipt text piles up over payments, and
 * SaveBankInfoToDatabase parses what came since its last run, using the order and amounts that
 * SendPoint stored. Reports share the same text buffer and empty it before they start.
 */
#include "devices/terminals/PointBankTerminal.h"

#include "devices/ReceiptPrinter.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/CardNumberMask.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>

namespace {

// The callbacks are static and get no object, so this pointer is their only way to a driver. The
// driver constructed last receives them; while it is null they store nothing.
TPointBankTerminal* current = nullptr; // the callbacks' driver

const int opened = 100;
const int norwegianKrone = 578;
const int issuerAdministration = 40;
const int pointParameterReportCode = 26;
const int pointTerminalReportCode = 1;
const int displayWidth = 21;
const int timedOutWithoutReceipt = 3;

QString wideText(const char16_t* text, int maximum = -1)
{
    if (!text)
        return {};
    // A negative maximum reads up to the terminating zero. With a maximum of 21, a text of 30
    // characters is cut to its first 21.
    int length = 0;
    while (text[length] != 0 && (maximum < 0 || length < maximum))
        ++length;
    return QString::fromUtf16(text, length);
}

// The characters right after the keyword, empty when it is missing.
QString fieldAfter(const QString& text, const QString& keyword, int length)
{
    // The first occurrence counts, and mid stops at the end of the text: "REF: 1234" with keyword
    // "REF: " and length 12 gives "1234".
    const int at = text.indexOf(keyword);
    return at < 0 ? QString() : text.mid(at + keyword.size(), length);
}

// Cuts the card out of the receipt by its neighbours: it ends two characters before "UTL". With
// the stars at 0 and "UTL" at 18, characters 0 to 15 are taken. Without "UTL" the index is -1,
// both length tests fail and the result is empty.
QString cardText(const QString& text)
{
    QString card;
    const int foreign = text.indexOf(QStringLiteral("UTL"));
    if (text.contains(QStringLiteral("**********"))) {
        const int start = text.indexOf(QStringLiteral("************"));
        if (start >= 0 && foreign - 2 > start)
            card = text.mid(start, foreign - 2 - start);
    }
    // An AMEX match replaces what the stars gave. The 5 skips the four letters and the one
    // character after them.
    if (const int amex = text.indexOf(QStringLiteral("AMEX")); amex >= 0 && foreign - 2 > amex + 5)
        card = text.mid(amex + 5, foreign - 2 - (amex + 5));
    return CardNumberMask::maskNumbersIn(card).left(40);
}

} // namespace

TPointBankTerminal::TPointBankTerminal(DeviceServices services, std::unique_ptr<FlexLibrary> library,
                                       std::function<void(int)> wait)
    : services_(std::move(services))
    , library_(std::move(library))
    , BankterminalTransaction_(std::make_unique<TfrmBankterminalTransaction>(this, *services_.prompter))
    , wait_(std::move(wait))
{
    BankterminalTransaction_->SetBankTerminalType(bttPoint);
    // Set before the callbacks are registered, so one that arrives during registration or the
    // pause already finds the driver. The transaction window they write to exists by then, since
    // the initialisers have run.
    current = this;
    library_->registerCallbacks(&FlexAccountNumberCallback, &FlexPrintCallback, &FlexDisplayCallback,
                                &FlexCancelCallback);
    wait_(1000);
}

TPointBankTerminal::~TPointBankTerminal()
{
    library_->flxCloseRS232();
    // Only the driver that is still current clears the pointer; destroying an older one must not
    // cut a newer one off from its callbacks. It comes after the close, so a callback during the
    // close still finds this object.
    if (current == this)
        current = nullptr;
}

int TPointBankTerminal::Open()
{
    const int status = library_->flxOpenRS232();
    wait_(1500);
    return status;
}

int TPointBankTerminal::OpenTerminal()
{
    const int status = Open();
    return status == opened ? 1 : status;
}

QString TPointBankTerminal::GetErrorMessage(int ErrorCode)
{
    // These are statuses of opening the line and differ from the transaction results in
    // ResultText: 0 is a failed connection here but a success there.
    switch (ErrorCode) {
    case 100:
        return {};
    case 0:
        return QStringLiteral(
            "can not connect to the terminal (typically returned if the terminal is not connected)");
    case 1:
        return QStringLiteral(
            "can not open the terminal (typically returned if the terminal is not connected - java)");
    case 3:
        return QStringLiteral("timeout, no receipt, need to run flxLastReceipt before next transaction");
    case -5:
        return QStringLiteral("terminal not ready (terminal closed / terminal busy)");
    case -6:
        return QStringLiteral(
            "no connection to the terminal / can not connect (typically returned if the comPort "
            "is busy or in use by an other application)");
    case -7:
        return QStringLiteral("configuration file error");
    case -8:
        return QStringLiteral("dll error");
    default:
        return QStringLiteral("Unknown error");
    }
}

QString TPointBankTerminal::ResultText(int transIndex, int code)
{
    // Index 99 is the end of day and has its own table: code 1 reads "not successful" here, but
    // "Avvist" for a payment. An unlisted code gives an empty text.
    if (transIndex == 99) {
        switch (code) {
        case 0:
            return QStringLiteral("0 OK, successful");
        case 1:
            return QStringLiteral("not successful");
        case 2:
            return QStringLiteral("timeout, no answer from the terminal.");
        case 5:
            return QStringLiteral("terminal not ready (terminal closed / terminal busy)");
        case 6:
            return QStringLiteral("no connection to the terminal");
        case 9:
            return QStringLiteral("transaction not available");
        default:
            return {};
        }
    }
    // Codes from 42 upwards share one text; 41, the duplicate, is the last with its own. Below
    // that, a code without a case, such as 12, gives an empty text.
    if (code >= 42)
        return QStringLiteral("transaction aborted. Unknown error");
    switch (code) {
    case 0:
        return QStringLiteral("if the transaction was valid/OK");
    case 1:
        return QStringLiteral("Avvist");
    case 2:
        return QStringLiteral("timeout, no answer from the terminal");
    case 3:
        return QStringLiteral("timeout, no receipt, need to run flxLastReceipt before next transaction");
    case 4:
        return QStringLiteral("timeout, no log (not used in Norway)");
    case 5:
        return QStringLiteral("terminal not ready (terminal closed / terminal busy)");
    case 6:
        return QStringLiteral("Ingen kontakt med terminalen. Prøv igjen.");
    case 7:
        return QStringLiteral("configuration file error");
    case 8:
        return QStringLiteral("dll error");
    case 9:
        return QStringLiteral("transaction not available");
    case 10:
        return QStringLiteral(
            "Terminal blocked, typically it is in stand alone modus (showing \"NY KUNDE\" in the "
            "display)  or it is blocked because it is doing administrative tasks (showing "
            "\"ADMIN PÅGÅR\" in the display)");
    case 11:
        return QStringLiteral("java error");
    case 13:
        return QStringLiteral("wrong transaction_type, illegal transaction (\"Ugyldig Transaksjon\")");
    case 14:
        return QStringLiteral("amount > MAX_amount (999999.99 NOK)");
    case 15:
        return QStringLiteral("amount < MIN amount (100 øre)");
    case 16:
        return QStringLiteral("amount < purchase_amount");
    case 17:
        return QStringLiteral("cashback_amount > MAX_cashback_amount (1000.00 NOK)");
    case 18:
        return QStringLiteral("Cashback not allowed for this card (not allowed for credit cards)");
    case 19:
        return QStringLiteral("Cashback not allowed because terminal is offline");
    case 20:
        return QStringLiteral("Avbrutt av kunde");
    case 23:
        return QStringLiteral("if the transaction was valid/OK and the transaction is finalised as a Manual "
                              "Offline Backup Solution (Aut./Manuell reserveløsning)");
    case 24:
        return QStringLiteral("if the transaction was valid/OK and the transaction is finalised as a Offline "
                              "transaction (Elektronisk reserveløsning)");
    case 25:
        return QStringLiteral("if the transaction was valid/OK and the transaction is finalised as a Manual "
                              "Offline Backup Solution (Aut./Manuell reserveløsning) and amount > "
                              "floorlimit_aut_res_solution (2500 NOK)");
    case 26:
        return QStringLiteral(
            "if the transaction was valid/OK and the transaction is finalised as a Offline "
            "transaction Elektronisk reserveløsning) and amount > floorlimit_el_res_solution "
            "(1500 NOK)");
    case 41:
        return QStringLiteral("Duplikat. Samme kort brukt flere ganger med samme beløp.");
    default:
        return {};
    }
}

void TPointBankTerminal::show(const QString& text) const
{
    if (unattended_ && unattended_())
        Logger().LogInformation(QStringLiteral("{Message}"), {TLogValue(text)});
    else
        services_.prompter->showMessage(text, TMsgDlgType::mtConfirmation);
}

bool TPointBankTerminal::connectionHolds()
{
    // The listed answers mean a reconnect; any other answer, 0 included, lets the transaction go
    // ahead. On answer 5 the line is closed, left for 1.5 seconds and opened again, and only
    // status 100 then counts as a working connection.
    switch (TestConnection()) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
        break;
    default:
        return true;
    }
    library_->flxCloseRS232();
    wait_(1500);
    if (const int status = Open(); status != opened) {
        show(QStringLiteral("Feil ved åpning av bankterminal: %1  %2")
                 .arg(status)
                 .arg(GetErrorMessage(status)));
        return false;
    }
    return true;
}

int TPointBankTerminal::libraryCall(int transIndex, int Amount, int Cash)
{
    // The last argument is the amount without cash. For index 3 with Amount 50000 and Cash 20000
    // it is 30000; for 0 and 1 it equals Amount and Cash is not used; 2 and 5 send zeros.
    switch (transIndex) {
    case 0:
    case 1:
        return library_->flxNorCardTransaction(transIndex, Amount, norwegianKrone, Amount);
    case 2:
    case 5:
        return library_->flxNorCardTransaction(transIndex, 0, norwegianKrone, 0);
    case 3:
        return library_->flxNorCardTransaction(3, Amount, norwegianKrone, Amount - Cash);
    case 98:
        return library_->flxTotalReport();
    case 99:
        return library_->flxEndOfDay();
    default:
        // Raised before the library is reached, so no transaction has started. In SendPoint the
        // outcome then stays None and the window is still hidden.
        throw Exception(QStringLiteral("%1 er en ugyldig SendPoint parameter").arg(transIndex));
    }
}

bool TPointBankTerminal::SendPoint(int transIndex, int Amount, int Cash, qint64 Or_Id)
{
    fCurrentOr_Id = Or_Id;
    // Reset first, so that an exception on the way does not leave the outcome of the previous
    // payment to be read.
    outcome_ = TerminalOutcome::None;
    if (!connectionHolds()) {
        // Nothing has been sent to the terminal yet, so this is a plain refusal and not an unknown
        // outcome.
        outcome_ = TerminalOutcome::Declined;
        return false;
    }
    IssuerID_ = 0;
    fCurrentAmount = Money::fromDecimal(Amount, 2);
    fCurrentCash = Money::fromDecimal(Cash, 2);

    TfrmBankterminalTransaction& window = *BankterminalTransaction_;
    // The window has to be up and painted before the library call blocks, because the display
    // callback writes its lines there and the cancel callback asks it.
    window.show();
    QCoreApplication::processEvents();
    // Hides the window on every way out of the function, including the exception for an invalid
    // index.
    struct Hidden
    {
        QWidget& window;
        ~Hidden() { window.hide(); }
    } hidden{window};
    const int code = libraryCall(transIndex, Amount, Cash);

    // Codes 23 to 26 are approvals by a reserve solution. Code 24 thus returns true, but unlike 0
    // it brings the signature reminder and a text ending in "(feilkode 24)".
    const bool succeeded = code == 0 || (code >= 23 && code <= 26);
    QString text = ResultText(transIndex, code);
    if (transIndex != 99) {
        if (code > 0)
            text = QStringLiteral("%1 (feilkode %2)").arg(text).arg(code);
        if (code >= 23 && code <= 26)
            show(QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen."));
        services_.log(QStringLiteral("Point transaksjon: Kort: %1. Melding: %2").arg(AccountNumber_, text));
    }
    // Code 3 on a payment proves neither approval nor refusal, so it is kept apart from both. For
    // the end of day, index 99, it is an ordinary failure.
    const bool unknown = transIndex != 99 && code == timedOutWithoutReceipt;
    if (unknown) {
        // The terminal may have taken the money; its last receipt tells, so it is kept in the text log
        // and not on any payment.
        const qsizetype before = FstrPrintText.size();
        // The receipt comes in through FlexPrintCallback, which appends to FstrPrintText;
        // everything from the remembered length on belongs to this call.
        library_->flxLastReceipt();
        services_.log(QStringLiteral("Point siste kvittering etter tidsavbrudd: %1")
                          .arg(CardNumberMask::maskNumbersIn(FstrPrintText.mid(before))));
        // Restores the old length, so the next SaveBankInfoToDatabase does not parse this receipt
        // as a payment. With 800 characters before and 300 added, the text goes back to 800.
        FstrPrintText.truncate(before);
    }
    // Asked only after a plain approval of index 0 to 3, since the extra call costs a two second
    // pause and another exchange with the terminal.
    if (code == 0 && transIndex >= 0 && transIndex <= 3 && IssuerID_ == 0)
        readIssuer();
    // The payment screen tells the clerk of an unknown outcome.
    if (!succeeded && !unknown)
        show(text);
    outcome_ = succeeded ? TerminalOutcome::Approved
               : unknown ? TerminalOutcome::Unknown
                         : TerminalOutcome::Declined;
    return succeeded;
}

void TPointBankTerminal::readIssuer()
{
    wait_(2000);
    const int answer = library_->flxNorAdmin(issuerAdministration);
    // The terminal's answer is the issuer plus 20: 25 means issuer 5, while 20 or less means none.
    IssuerID_ = answer > 20 ? answer - 20 : 0;
    if (IssuerID_ == 0)
        return;
    // An issuer is kept only if kortutsteder has a name for it. No database, no row, a blank name
    // or a failed query all end in 0.
    if (!services_.shopDatabase) {
        IssuerID_ = 0;
        return;
    }
    try {
        const db::Rows rows = services_.shopDatabase->query(
            QStringLiteral("SELECT ko_navn FROM kortutsteder WHERE ko_id = ?"), {IssuerID_});
        if (rows.isEmpty() || rows.value(0, 0).toString().trimmed().isEmpty())
            IssuerID_ = 0;
    } catch (const Exception&) {
        // An issuer the till cannot name is stored as unknown; the payment stands.
        IssuerID_ = 0;
    }
}

void TPointBankTerminal::report(int code, const QString& failure, TReceiptPrinter* printer)
{
    // The callback appends, so the buffer must be empty for the text to be this report alone.
    // Receipt text not yet saved is lost here, so a payment has to be saved before a report is
    // run.
    FstrPrintText.clear();
    if (const int answer = library_->flxNorAdmin(code); answer != 0)
        throw Exception(failure.arg(answer));
    if (FstrPrintText.trimmed().isEmpty() || !printer)
        return;
    printer->Print(FstrPrintText);
    for (int line = 0; line < 3; ++line)
        printer->Print(QString());
    printer->CutPaper();
}

void TPointBankTerminal::ParameterReport(TReceiptPrinter* printer, const QString& bankFolder)
{
    report(pointParameterReportCode, QStringLiteral("Feil ved kjøring av parameter rapport: %1"), printer);
    // report leaves its text in the buffer, which lets this test tell whether anything was
    // printed; without a print there is no job to save.
    if (FstrPrintText.trimmed().isEmpty() || !printer)
        return;
    printer->SaveJob(QDir(bankFolder)
                         .filePath(QStringLiteral("ParameterReport%1.txt")
                                       .arg(services_.clock->now().toString(QStringLiteral("yyyyMMddHHmm")))),
                     true);
    FstrPrintText.clear();
}

void TPointBankTerminal::TerminalReport(TReceiptPrinter* printer)
{
    report(pointTerminalReportCode, QStringLiteral("Feil ved kjøring av terminal rapport: %1"), printer);
    FstrPrintText.clear();
}

void TPointBankTerminal::SaveBankInfoToDatabase()
{
    // The position counts from 1, and 0 or 1 means the whole text. After a save at 300 characters
    // it is 301, so the next save starts at offset 300, the first new character.
    const QString part = fstrPrintPos <= 1 ? FstrPrintText : FstrPrintText.mid(fstrPrintPos - 1);
    // Moved on before the database is touched, so this part is not read again even when there is
    // no database or the insert raises.
    fstrPrintPos = int(FstrPrintText.size()) + 1;
    const QString resp = fieldAfter(part, QStringLiteral("RESP: "), 2);
    QString message;
    // The 8 skips the six characters of "RESP: " and the two of the code: "RESP: 00 GODKJENT"
    // gives code "00" and message "GODKJENT".
    if (!resp.trimmed().isEmpty())
        message = part.mid(part.indexOf(QStringLiteral("RESP: ")) + 8, 255).trimmed();
    if (!services_.shopDatabase)
        return;
    // The card's expiry is never stored.
    services_.shopDatabase->exec(
        QStringLiteral(
            "INSERT INTO TEMPBANKINFO (TBI_OR_ID, TBI_TID, TBI_AMOUNT, TBI_CASH, TBI_EXPIRE, TBI_BAX, "
            "TBI_REF, TBI_TVR, TBI_TSI, TBI_AIP, TBI_AID, TBI_AUTH, TBI_RESP, TBI_CARD, TBI_MSG) VALUES "
            "(?, CURRENT_TIMESTAMP, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {fCurrentOr_Id, fCurrentAmount.toSqlValue(), fCurrentCash.toSqlValue(),
         fieldAfter(part, QStringLiteral("BAX: "), 15), fieldAfter(part, QStringLiteral("REF: "), 12),
         fieldAfter(part, QStringLiteral("TVR:"), 18), fieldAfter(part, QStringLiteral("TSI:"), 4),
         fieldAfter(part, QStringLiteral("AIP:"), 4), fieldAfter(part, QStringLiteral("AID:"), 14),
         fieldAfter(part, QStringLiteral("AUT KODE: "), 6), resp, cardText(part), message});
}

int TPointBankTerminal::FlexAccountNumberCallback(const char16_t* text)
{
    // Masked before it is stored, so the log line in SendPoint and AccountNumber do not see the
    // full number.
    if (current)
        current->AccountNumber_ = CardNumberMask::mask(wideText(text));
    return 1;
}

int TPointBankTerminal::FlexPrintCallback(int, const char16_t* text)
{
    // Appends because a receipt may come in several calls; the offsets kept by SendPoint and
    // SaveBankInfoToDatabase rely on earlier text staying where it is.
    if (current)
        current->FstrPrintText += wideText(text);
    return 1;
}

void TPointBankTerminal::FlexDisplayCallback(const char16_t* line1, const char16_t* line2)
{
    // The library call blocks the normal event loop, so clicks and repaints are handled here. The
    // pointer is tested afterwards, as a handled event could have ended the driver.
    QCoreApplication::processEvents();
    if (!current)
        return;
    current->BankterminalTransaction_->lblInfo->setText(wideText(line1, displayWidth));
    current->BankterminalTransaction_->lblInfo2->setText(wideText(line2, displayWidth));
}

int TPointBankTerminal::FlexCancelCallback()
{
    // Read before the events are processed, so a click handled by the next line is reported at the
    // library's next poll.
    const bool cancelled = current && current->BankterminalTransaction_->Cancelled();
    QCoreApplication::processEvents();
    return cancelled ? 1 : 0;
}

#include "moc_PointBankTerminal.cpp"
