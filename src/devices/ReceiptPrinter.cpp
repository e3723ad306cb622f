/*
 * Prints receipts and works the cash drawer over one of two routes: UnifiedPOS calls on an OPOS
 * device, or ESC/POS bytes on a serial line. Printing branches on oposPrinter_, which exists only
 * while an OPOS logical name is set; the drawer branches on oposDrawer_ in the same way,
 * independently of the printer. On the OPOS route Print puts style escapes before the text, and
 * SendToOPos sends it or gathers it in oposBuffer_ until FlushBuffer. The serial route writes at
 * once. Drawer answers from the serial line come in through drawerAnswer, for which GetDrawerState
 * waits.
 */
#include "devices/ReceiptPrinter.h"

#include "devices/ByteTransport.h"
#include "devices/EscPosBytes.h"
#include "devices/Hardware.h"
#include "devices/Opos.h"
#include "frame/data/Logg.h"
#include "frame/Functions.h"
#include "frame/Windows1252.h"

#include <QFileInfo>

namespace {

using escpos::bytes;
using escpos::drawerAnswerTimeoutMs;
using escpos::ESC;
using escpos::GS;

// The text ends at its first zero byte, so a sequence that closes with a zero needs that character
// added by the caller.
QString escText(const char* text)
{
    return QChar(ESC) + QString::fromLatin1(text);
}

} // namespace

// An unknown state blocks saving just as an open drawer does.
bool DrawerStateAllowsSave(TDrawerState state)
{
    return state == drawerStateClosed;
}

TReceiptPrinter::TReceiptPrinter(THardware& owner, const QString& AConfigurationFileName,
                                 const QString& SectionKey)
    : TSerialHardware(owner, AConfigurationFileName, SectionKey)
{
    connect(OwnSerial(), &ByteTransport::DataReceived, this, &TReceiptPrinter::drawerAnswer);
    SetOPosLogicalName(Configuration_.value(QStringLiteral("OPosLogicalName")));
    SetDrawerOPosLogicalName(Configuration_.value(QStringLiteral("DrawerOPosLogicalName")));
    SetLogoFileName(Configuration_.value(QStringLiteral("LogoFileName")));
    UsePrinterLogo_ = Configuration_.value(QStringLiteral("UsePrinterLogo")) == QStringLiteral("1");
    OposBufferMode_ = Configuration_.value(QStringLiteral("OposBufferMode")) == QStringLiteral("1");
}

TReceiptPrinter::~TReceiptPrinter() = default;

void TReceiptPrinter::SetDoubleWide(bool on)
{
    // Text gathered so far goes out before the style changes. Print reads the flag for each line,
    // so it counts from the next Print on.
    FlushBuffer();
    DoubleWide_ = on;
}

void TReceiptPrinter::SetBold(bool on)
{
    FlushBuffer();
    Bold_ = on;
}

void TReceiptPrinter::SetDoubleHigh(bool on)
{
    FlushBuffer();
    DoubleHigh_ = on;
}

// Print applies this flag and Emphasized_ on the serial route only, DoubleWide_ and Bold_ on the
// OPOS route only, and DoubleHigh_ on both.
void TReceiptPrinter::SetDoubleStrike(bool on)
{
    FlushBuffer();
    DoubleStrike_ = on;
}

void TReceiptPrinter::SetEmphasized(bool on)
{
    FlushBuffer();
    Emphasized_ = on;
}

void TReceiptPrinter::SetLogoFileName(const QString& fileName)
{
    // A blank name is accepted and means no logo file; a missing file keeps the former name.
    if (!fileName.trimmed().isEmpty() && !QFileInfo::exists(fileName)) {
        owner_.Services().message(
            QStringLiteral("Logofilen til kvitteringsskriveren (%1) finnes ikke").arg(fileName));
        return;
    }
    LogoFileName_ = fileName;
}

void TReceiptPrinter::SetOPosLogicalName(const QString& name)
{
    OPosLogicalName_ = name;
    if (name.isEmpty()) {
        delete std::exchange(oposPrinter_, nullptr);
        return;
    }
    // Without this a second device would be made, and the first, still a child of this object,
    // would go on reporting its status.
    if (oposPrinter_)
        return;
    oposPrinter_ = new OposPOSPrinter(owner_.Opos(), owner_.Services(), this);
    oposPrinter_->SetAsyncMode(true);
    connect(oposPrinter_, &OposPOSPrinter::StatusUpdateEvent, this, &TReceiptPrinter::statusUpdate);
    connect(oposPrinter_, &OposPOSPrinter::ErrorEvent, this, [this](int resultCode, int extended, int) {
        if (owner_.Services().logLevel > 1)
            owner_.Services().log(
                QStringLiteral("ReceiptPrinter OnOposErrorEvent ResultCode: %1 ResultCodeExtended: %2 ")
                    .arg(resultCode)
                    .arg(extended));
    });
}

void TReceiptPrinter::SetDrawerOPosLogicalName(const QString& name)
{
    DrawerOPosLogicalName_ = name;
    if (name.isEmpty()) {
        delete std::exchange(oposDrawer_, nullptr);
        return;
    }
    if (!oposDrawer_)
        oposDrawer_ = new OposCashDrawer(owner_.Opos(), owner_.Services(), this);
}

void TReceiptPrinter::SetCutPaperOnThisText(const QString& text, int blankLinesBefore, int blankLinesAfter)
{
    CutPaperOnThisText_ = text;
    CutPaperOnThisTextBlankLinesBefore_ = blankLinesBefore;
    CutPaperOnThisTextBlankLinesAfter_ = blankLinesAfter;
}

void TReceiptPrinter::select()
{
    // Printer and display can share one serial line, so the printer is selected before bytes meant
    // for it.
    owner_.Enable(TPeripherals{EnableValue()});
}

bool TReceiptPrinter::write(const QByteArray& bytes)
{
    return WriteToPort(bytes);
}

void TReceiptPrinter::showOnDisplay(const QByteArray& printerBytes)
{
    if (PrintDisplay_)
        PrintDisplay_(Windows1252::decode(printerBytes));
}

void TReceiptPrinter::InitPrinter()
{
    if (oposPrinter_) {
        // Stored as bitmap number 1, which the |1B escape in Print and PrintLogoFile refers to, so
        // this has to run before either of them prints the logo file.
        oposPrinter_->SetBitmap(1, PTR_S_RECEIPT, LogoFileName_, PTR_BM_ASIS, PTR_BC_CENTER);
        Print(Windows1252::decode(Sequence(QStringLiteral("InitPrinter"))));
        bool ok = false;
        const int characterSet = Configuration_.value(QStringLiteral("CharacterSet")).trimmed().toInt(&ok);
        if (ok)
            oposPrinter_->SetCharacterSet(characterSet);
        Print(Windows1252::decode(Sequence(QStringLiteral("SetPreferredCodePage"))));
    } else {
        select();
        write(Sequence(QStringLiteral("InitPrinter")));
        write(Sequence(QStringLiteral("SetPreferredCodePage")));
    }
    SetAlign(TAlignment::taCenter);
}

void TReceiptPrinter::SetAlign(TAlignment Align)
{
    // On this route the value is only kept, and Print turns it into an escape before each line;
    // the serial route sends the command at once.
    if (oposPrinter_) {
        FlushBuffer();
        oposAlignment_ = Align;
        return;
    }
    select();
    switch (Align) {
    case TAlignment::taLeftJustify:
        write(Sequence(QStringLiteral("AlignLeft")));
        break;
    case TAlignment::taRightJustify:
        write(Sequence(QStringLiteral("AlignRight")));
        break;
    case TAlignment::taCenter:
        write(Sequence(QStringLiteral("AlignCenter")));
        break;
    }
}

void TReceiptPrinter::Print(const QString& s)
{
    // Blank cut text never matches, so an empty line cannot start a cut. SendToOPos relies on this
    // when it prints empty lines around one.
    const bool cutLine = !CutPaperOnThisText_.trimmed().isEmpty() && s.trimmed() == CutPaperOnThisText_;
    if (oposPrinter_) {
        QString prefix;
        switch (oposAlignment_) {
        case TAlignment::taLeftJustify:
            prefix = escText("|N");
            break;
        case TAlignment::taRightJustify:
            prefix = escText("|rA");
            break;
        case TAlignment::taCenter:
            prefix = escText("|cA");
            break;
        }
        // The logo file goes first; the logo stored in the printer, called with FS p, is used only
        // when no file is set.
        if (IncludeLogo_) {
            if (!LogoFileName_.isEmpty())
                prefix += escText("|1B");
            else if (UsePrinterLogo_)
                prefix += QChar(28) + QStringLiteral("p") + QChar(1) + QStringLiteral("0");
        }
        if (DoubleWide_)
            prefix += escText("|4C");
        if (Bold_)
            prefix += escText("|bC");
        if (DoubleHigh_)
            prefix += escText("|3C");
        SendToOPos(prefix + s, cutLine);
        showOnDisplay(Functions::ToPrinterCharset(Windows1252::encode(s)));
    } else {
        select();
        QString line = s;
        // Each style wraps the line and ends after it, so the next line starts plain. With double
        // strike and emphasis the order is ESC E1, ESC G1, text, ESC G0, ESC E0.
        if (DoubleStrike_)
            line = escText("G1") + line + escText("G0");
        if (Emphasized_)
            line = escText("E1") + line + escText("E0");
        if (DoubleHigh_)
            line = escText("!1") + line + escText("!") + QChar(0);
        const QByteArray printed = Functions::ToPrinterCharset(Windows1252::encode(line));
        write(printed);
        showOnDisplay(printed);
    }
    PrintAndFeed();
}

void TReceiptPrinter::PrintAndFeed()
{
    // The feed takes the same path as text, so in buffer mode it keeps its place between the
    // lines.
    if (oposPrinter_) {
        SendToOPos(QStringLiteral("\n"), false);
        return;
    }
    select();
    write(QByteArray(1, '\n'));
}

void TReceiptPrinter::SendToOPos(const QString& s, bool ACutPaper)
{
    if (oposPrinter_ && !Disabled_) {
        // The matching text is not printed; the blank lines and the cut take its place. With 2
        // lines before and AddBlankLinesBeforeCutPaper at 0, four feeds precede the cut: two from
        // Print, one from PrintAndFeed and one from CutPaper.
        if (ACutPaper) {
            for (int line = 0; line < CutPaperOnThisTextBlankLinesBefore_; ++line)
                Print(QString());
            PrintAndFeed();
            FlushBuffer();
            CutPaper();
            for (int line = 0; line < CutPaperOnThisTextBlankLinesAfter_; ++line)
                Print(QString());
        } else if (OposBufferMode_) {
            oposBuffer_ += s;
        } else {
            oposPrinter_->PrintNormal(PTR_S_RECEIPT, s);
        }
    }
    // The job gets the text even when the printer is disabled or the text became a cut.
    AddToJob(Windows1252::encode(s));
}

void TReceiptPrinter::FlushBuffer()
{
    if (!OposBufferMode_)
        return;
    if (oposPrinter_ && !oposBuffer_.isEmpty())
        oposPrinter_->PrintNormal(PTR_S_RECEIPT, oposBuffer_);
    // Cleared even when there is no device to take it, so old text cannot turn up on a device made
    // later.
    oposBuffer_.clear();
}

void TReceiptPrinter::PrintTitle(const QString& s)
{
    const QString stars = QStringLiteral("* * * * * * * * * * * * * * * * * * * *");
    QString middle = QStringLiteral("* * *");
    // The line is 39 wide and the two star groups take 10, which leaves 29 for a centred title. A
    // title of 10 gets 19 / 2 = 9 blanks before it, which makes 24 characters, then 10 blanks up
    // to 34 and the last five. A title over 29 gets no padding and makes the line longer.
    const int blanks = (29 - int(s.size())) / 2;
    if (blanks > 0)
        middle += QString(blanks, QLatin1Char(' '));
    middle += s;
    while (middle.size() + 5 < 39)
        middle += QLatin1Char(' ');
    middle += QStringLiteral("* * *");
    Print(stars);
    Print(middle);
    Print(stars);
}

void TReceiptPrinter::PrintWithoutOpenDrawer(const QString& s)
{
    if (oposPrinter_) {
        SendToOPos(s, false);
    } else {
        select();
        QByteArray printed = Functions::ToPrinterCharset(Windows1252::encode(s));
        // The drawer kick is cut out after encoding, because the configured sequence is bytes too.
        // The OPOS route sends the text as it is.
        if (const QByteArray kick = Sequence(QStringLiteral("OpenDrawer")); !kick.isEmpty())
            printed.replace(kick, QByteArray());
        write(printed);
        showOnDisplay(printed);
    }
    PrintAndFeed();
}

void TReceiptPrinter::PrintBarcode(const QString& s, bool PrintHRI, int Height, QChar BarcodeType)
{
    if (oposPrinter_) {
        // Gathered lines have to reach the printer first, or they would print below the bar code.
        FlushBuffer();
        // 12 or 13 characters count as EAN13 and anything else as Code39; Height and BarcodeType
        // have no effect on this route.
        if (!Disabled_)
            oposPrinter_->PrintBarCode(PTR_S_RECEIPT, s,
                                       s.size() == 12 || s.size() == 13 ? PTR_BCS_EAN13 : PTR_BCS_Code39, 50,
                                       50, PTR_BC_CENTER, PrintHRI ? PTR_BC_TEXT_BELOW : PTR_BC_TEXT_NONE);
    } else {
        select();
        QByteArray command = bytes({GS, 'H', PrintHRI ? 2 : 0});
        // Zero leaves the height the printer already has.
        if (Height != 0)
            command += bytes({GS, 'h', Height});
        int type = 4;
        // The length goes before BarcodeType: 12 characters give type 2 even when 5 was asked for.
        // The zero byte after the data ends the command.
        if (s.size() == 12 || s.size() == 13 || BarcodeType == QChar(2))
            type = 2;
        else if (BarcodeType == QChar(5))
            type = 5;
        command += bytes({GS, 'k', type}) + Windows1252::encode(s) + bytes({0});
        write(command);
    }
    PrintAndFeed();
}

void TReceiptPrinter::PrintBarcode(const QString& s, const QString& FormatMask)
{
    if (oposPrinter_) {
        FlushBuffer();
        if (!Disabled_)
            oposPrinter_->PrintBarCode(PTR_S_RECEIPT, s, PTR_BCS_Code39, 100, 1000, PTR_BC_CENTER,
                                       PTR_BC_TEXT_BELOW);
    } else {
        select();
        // The mask is a whole printer command with %s where the data goes. Only the first %s is
        // filled, and a mask without one is sent unchanged; an empty mask falls back to Code39
        // with the text below.
        QByteArray format = Functions::DecodeCharCodes(FormatMask);
        if (format.isEmpty())
            format = bytes({GS, 'H', 2, GS, 'k', 4}) + "%s" + bytes({0});
        if (const qsizetype hole = format.indexOf("%s"); hole >= 0)
            format.replace(hole, 2, Windows1252::encode(s));
        write(format);
    }
    PrintAndFeed();
}

void TReceiptPrinter::PrintBitMap(const QString& AFileName, int Width)
{
    if (oposPrinter_ && QFileInfo::exists(AFileName))
        oposPrinter_->PrintBitmap(PTR_S_RECEIPT, AFileName, Width, PTR_BC_CENTER);
}

// Goes past styles, buffer, line feed and printer selection. In buffer mode FlushBuffer has to be
// called first when earlier lines must print before it.
void TReceiptPrinter::PrintRaw(const QString& s)
{
    if (oposPrinter_) {
        oposPrinter_->PrintNormal(PTR_S_RECEIPT, s);
        return;
    }
    write(Windows1252::encode(s));
}

void TReceiptPrinter::SelectFont(TPrinterFont AFont)
{
    Font_ = AFont;
    if (oposPrinter_)
        return;
    select();
    write(bytes({ESC, 'M', AFont == fontA ? '0' : '1'}));
}

void TReceiptPrinter::SetDoubleStrikePrint(bool SetOn)
{
    if (oposPrinter_)
        return;
    select();
    write(Sequence(SetOn ? QStringLiteral("SetDoubleStrikePrintOn")
                         : QStringLiteral("SetDoubleStrikePrintOff")));
}

void TReceiptPrinter::SelectPageMode()
{
    if (oposPrinter_)
        return;
    select();
    // ESC W takes its values low byte first: origin 0,0, then width 200 + 0 * 256 = 200 and height
    // 144 + 1 * 256 = 400.
    write(bytes({ESC, 'L', ESC, 'W', 0, 0, 0, 0, 200, 0, 144, 1, 12, GS, 'f', 0}));
}

void TReceiptPrinter::PrintPageModeBatch()
{
    if (oposPrinter_)
        return;
    select();
    // In page mode a form feed prints the page gathered in the printer.
    write(bytes({12}));
}

void TReceiptPrinter::PrintLogoFile()
{
    if (!oposPrinter_)
        return;
    if (!LogoFileName_.isEmpty())
        oposPrinter_->PrintNormal(PTR_S_RECEIPT, escText("|1B"));
    else if (UsePrinterLogo_)
        oposPrinter_->PrintNormal(PTR_S_RECEIPT,
                                  QChar(28) + QStringLiteral("p") + QChar(1) + QStringLiteral("0"));
}

// Has to be followed by CommitTransaction, which ends the transaction and then switches async mode
// off.
void TReceiptPrinter::StartTransaction()
{
    if (oposPrinter_ && oposPrinter_->CapRecPresent()) {
        oposPrinter_->SetAsyncMode(true);
        oposPrinter_->TransactionPrint(PTR_S_RECEIPT, PTR_TP_TRANSACTION);
    }
}

void TReceiptPrinter::CommitTransaction()
{
    if (oposPrinter_ && oposPrinter_->CapRecPresent()) {
        oposPrinter_->TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL);
        oposPrinter_->SetAsyncMode(false);
    }
}

QString TReceiptPrinter::GetCharacterSetList() const
{
    return oposPrinter_ ? oposPrinter_->CharacterSetList() : QString();
}

void TReceiptPrinter::CutPaper()
{
    // The owner's receipt printer decides here, not this object's own Disabled_ flag.
    if (owner_.ReceiptPrinter()->Disabled())
        return;
    if (!oposPrinter_)
        select();
    const int blankLines = Configuration_.integer(QStringLiteral("AddBlankLinesBeforeCutPaper"), 0);
    // The loop prints one line more than configured: 0 gives one, 3 gives four.
    for (int line = 0; line <= blankLines; ++line)
        Print(QString());
    if (oposPrinter_) {
        // Without the flush the gathered lines would print after the cut.
        FlushBuffer();
        oposPrinter_->CutPaper(95);
        return;
    }
    select();
    write(GetCutPaperCommandString());
}

QByteArray TReceiptPrinter::GetCutPaperCommandString() const
{
    return Sequence(QStringLiteral("CutPaper"));
}

// Needs oposDrawer_ to exist. OpenClaimEnable closes the device again when a step fails, so the
// next call can start afresh.
bool TReceiptPrinter::oposDrawerReady()
{
    return oposDrawer_->DeviceEnabled() ||
           oposDrawer_->OpenClaimEnable(DrawerOPosLogicalName_) == OPOS_SUCCESS;
}

bool TReceiptPrinter::OpenDrawer()
{
    if (!oposDrawer_) {
        select();
        return write(Sequence(QStringLiteral("OpenDrawer")));
    }
    // A drawer that did not open at start is opened on the request; the clerk is told when it stays
    // shut, to open it with the key.
    if (oposDrawerReady() && oposDrawer_->OpenDrawer() == OPOS_SUCCESS)
        return true;
    // Taken before Close, which has a result of its own and may replace the code.
    const int failure = oposDrawer_->ResultCode();
    // Opened afresh on the next request, so a drawer plugged in again then works.
    oposDrawer_->Close();
    owner_.Services().message(QStringLiteral("Klarte ikke å åpne kasseskuffen (Navn:%1, feilkode:%2)")
                                  .arg(DrawerOPosLogicalName_)
                                  .arg(failure));
    return false;
}

bool TReceiptPrinter::OpenDrawer(bool LoginRequired)
{
    QString anId;
    if (LoginRequired) {
        // A missing login dialog counts as a refused login, so the drawer stays shut.
        const std::optional<QString> employee =
            drawerDialogs_.login ? drawerDialogs_.login(0) : std::optional<QString>();
        if (!employee)
            return false;
        anId = *employee;
    }
    if (!drawerDialogs_.chooseReason || drawerDialogs_.chooseReason() < 0)
        return false;
    owner_.NewRequest();
    // A drawer that stayed shut was told to the clerk and is no opening for the journal.
    if (!OpenDrawer())
        return false;
    if (TLogg* journal = owner_.Log())
        journal->OpenDrawer(anId);
    return true;
}

TDrawerState TReceiptPrinter::GetDrawerState()
{
    if (oposDrawer_) {
        // A drawer that cannot be opened as a device is reported as unknown, not closed, so
        // DrawerStateAllowsSave refuses it.
        if (!oposDrawerReady())
            return drawerStateUnknown;
        const bool opened = oposDrawer_->DrawerOpened();
        if (oposDrawer_->ResultCode() != OPOS_SUCCESS)
            return drawerStateUnknown;
        return opened ? drawerStateOpen : drawerStateClosed;
    }
    // A till without a printer line has no drawer that could stand open.
    if (!Serial()->HasPort())
        return drawerStateClosed;
    // False here means a question is still running: pumpEvents below can lead back into this
    // method, and a second question would clear the first one's answer.
    if (!answer_received_)
        return drawerStateUnknown;
    answer_received_ = false;
    buf_.clear();
    // Ends the question on every way out, a failed write and a timeout included; otherwise later
    // calls would return unknown until some bytes came in.
    const auto done = qScopeGuard([this] { answer_received_ = true; });
    owner_.NewRequest();
    select();
    if (!write(bytes({GS, 'r', '2'})))
        return drawerStateUnknown;
    const DeviceServices& services = owner_.Services();
    const QDateTime start = services.clock->now();
    // The answer arrives through drawerAnswer while events are pumped, so the loop has to pump and
    // not just wait.
    while (!answer_received_ && start.msecsTo(services.clock->now()) <= drawerAnswerTimeoutMs)
        services.pumpEvents(10);
    // Exactly one byte counts, 0 for open and 1 for closed. Two bytes in one piece, or another
    // value, give unknown.
    if (!answer_received_ || buf_.size() != 1)
        return drawerStateUnknown;
    if (buf_[0] == 0)
        return drawerStateOpen;
    if (buf_[0] == 1)
        return drawerStateClosed;
    return drawerStateUnknown;
}

// Takes whatever arrives on the line as the answer and replaces what came before; GetDrawerState
// clears buf_ before it asks, so earlier bytes do not count.
void TReceiptPrinter::drawerAnswer(const QByteArray& bytes)
{
    buf_ = bytes;
    answer_received_ = true;
}

QString TReceiptPrinter::StatusName(int code)
{
    static const QMap<int, const char*> names{{11, "PTR_SUE_COVER_OPEN"},
                                              {12, "PTR_SUE_COVER_OK"},
                                              {21, "PTR_SUE_JRN_EMPTY"},
                                              {22, "PTR_SUE_JRN_NEAREMPTY"},
                                              {23, "PTR_SUE_JRN_PAPEROK"},
                                              {24, "PTR_SUE_REC_EMPTY"},
                                              {25, "PTR_SUE_REC_NEAREMPTY"},
                                              {26, "PTR_SUE_REC_PAPEROK"},
                                              {27, "PTR_SUE_SLP_EMPTY"},
                                              {28, "PTR_SUE_SLP_NEAREMPTY"},
                                              {29, "PTR_SUE_SLP_PAPEROK"},
                                              {41, "PTR_SUE_JRN_CARTRIDGE_EMPTY"},
                                              {42, "PTR_SUE_JRN_CARTRIDGE_NEAREMPTY"},
                                              {43, "PTR_SUE_JRN_HEAD_CLEANING"},
                                              {44, "PTR_SUE_JRN_CARTRIDGE_OK"},
                                              {45, "PTR_SUE_REC_CARTRIDGE_EMPTY"},
                                              {46, "PTR_SUE_REC_CARTRIDGE_NEAREMPTY"},
                                              {47, "PTR_SUE_REC_HEAD_CLEANING"},
                                              {48, "PTR_SUE_REC_CARTRIDGE_OK"},
                                              {49, "PTR_SUE_SLP_CARTRIDGE_EMPTY"},
                                              {50, "PTR_SUE_SLP_CARTRIDGE_NEAREMPTY"},
                                              {51, "PTR_SUE_SLP_HEAD_CLEANING"},
                                              {52, "PTR_SUE_SLP_CARTRIDGE_OK"},
                                              {1001, "PTR_SUE_IDLE"}};
    return QString::fromLatin1(names.value(code, "UNKNOWN"));
}

QString TReceiptPrinter::StatusWord(int code)
{
    switch (code) {
    case 11:
        return QStringLiteral("ERROR");
    case 12:
    case 23:
    case 26:
    case 29:
    case 44:
    case 48:
    case 52:
        return QStringLiteral("OK");
    case 21:
    case 24:
    case 27:
    case 41:
    case 45:
    case 49:
        return QStringLiteral("Skriver tom for papir");
    case 22:
    case 25:
    case 28:
    case 42:
    case 46:
    case 50:
        return QStringLiteral("WARNING");
    // Codes without a word, such as 43 or 1001, give an empty text, which statusUpdate still
    // passes on.
    default:
        return QString();
    }
}

void TReceiptPrinter::statusUpdate(int code)
{
    if (onStatusWord_)
        onStatusWord_(StatusWord(code));
    if (owner_.Services().logLevel > 1)
        owner_.Services().log(
            QStringLiteral("ReceiptPrinter OnStatusUpdateEvent %1 %2 ").arg(code).arg(StatusName(code)));
}

#include "moc_ReceiptPrinter.cpp"
