/*
 * Offers the clerk the extra functions of the connected bank terminal, such as reports, gift card
 * balance and restart, in a modal window. The constructor builds a page per terminal family once;
 * Execute asks for a login when no employee is known, reads the terminal type and shows the
 * matching page. A function button runs its handler inside TfraExceptionHandler::Guard. Handlers
 * that need the terminal fetch the driver from the device manager at each click, narrow it with
 * dynamic_cast and do nothing when it is of another kind. The window is disabled while a request
 * runs.
 */
#include "devices/terminals/BankterminalFunksjoner.h"

#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/config/IniFile.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/Windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Each number goes to the send or administration method of its own driver family, so the two
// constants with the value 9 are not interchangeable in meaning and must be changed separately.
const int baxiBalanceOperation = 9;
const int baxiXReportOperation = 12;
const int boposBalanceOperation = 9;
const int pointBalanceCommand = 5;
const int administrationBalanceCode = 12597;
const int activeCardTypesCode = 14388;
const int parameterReportCode = 14386;
// The one answer of administration() that stops administrationReport before printing; any other
// value counts as a report to print.
const int administrationFailed = -1;

// The window stays disabled while a terminal request runs, and is enabled again whatever the request did.
class DisabledWhile
{
public:
    explicit DisabledWhile(QWidget& window)
        : window_(window)
    {
        window_.setEnabled(false);
    }
    // There is no counting: with two guards nested on the same window, the inner one would enable
    // it while the outer one still runs.
    ~DisabledWhile() { window_.setEnabled(true); }
    // A copy would enable the window when it is destroyed, while the first guard is still meant to
    // hold it disabled.
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget& window_;
};

// Both the search for reconciliations and the saved parameter reports use this folder, which is
// why the search has to tell the files apart by name.
QString bankFolder()
{
    return ProgramFolder::filePath(QStringLiteral("Bank"));
}

} // namespace

TfrmBankterminalFunksjoner::TfrmBankterminalFunksjoner(BankterminalFunksjonerServices services,
                                                       QWidget* parent)
    : TModalForm(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmBankterminalFunksjoner"));
    setWindowTitle(QStringLiteral("Bankterminal funksjoner"));
    auto* layout = new QVBoxLayout(this);
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain, 1);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(btnLukk, 0, Qt::AlignRight);
    buildPages();
    SetFixedSize(true);
    FormCreate();
}

// The object name is the page's key: selectPage finds the page by it, so a name changed here must
// be changed there too. Each page gets a QVBoxLayout, which addButton and the end of buildPages
// rely on.
QWidget* TfrmBankterminalFunksjoner::addPage(const QString& name, const QStringList& texts)
{
    auto* page = new QWidget(pcMain);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    for (const QString& text : texts)
        layout->addWidget(new QLabel(text, page));
    pcMain->addWidget(page);
    return page;
}

// The page must come from addPage, as the button is added to the layout that function made. The
// handler is moved into the connection and lives as long as the connection does.
QPushButton* TfrmBankterminalFunksjoner::addButton(QWidget* page, const QString& name, const QString& caption,
                                                   std::function<void()> handler)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setMinimumHeight(48);
    // Qt does not support exceptions passing out of a slot, and handlers such as the
    // reconciliation copy throw, so the handler is run by Guard and not called directly.
    connect(button, &QPushButton::clicked, this,
            [handler = std::move(handler)] { TfraExceptionHandler::Guard(handler); });
    page->layout()->addWidget(button);
    return button;
}

void TfrmBankterminalFunksjoner::buildPages()
{
    // These two handlers serve several pages. They capture only this and look up the files or the
    // terminal type when clicked, so the same handler fits each family.
    const auto lastReconcile = [this] { btnPointCopyOfLastReconsileClick(); };
    const auto balance = [this] { btnSteriaPAYBalanceClick(); };

    addPage(QStringLiteral("tsNone"), {QStringLiteral("Det er ingen bankterminal tilkoblet."),
                                       QStringLiteral("Ingen funksjoner er derfor tilgjengelige.")});
    addPage(QStringLiteral("tsBopos"), {QStringLiteral("Ingen funksjoner er tilgjengelige.")});

    QWidget* point = addPage(QStringLiteral("tsPoint"), {});
    addButton(point, QStringLiteral("btnPointCopyOfLastReconsile"),
              QStringLiteral("Kopi av siste avstemming"), lastReconcile);
    addButton(point, QStringLiteral("btnPointParameterReport"), QStringLiteral("Parameter rapport"),
              [this] { btnPointParameterReportClick(); });
    addButton(point, QStringLiteral("btnPointSystemReport"), QStringLiteral("Terminal rapport"),
              [this] { btnPointSystemReportClick(); });
    addButton(point, QStringLiteral("btnPointRestart"), QStringLiteral("Omstart av terminal"),
              [this] { btnPointRestartClick(); });
    addButton(point, QStringLiteral("btnPointTestConnection"), QStringLiteral("Test terminal tilkobling"),
              [this] { btnPointTestConnectionClick(); });

    // Builds the page of a family driven through SteriaPayTerminal. The family text only goes into
    // the button names: "PayPoint" gives btnPayPointBalance. The outer lambda captures by
    // reference and is used only inside buildPages; the click handlers outlive it and therefore
    // capture just this.
    const auto administrationPage = [&](const QString& page, const QString& family) {
        QWidget* widget = addPage(page, {});
        addButton(widget, QStringLiteral("btn%1AktiveKortTyper").arg(family),
                  QStringLiteral("Liste over aktive korttyper"), [this] {
                      administrationReport(activeCardTypesCode, QStringLiteral("aktivekorttyper.txt"));
                  });
        addButton(widget, QStringLiteral("btn%1ParameterReport").arg(family),
                  QStringLiteral("Parameter rapport"), [this] {
                      // The file name is put together at the click, not when the page is built, so
                      // it carries the time of the report. It goes down to the minute, so two
                      // reports within one minute get the same name.
                      administrationReport(parameterReportCode,
                                           QDir(bankFolder())
                                               .filePath(QStringLiteral("ParameterReport%1.txt")
                                                             .arg(services_.device.clock->now().toString(
                                                                 QStringLiteral("yyyyMMddHHmm")))));
                  });
        addButton(widget, QStringLiteral("btn%1LastReconcile").arg(family),
                  QStringLiteral("Kopi av siste avstemming"), lastReconcile);
        addButton(widget, QStringLiteral("btn%1Balance").arg(family), QStringLiteral("Sjekk gavekortsaldo"),
                  balance);
    };
    administrationPage(QStringLiteral("tsSteriaPay"), QStringLiteral("SteriaPay"));

    QWidget* baxi = addPage(QStringLiteral("tsBaxi"), {});
    addButton(baxi, QStringLiteral("btnBaxiLastReconcile"), QStringLiteral("Kopi av siste avstemming"),
              lastReconcile);
    addButton(baxi, QStringLiteral("btnBaxiBalance"), QStringLiteral("Sjekk gavekortsaldo"), balance);
    addButton(baxi, QStringLiteral("btnBaxiXReport"), QStringLiteral("X-rapport"),
              [this] { btnBaxiXReportClick(); });

    administrationPage(QStringLiteral("tsPayPoint"), QStringLiteral("PayPoint"));

    QWidget* dotNet = addPage(QStringLiteral("tsBaxiDotNet"), {});
    addButton(dotNet, QStringLiteral("btnBaxiDotNetXReport"), QStringLiteral("X-rapport"),
              [this] { btnBaxiDotNetXReportClick(); });
    addButton(dotNet, QStringLiteral("btnBaxiDotNetLastReconcile"),
              QStringLiteral("Kopi av siste avstemming"), lastReconcile);
    addButton(dotNet, QStringLiteral("btnBaxiDotNetBalance"), QStringLiteral("Sjekk gavekortsaldo"), balance);

    QWidget* verifone = addPage(QStringLiteral("tsVerifone"), {});
    addButton(verifone, QStringLiteral("btnVerifoneNetBalance"), QStringLiteral("Sjekk gavekortsaldo"),
              balance);

    // The stretch goes in last, below the buttons, and keeps them together at the top of the page.
    // The cast holds because all pages come from addPage.
    for (int index = 0; index < pcMain->count(); ++index)
        static_cast<QVBoxLayout*>(pcMain->widget(index)->layout())->addStretch(1);
}

void TfrmBankterminalFunksjoner::Execute()
{
    // Once a login has stored an employee id, later calls skip the question. A refused login ends
    // here, before the window is shown.
    if (An_Id_.isEmpty() && !LoginForFunctions())
        return;
    // Read anew at each call and before selectPage, as both the page choice and the balance button
    // go by the stored type.
    ReadBankTerminalType();
    selectPage();
    exec();
}

bool TfrmBankterminalFunksjoner::LoginForFunctions()
{
    // The level comes from BankTerminalFunctionsLevel under Security in the ini file and is 0 when
    // the key is absent. Checking it is left to the login callback, which answers with no employee
    // when the login fails; the stored id and name then stay as they were.
    const int level =
        IniFile(services_.devices->IniFileName())
            .ReadInteger(QStringLiteral("Security"), QStringLiteral("BankTerminalFunctionsLevel"), 0);
    const std::optional<FunctionsLogin> employee = services_.login(level);
    if (!employee)
        return false;
    An_Id_ = employee->An_Id;
    FAn_Navn = employee->An_Navn;
    return true;
}

void TfrmBankterminalFunksjoner::ReadBankTerminalType()
{
    BankTerminalType = services_.devices->BankTerminalType();
}

void TfrmBankterminalFunksjoner::selectPage()
{
    // Stays empty for a type without a page, and that emptiness is what hides the stack below. The
    // names must match those given to addPage, since findChild answers null for a name it does not
    // find.
    QString page;
    switch (BankTerminalType) {
    case bttNone:
        page = QStringLiteral("tsNone");
        break;
    case bttBopos:
        page = QStringLiteral("tsBopos");
        break;
    case bttPoint:
        page = QStringLiteral("tsPoint");
        break;
    case bttSteriaPAY:
        page = QStringLiteral("tsSteriaPay");
        break;
    case bttBaxi:
        page = QStringLiteral("tsBaxi");
        break;
    case bttPayPoint:
        page = QStringLiteral("tsPayPoint");
        break;
    // Both versions of the library share one page, and their buttons go to the same driver class.
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
        page = QStringLiteral("tsBaxiDotNet");
        break;
    case bttVerifone:
        page = QStringLiteral("tsVerifone");
        break;
    // Named one by one with no default label, so a compiler that checks enum switches can report a
    // type added later without a choice here.
    case bttBabsPaylink:
    case bttAutoDetect:
        break;
    }
    // A family without a page sees only "Lukk".
    pcMain->setVisible(!page.isEmpty());
    // Only direct children are searched, so a widget deeper inside a page cannot be taken for a
    // page.
    if (!page.isEmpty())
        pcMain->setCurrentWidget(pcMain->findChild<QWidget*>(page, Qt::FindDirectChildrenOnly));
}

// Walks the folder once and keeps the matching file with the latest modification time; the time in
// the name is not compared. Gives an empty string when the folder is missing or holds no match.
QString TfrmBankterminalFunksjoner::FindLastReconciliationFile(const QString& bankFolder)
{
    // The settlement names its reconciliation by the time, "ddMMyyyyHHmmss"; the parameter reports
    // beside it are not reconciliations.
    static const QRegularExpression reconciliation(QStringLiteral("^\\d{14}\\.txt$"));
    QFileInfo newest;
    const QFileInfoList files =
        QDir(bankFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        // Fourteen digits and ".txt" pass, with nothing before or after. A name starting with
        // "ParameterReport" fails at its first letter.
        if (!reconciliation.match(file.fileName()).hasMatch())
            continue;
        // The empty path stands for nothing found yet, so the first match is always taken. The
        // comparison is strict: of two files with equal times the one met first stays, and the
        // listing is unsorted.
        if (newest.filePath().isEmpty() || file.lastModified() > newest.lastModified())
            newest = file;
    }
    return newest.filePath();
}

void TfrmBankterminalFunksjoner::btnPointCopyOfLastReconsileClick()
{
    // Declared before the file is looked for, so the window is also enabled again when one of the
    // exceptions below leaves the method.
    const DisabledWhile disabled(*this);
    const QString fileName = FindLastReconciliationFile(bankFolder());
    // The file is found and read before the printer is looked up, so a missing or unreadable
    // reconciliation is reported even on a till without a receipt printer.
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Kan ikke finne noe bankavstemming å skrive ut"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Kan ikke lese filen %1").arg(QDir::toNativeSeparators(fileName)));
    const QString text = Windows1252::decode(file.readAll());
    TReceiptPrinter* printer = services_.devices->ReceiptPrinter();
    if (!printer)
        return;
    // Takes off at most one line end: "a" followed by one newline prints as "a", while a second
    // newline would stay. Files with Windows line ends fit as well, because QIODevice::Text has
    // already turned them into single newlines.
    printer->Print(text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text);
    // Empty rows leave room between the last line of text and the cut.
    for (int line = 0; line < 3; ++line)
        printer->Print(QString());
    printer->CutPaper();
}

// Serves the balance button of each page that has one, not just SteriaPay's. The stored type picks
// the branch and the dynamic_cast checks that the driver is of that class. With no driver the cast
// of a null pointer gives null, so the click then does nothing.
void TfrmBankterminalFunksjoner::btnSteriaPAYBalanceClick()
{
    const DisabledWhile disabled(*this);
    IBankTerminalDriver* driver = services_.devices->BankTerminal();
    switch (BankTerminalType) {
    case bttBopos:
        if (auto* bopos = dynamic_cast<TBankTerminal*>(driver))
            bopos->SendBopos(boposBalanceOperation, 0, 0, QString());
        break;
    // Both types are driven by SteriaPayTerminal and take the same administration code.
    case bttSteriaPAY:
    case bttPayPoint:
        if (auto* steriaPay = dynamic_cast<SteriaPayTerminal*>(driver))
            steriaPay->administration(administrationBalanceCode);
        break;
    case bttBaxi:
        if (auto* baxi = dynamic_cast<TBaxiBankTerminal*>(driver))
            baxi->SendBaxi(baxiBalanceOperation, 0, 0, QString());
        break;
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
        if (auto* dotNet = dynamic_cast<TBaxiDotNetBankTerminal*>(driver))
            dotNet->SendBaxiDotNet(baxiBalanceOperation, 0, 0, QString());
        break;
    case bttVerifone:
        if (auto* verifone = dynamic_cast<TVerifoneBankTerminal*>(driver))
            verifone->Balance();
        break;
    case bttPoint:
        // This driver hides the outer one inside the branch; point() fetches it again and makes
        // the cast.
        if (TPointBankTerminal* driver = point())
            driver->SendPoint(pointBalanceCommand, 100, 100, 0);
        break;
    case bttNone:
    case bttBabsPaylink:
    case bttAutoDetect:
        break;
    }
}

// Runs one administration request on a SteriaPayTerminal, prints the text the driver has gathered
// and saves the print job under savedAs. Without a printer the request still runs, but nothing is
// printed or saved.
void TfrmBankterminalFunksjoner::administrationReport(int code, const QString& savedAs)
{
    auto* steriaPay = dynamic_cast<SteriaPayTerminal*>(services_.devices->BankTerminal());
    TReceiptPrinter* printer = services_.devices->ReceiptPrinter();
    if (!steriaPay)
        return;
    const DisabledWhile disabled(*this);
    const int result = steriaPay->administration(code);
    // The print text is read only after this wait, so events that come in after administration()
    // has returned are still handled in time to count.
    services_.device.pumpEvents(reportWaitMs_);
    if (result == administrationFailed)
        return;
    if (printer) {
        printer->Print(steriaPay->strPrintText());
        for (int line = 0; line < 3; ++line)
            printer->Print(QString());
        // The card types list is kept as printed before the cut; the parameter report with it.
        const bool cardTypes = code == activeCardTypesCode;
        // One of the two SaveJob calls runs per report: code 14388 saves here, ahead of the feed
        // and the cut, and 14386 saves after them. Moving either call changes what the job holds
        // when it is saved.
        if (cardTypes)
            printer->SaveJob(savedAs, true);
        printer->PrintAndFeed();
        printer->CutPaper();
        if (!cardTypes)
            printer->SaveJob(savedAs, true);
    }
    // The text stays in the driver until it is cleared, so it is emptied here to keep this report
    // out of the next one's text.
    steriaPay->setStrPrintText(QString());
}

// Works in a fixed order: empty the driver's print text, send the request, wait for the events,
// copy the text, empty it again and print the copy.
void TfrmBankterminalFunksjoner::btnBaxiXReportClick()
{
    auto* baxi = dynamic_cast<TBaxiBankTerminal*>(services_.devices->BankTerminal());
    if (!baxi)
        return;
    const DisabledWhile disabled(*this);
    // Without this, text left by an earlier operation could be printed as part of the report.
    baxi->setStrPrintText(QString());
    const bool succeeded = baxi->SendBaxi(baxiXReportOperation, 0, 0, QString());
    services_.device.pumpEvents(reportWaitMs_);
    // Copied before the driver's text is emptied on the next line. After a failure it stays blank,
    // and printXReport shows a message instead of printing.
    const QString text = succeeded ? baxi->strPrintText() : QString();
    baxi->setStrPrintText(QString());
    printXReport(succeeded, text);
}

void TfrmBankterminalFunksjoner::btnBaxiDotNetXReportClick()
{
    // Either version of the library: the device manager holds the one the till runs.
    auto* dotNet = dynamic_cast<TBaxiDotNetBankTerminal*>(services_.devices->BankTerminal());
    if (!dotNet)
        return;
    const DisabledWhile disabled(*this);
    // The same order as for the Baxi report applies: empty, send, wait, copy, empty, print.
    dotNet->setStrPrintText(QString());
    const bool succeeded = dotNet->SendBaxiDotNet(baxiXReportOperation, 0, 0, QString());
    services_.device.pumpEvents(reportWaitMs_);
    const QString text = succeeded ? dotNet->strPrintText() : QString();
    dotNet->setStrPrintText(QString());
    printXReport(succeeded, text);
}

// Common end of both X-reports. A failed request ends with an error message, and a till without a
// receipt printer ends quietly after a successful one.
void TfrmBankterminalFunksjoner::printXReport(bool succeeded, const QString& text)
{
    if (!succeeded) {
        services_.device.prompter->showMessage(QStringLiteral("Feil ved X-rapport"), TMsgDlgType::mtError);
        return;
    }
    // Control characters are kept unless StripUnprintableCharacters is switched on under
    // BankTerminal in the ini file.
    const bool strip =
        IniFile(services_.devices->IniFileName())
            .ReadBool(QStringLiteral("BankTerminal"), QStringLiteral("StripUnprintableCharacters"), false);
    TReceiptPrinter* printer = services_.devices->ReceiptPrinter();
    if (!printer)
        return;
    printer->Print(strip ? Functions::RemoveControlChars(text) : text);
    for (int line = 0; line < 4; ++line)
        printer->Print(QString());
    // The flush comes before the cut, so buffered text is not left for the far side of it; the job
    // is cleared last, when the report is done.
    printer->FlushBuffer();
    printer->CutPaper();
    printer->ClearJob();
}

// Gives null when there is no driver or it belongs to another family, so each caller tests it
// first. The pointer is fetched at each call and is not owned by the window.
TPointBankTerminal* TfrmBankterminalFunksjoner::point() const
{
    return dynamic_cast<TPointBankTerminal*>(services_.devices->BankTerminal());
}

void TfrmBankterminalFunksjoner::btnPointParameterReportClick()
{
    TPointBankTerminal* driver = point();
    if (!driver)
        return;
    const DisabledWhile disabled(*this);
    // Unlike in administrationReport, nothing is printed or saved here; the driver is handed the
    // printer and the folder.
    driver->ParameterReport(services_.devices->ReceiptPrinter(), bankFolder());
}

void TfrmBankterminalFunksjoner::btnPointSystemReportClick()
{
    TPointBankTerminal* driver = point();
    if (!driver)
        return;
    const DisabledWhile disabled(*this);
    driver->TerminalReport(services_.devices->ReceiptPrinter());
}

void TfrmBankterminalFunksjoner::btnPointRestartClick()
{
    TPointBankTerminal* driver = point();
    // The driver is tested first, so the clerk is not asked about a restart that cannot be done.
    // The question comes before the window is disabled, and a no leaves without touching the
    // terminal.
    if (!driver || !services_.device.prompter->confirm(QStringLiteral("Omstart av terminal"),
                                                       QStringLiteral("Vil du omstarte bankterminalen?")))
        return;
    const DisabledWhile disabled(*this);
    driver->RestartTerminal();
}

// Builds the text shown for the answer of TestConnection. The number is added in each case,
// success included: 0 gives "Tilkobling til terminal er OK (Feilkode :0)", and 3, which has no
// case, gives "Ukjent (Feilkode :3)".
QString TfrmBankterminalFunksjoner::ConnectionTestText(int answer)
{
    QString text;
    switch (answer) {
    case 0:
        text = QStringLiteral("Tilkobling til terminal er OK");
        break;
    case 1:
        text = QStringLiteral("Klarte ikke å koble til terminal");
        break;
    case 2:
        text = QStringLiteral("Tidsavbrutt. Fikk ikke svar fra terminalen");
        break;
    case 5:
        text = QStringLiteral("Terminalen er ikke klar. Terminalen kan være lukket eller opptatt.");
        break;
    case 6:
        text = QStringLiteral("Ingen kobling til terminalen");
        break;
    case 7:
        text = QStringLiteral("Klarte ikke på åpne serieport");
        break;
    case 8:
        text = QStringLiteral("Serieport lukket");
        break;
    case 9:
        text = QStringLiteral("Funksjonen er ikke tilgjengelig");
        break;
    case 10:
        text = QStringLiteral("Terminalen er blokkert");
        break;
    case 12:
        text = QStringLiteral("Oppgjør kan ikke foretas nå");
        break;
    // Answers without a text of their own end here, and the number added below is then the only
    // way to tell them apart.
    default:
        text = QStringLiteral("Ukjent");
        break;
    }
    return text + QStringLiteral(" (Feilkode :%1)").arg(answer);
}

void TfrmBankterminalFunksjoner::btnPointTestConnectionClick()
{
    TPointBankTerminal* driver = point();
    if (!driver ||
        !services_.device.prompter->confirm(QStringLiteral("Test av tilkobling"),
                                            QStringLiteral("Vil du teste tilkobling til bankterminalen?")))
        return;
    const DisabledWhile disabled(*this);
    // The test runs while the argument is worked out, so it is finished before the message opens.
    // The window stays disabled until the message has been closed.
    services_.device.prompter->showMessage(ConnectionTestText(driver->TestConnection()),
                                           TMsgDlgType::mtConfirmation);
}

#include "moc_BankterminalFunksjoner.cpp"
