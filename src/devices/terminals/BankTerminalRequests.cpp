/*
 * Builds the dialogs that put a terminal's question to the clerk: a typed answer, a yes or no, and
 * a signature drawn on a tablet. The base class creates heading, question and buttons, and
 * requestLayout places them around each dialog's own middle widget. Each Execute sets the texts,
 * runs the dialog modally and returns true only when it was accepted. The input and signature
 * dialogs first empty the caller's response, so a refusal leaves nothing from an earlier question
 * in it.
 */
#include "devices/terminals/BankTerminalRequests.h"

#include "devices/SigPlus.h"
#include "devices/SigPlusPad.h"
#include "frame/ui/TastaturFull.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

BankTerminalRequestDialog::BankTerminalRequestDialog(QWidget* parent)
    : QDialog(parent)
{
    // With CustomizeWindowHint and only the title hint the title bar has no close button. Escape
    // still rejects, as in any QDialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblRequest = new QLabel(this);
    lblRequest->setObjectName(QStringLiteral("lblRequest"));
    lblRequest->setWordWrap(true);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void BankTerminalRequestDialog::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    lblHeader->setText(caption);
}

namespace {
// The rows are heading 0, question 1, middle 2 and buttons 3; without a middle widget the buttons
// are row 2. Callers that insert a row of their own rely on these numbers. The middle widget has
// the only stretch, so it takes the spare height.
QVBoxLayout* requestLayout(BankTerminalRequestDialog& dialog, QWidget* middle)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dialog.btnOk);
    buttons->addWidget(dialog.btnCancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(dialog.lblHeader);
    layout->addWidget(dialog.lblRequest);
    if (middle)
        layout->addWidget(middle, 1);
    layout->addLayout(buttons);
    return layout;
}
} // namespace

TfrmBankTerminalInputRequest::TfrmBankTerminalInputRequest(QWidget* parent)
    : BankTerminalRequestDialog(parent)
{
    setObjectName(QStringLiteral("frmBankTerminalInputRequest"));
    txtResponse = new QLineEdit(this);
    txtResponse->setObjectName(QStringLiteral("txtResponse"));
    kbdInput = new TfraTastaturFull(this);
    kbdInput->setObjectName(QStringLiteral("kbdInput"));
    QVBoxLayout* layout = requestLayout(*this, txtResponse);
    // Index 3 is the button row, which moves down to 4 and leaves the keyboard right below the
    // edit field.
    layout->insertWidget(3, kbdInput);
    kbdInput->Initialize();
    kbdInput->SetEditControl(txtResponse);
    kbdInput->show();
    connect(txtResponse, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnOk->setEnabled(!text.isEmpty()); });
}

bool TfrmBankTerminalInputRequest::Execute(const TerminalInputRequest& input, QString& AResponse)
{
    AResponse.clear();
    // Any other kind blanks the heading, which would otherwise keep the e-mail text of an earlier
    // question.
    setCaption(input.inputKind == 2 ? QStringLiteral("Skriv inn epostadresse") : QString());
    lblRequest->setText(input.question);
    txtResponse->setText(input.proposedAnswer);
    // Comes after setText, whose textChanged signal can enable the button. Ok thus starts disabled
    // and follows the text from the first edit on.
    btnOk->setEnabled(false);
    if (exec() != QDialog::Accepted)
        return false;
    AResponse = txtResponse->text();
    return true;
}

void TfrmBankTerminalInputRequest::showEvent(QShowEvent* event)
{
    BankTerminalRequestDialog::showEvent(event);
    // Done at each showing, when the proposed answer is already in the field, so the first key
    // typed replaces all of it.
    txtResponse->setFocus();
    txtResponse->selectAll();
}

TfrmBankTerminalConfirmationRequest::TfrmBankTerminalConfirmationRequest(QWidget* parent)
    : BankTerminalRequestDialog(parent)
{
    setObjectName(QStringLiteral("frmBankTerminalConfirmationRequest"));
    requestLayout(*this, nullptr);
}

bool TfrmBankTerminalConfirmationRequest::Execute(const TerminalInputRequest& input)
{
    setCaption(QStringLiteral("Bekreft"));
    lblRequest->setText(input.question);
    return exec() == QDialog::Accepted;
}

TfrmBankTerminalSignatureRequest::TfrmBankTerminalSignatureRequest(QWidget* parent)
    : BankTerminalRequestDialog(parent)
    , tablet_(std::make_unique<TSigPlus>())
{
    setObjectName(QStringLiteral("frmBankTerminalSignatureRequest"));
    imgSignatur = new SigPlusPad(*tablet_, this);
    imgSignatur->setObjectName(QStringLiteral("imgSignatur"));
    btnClear = new QPushButton(QStringLiteral("Tøm"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    QVBoxLayout* layout = requestLayout(*this, imgSignatur);
    layout->insertWidget(3, btnClear, 0, Qt::AlignLeft);
    tablet_->SetTabletState(1);
    tablet_->SetSigWindow(1, 0, 0, TSigPlus::LCDXSize, TSigPlus::LCDYSize);
    // Each change of the drawing sets Ok anew from the number of points, so the button follows the
    // pen.
    connect(tablet_.get(), &TSigPlus::DisplayChanged, this, &TfrmBankTerminalSignatureRequest::refreshOk);
    connect(btnClear, &QPushButton::clicked, this, &TfrmBankTerminalSignatureRequest::clearSignature);
}

void TfrmBankTerminalSignatureRequest::clearSignature()
{
    tablet_->ClearTablet();
    tablet_->LCDRefresh(0, 0, 0, TSigPlus::LCDXSize, TSigPlus::LCDYSize);
    // Called directly, so Ok is disabled here whether or not clearing the tablet emits
    // DisplayChanged.
    refreshOk();
}

// Defined here, where TSigPlus is a complete type; the header only declares it, and the unique_ptr
// must be able to delete it.
TfrmBankTerminalSignatureRequest::~TfrmBankTerminalSignatureRequest() = default;

void TfrmBankTerminalSignatureRequest::refreshOk()
{
    btnOk->setEnabled(tablet_->NumberOfTabletPoints() > 0);
}

QByteArray TfrmBankTerminalSignatureRequest::signaturePicture() const
{
    // The tablet writes its picture to a file, so it goes by way of a temporary folder that is
    // deleted with its content when this object leaves scope. The bytes are therefore read before
    // returning. An invalid folder stops the || before anything is written.
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("signatur.png"));
    if (!folder.isValid() || !tablet_->WriteImageFile(fileName))
        return {};
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TfrmBankTerminalSignatureRequest::Execute(const TerminalInputRequest& input, QByteArray& Response)
{
    Response.clear();
    setCaption(QStringLiteral("Signatur"));
    lblRequest->setText(input.question);
    // Wipes the signature of an earlier question and, through refreshOk, disables Ok before the
    // dialog opens.
    clearSignature();
    // The points are counted again after acceptance, so an accepted but empty tablet counts as a
    // refusal.
    if (exec() != QDialog::Accepted || tablet_->NumberOfTabletPoints() == 0)
        return false;
    Response = signaturePicture();
    // A picture that could not be written or read back comes as an empty array and is reported as
    // a refusal too.
    return !Response.isEmpty();
}

#include "moc_BankTerminalRequests.cpp"
