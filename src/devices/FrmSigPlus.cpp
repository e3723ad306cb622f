/*
 * Runs a modal dialog that captures a signature into a picture file. The capturing
 * GetDigitalSignature overloads set the texts and end in capture, which clears the old file,
 * prepares the session and blocks in exec until a pen event completes the picture or the user
 * cancels. Both ways out pass through done, which closes the session. Database work goes straight
 * to the store and needs no open dialog.
 */
#include "devices/FrmSigPlus.h"

#include "devices/SigPlus.h"
#include "devices/SigPlusPad.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The tablet control is made before the session that is built on it, as the member order in the
// header requires. As a child of the dialog it is deleted after the members, so the session does
// not outlive it.
TfrmSigPlus::TfrmSigPlus(db::Connection& connection, TextLog* textLog, QString programFolder,
                         std::function<void(int ms)> pause, QWidget* parent)
    : QDialog(parent)
    , programFolder_(std::move(programFolder))
    , SigPlus1_(new TSigPlus(this))
    , session_(*SigPlus1_, SignaturePadPictures::Drawn(), std::move(pause))
    , store_(connection, textLog)
{
    setObjectName(QStringLiteral("frmSigPlus"));
    setWindowTitle(QStringLiteral("Digital signatur"));
    lblVenter = new QLabel(QStringLiteral("Venter på signatur......"), this);
    lblVenter->setObjectName(QStringLiteral("lblVenter"));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    btnSkrivSig = new QPushButton(QStringLiteral("Signatur"), this);
    btnSkrivSig->setObjectName(QStringLiteral("btnSkrivSig"));
    btnLukk = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    auto* pad = new SigPlusPad(*SigPlus1_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVenter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSkrivSig);
    buttons->addWidget(btnLukk);
    layout->addLayout(buttons);
    layout->addWidget(pad, 1);
    connect(btnSkrivSig, &QPushButton::clicked, this, &TfrmSigPlus::btnSkrivSigClick);
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::reject);
    connect(SigPlus1_, &TSigPlus::OnPenDown, this, &TfrmSigPlus::SigPlus1PenDown);
    session_.Initialize();
}

TfrmSigPlus::~TfrmSigPlus() = default;

QString TfrmSigPlus::PromptFor(TSignatureType SignatureType)
{
    // A type not listed here, also one added later, asks the customer.
    switch (SignatureType) {
    case sitSalesRepSignedCashCount:
    case sitSalesRepSignedStockTaking:
    case sitSalesRepSignedCreditSlip:
    case sitSalesRepSignedCancelledSale:
    case sitSalesRepSignedReturnOfGoods:
    case sitSalesRepSignedReimbursement:
        return QStringLiteral("Venter på signatur fra deg (selger)...");
    default:
        return QStringLiteral("Venter på signatur fra kunden...");
    }
}

void TfrmSigPlus::SetEnableLog(bool enableLog)
{
    SigPlus1_->SetLogEnable(enableLog ? -1 : 0);
    fEnableLog = enableLog;
}

QString TfrmSigPlus::GetDigitalSignature(TSignatureType SignatureType, const QString& ATitle)
{
    lblVenter->setText(PromptFor(SignatureType));
    lblTitle->setText(ATitle);
    // One fixed name: the next capture removes this picture, so it must be saved or copied before
    // then.
    return capture(QDir(programFolder_).filePath(QStringLiteral("signature.jpg")));
}

QString TfrmSigPlus::GetDigitalSignature(const QString& ATitle, const QString& AMessage,
                                         const QString& AFileName)
{
    lblTitle->setText(ATitle);
    lblVenter->setText(AMessage);
    return capture(AFileName);
}

QString TfrmSigPlus::capture(const QString& fileName)
{
    Filename = fileName;
    // A leftover picture goes first, so that a cancelled capture does not leave an earlier
    // signature under this name.
    if (QFile::exists(Filename))
        QFile::remove(Filename);
    // The session is prepared before the dialog shows, so the user can sign without pressing the
    // button; the button prepares it anew.
    btnSkrivSigClick();
    return exec() == QDialog::Accepted ? Filename : QString();
}

void TfrmSigPlus::btnSkrivSigClick()
{
    session_.Prepare();
}

void TfrmSigPlus::SigPlus1PenDown()
{
    // On false the dialog stays open and waits for the next pen event.
    if (session_.PenDown(Filename))
        accept();
}

void TfrmSigPlus::done(int result)
{
    // Closing comes before the base call, so the session has ended by the time exec returns.
    session_.Close();
    QDialog::done(result);
}

void TfrmSigPlus::GetDigitalSignature(TSignatureType SignatureType, const QString& ATitle, QString& AFileName)
{
    // A cancelled capture empties AFileName; an earlier value does not survive.
    AFileName = GetDigitalSignature(SignatureType, ATitle);
}

qint64 TfrmSigPlus::SaveDigitalSignature(const QString& AFileName)
{
    return store_.SaveDigitalSignature(AFileName);
}

qint64 TfrmSigPlus::GetCustomerSiId(qint64 orId)
{
    return store_.GetCustomerSiId(orId);
}

qint64 TfrmSigPlus::GetSalesRepSiId(qint64 orId)
{
    return store_.GetSalesRepSiId(orId);
}

void TfrmSigPlus::GetDigitalSignatureImage(qint64 siId, const QString& AFileName)
{
    // The interface form drops the store's answer; DigitalSignatureImage hands it on.
    DigitalSignatureImage(siId, AFileName);
}

QString TfrmSigPlus::DigitalSignatureImage(qint64 Si_Id, const QString& AFileName)
{
    return store_.GetDigitalSignatureImage(Si_Id, AFileName);
}

#include "moc_FrmSigPlus.cpp"
