/*
 * Asks the cashier for the total read off the bank terminal's printout and can print the
 * terminal's report again. The rules class holds the checks, the parsing and the copy printing
 * without any widgets, and the dialog passes its field text and file name to it. Execute sets the
 * message and file name and runs the dialog. After an accepted Execute the caller reads Amount,
 * which parses the text still in the field.
 */
#include "settlement/BankterminalOppgjorBelop.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/Windows1252.h"
#include "settlement/SettlementServices.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

// The printer may be null; PrintCopy then does nothing.
BankterminalOppgjorBelopRules::BankterminalOppgjorBelopRules(ISettlementPrinter* printer,
                                                             const QLocale& locale)
    : printer_(printer)
    , locale_(locale)
{}

// Checks only that something was typed. Text that is no number passes here and shows up as an
// empty result from Amount.
void BankterminalOppgjorBelopRules::CheckAmount(const QString& text) const
{
    if (text.trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må taste inn et beløp"));
}

std::optional<Money> BankterminalOppgjorBelopRules::Amount(const QString& text) const
{
    return Money::tryParse(text, locale_);
}

void BankterminalOppgjorBelopRules::PrintCopy(const QString& fileName)
{
    // A missing printer, an empty name and a file that cannot be opened all end silently, as there
    // may be no report to copy. Text mode turns CRLF line ends into plain newlines, so no carriage
    // return is left on the split lines.
    QFile file(fileName);
    if (!printer_ || fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = Windows1252::decode(file.readAll()).split('\n');
    // Splitting an empty text gives one empty string, not an empty list, so this is the test for
    // an empty file; without it a blank slip would be fed and cut.
    if (lines.size() == 1 && lines.first().isEmpty())
        return;
    for (const QString& line : lines)
        printer_->Print(line);
    // Feeds three blank lines so that the report's last lines are clear of the cut.
    for (int i = 0; i < 3; ++i)
        printer_->Print(QString());
    printer_->CutPaper();
}

TfrmBankterminalOppgjorBelop::TfrmBankterminalOppgjorBelop(ISettlementPrinter* printer, Prompter& prompter,
                                                           QWidget* parent)
    : TfrmGeneric(parent)
    , rules_(printer)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmBankterminalOppgjorBelop"));
    setWindowTitle(QStringLiteral("Oppgi beløp innsamlet på bankterminal"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    lblMsg = new QLabel(QStringLiteral("Les av totalbeløpet på utskriften og tast beløpet i feltet nedenfor"),
                        this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    layout->addWidget(lblMsg);
    auto* middle = new QHBoxLayout;
    imgHelp = new QLabel(this);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    middle->addWidget(imgHelp);
    auto* entry = new QVBoxLayout;
    meBelop = new QLineEdit(QStringLiteral("0.00"), this);
    meBelop->setObjectName(QStringLiteral("meBelop"));
    meBelop->setAlignment(Qt::AlignRight);
    entry->addWidget(meBelop);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    // The on-screen keyboard types into the amount field, so the field must exist before this
    // call.
    fraTastatur->SetEditControl(meBelop);
    fraTastatur->SetClearValue(QStringLiteral("0"));
    fraTastatur->btnAntall->hide();
    // The minus key is shown, so a negative total can be entered.
    fraTastatur->btnMinus->show();
    entry->addWidget(fraTastatur);
    middle->addLayout(entry);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnCopy = new QPushButton(QStringLiteral("Skriv ut kopi av bankavstemming"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    buttons->addWidget(btnCopy);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Reads szFileName_ at the click, not now, so the button follows the file given to the latest
    // Execute.
    connect(btnCopy, &QPushButton::clicked, this, [this] { rules_.PrintCopy(szFileName_); });
    FormCreate();
}

// Clears what an earlier run or the constructor left in the field, so an OK without typing is
// refused instead of passing an old amount. The file name must be set before exec, since the copy
// button works while the dialog is open.
bool TfrmBankterminalOppgjorBelop::Execute(const QString& Msg, const QString& szFileName)
{
    szFileName_ = szFileName;
    lblMsg->setText(Msg);
    meBelop->clear();
    return exec() == QDialog::Accepted;
}

std::optional<Money> TfrmBankterminalOppgjorBelop::Amount() const
{
    return rules_.Amount(meBelop->text());
}

void TfrmBankterminalOppgjorBelop::showEvent(QShowEvent* event)
{
    TfrmGeneric::showEvent(event);
    // A zero timer puts the focus change off until the event loop runs again, after the show event
    // has been handled. With this as its context the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        if (meBelop->isEnabled() && meBelop->isVisible()) {
            meBelop->setFocus();
            meBelop->selectAll();
        }
    });
}

// Accepts only when CheckAmount does not throw; otherwise its message is shown and the dialog
// stays open with the text untouched.
void TfrmBankterminalOppgjorBelop::OKBtnClick()
{
    try {
        rules_.CheckAmount(meBelop->text());
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        return;
    }
    accept();
}

#include "moc_BankterminalOppgjorBelop.cpp"
