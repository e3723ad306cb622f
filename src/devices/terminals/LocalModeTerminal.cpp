#include "devices/terminals/LocalModeTerminal.h"

#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/CardNumberMask.h"
#include "devices/terminals/ManualCardData.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Prompter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {
const QString lostText = QStringLiteral("Forbindelsen med betalingsterminalen ble brutt");
// A result field that is missing or not a number: no known result, so never an approval.
constexpr int unknownResult = -1;
} // namespace

LocalModeTerminal::LocalModeTerminal(TBankTerminalType family, DeviceServices services,
                                     std::unique_ptr<TerminalControl> control, QString minimumVersion)
    : services_(std::move(services))
    , family_(family)
    , control_(std::move(control))
    , BankterminalTransaction_(std::make_unique<TfrmBankterminalTransaction>(this, *services_.prompter))
    , MinimumBoPOSVersion_(std::move(minimumVersion))
    , manualCardDataRequest_(&TfrmManualCardData::ask)
    , displayListFolder_(QDir::currentPath())
{
    BankterminalTransaction_->SetBankTerminalType(family);
    control_->setEventSink(this);
}

LocalModeTerminal::~LocalModeTerminal()
{
    if (control_->intProperty(QStringLiteral("Active")) == 1)
        control_->call(QStringLiteral("Close"));
    control_->setEventSink(nullptr);
    writeDisplayList();
}

void LocalModeTerminal::writeDisplayList() const
{
    QFile file(QDir(displayListFolder_).filePath(QStringLiteral("BankDisplayList.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    for (const QString& text : DisplayTextList_)
        file.write(CardNumberMask::maskNumbersIn(text).toUtf8() + '\n');
}

QString LocalModeTerminal::GetIssuerName(int AIssuerID) const
{
    if (!services_.shopDatabase)
        return {};
    const db::Rows rows = services_.shopDatabase->query(
        QStringLiteral("SELECT ko_navn FROM kortutsteder WHERE ko_id = ?"), {AIssuerID});
    return rows.isEmpty() ? QString() : rows.first(QStringLiteral("ko_navn")).toString().trimmed();
}

bool LocalModeTerminal::runOperation(int transIndex, int Amount, int Cash, const QString& loyalityInfo)
{
    bShowTransactionDlg = true;
    if (fUseManualCardData) {
        const std::optional<ManualCardEntry> entry = manualCardDataRequest_(family_);
        if (!entry)
            throw Exception(QStringLiteral("Inntasting av manuelle kortdata avbrutt"));
        manualCardData_ = *entry;
    } else {
        manualCardData_ = {};
    }
    bTransactionOK = false;
    UseBackupSolution_ = false;
    outcome_ = TerminalOutcome::None;
    reportAfterWait_.clear();
    RecentDisplayText_.clear();
    AccountNumber_.clear();
    TimeStamp_.clear();
    IssuerID_ = 0;
    if (control_->intProperty(QStringLiteral("Active")) == 0)
        OpenTerminal();
    FstrPrintText.clear();
    if (control_->intProperty(QStringLiteral("Active")) == 0)
        throw Exception(QStringLiteral("Connection rejected"));
    if (!loyalityInfo.isEmpty())
        control_->setProperty(QStringLiteral("LoyaltyInfo"), loyalityInfo);
    if (fUseManualCardData) {
        control_->setProperty(QStringLiteral("ManualCardData"), manualCardData_.cardNumber);
        control_->setProperty(QStringLiteral("ExpiryDate"), manualCardData_.expiryDate);
        control_->setProperty(QStringLiteral("CVC"), manualCardData_.cvc);
    }
    bAdministration = false;
    bLoyalityCard = false;
    bBalance = false;
    operationAmount_ = Amount;
    const std::optional<int> accepted = callFor(transIndex, Amount, Cash);
    if (accepted.value_or(0) != 1)
        throw Exception(QStringLiteral("Connection rejected"));

    // A fast terminal answers before the window would show.
    waiting_ = true;
    QEventLoop settle;
    QTimer::singleShot(settlePauseMs_, &settle, &QEventLoop::quit);
    settle.exec();
    if (bShowTransactionDlg && control_->intProperty(QStringLiteral("Active")) == 1)
        BankterminalTransaction_->exec();
    else if (bShowTransactionDlg)
        reportAfterWait(lostText);
    waiting_ = false;

    if (outcome_ == TerminalOutcome::None)
        outcome_ = bTransactionOK ? TerminalOutcome::Approved : TerminalOutcome::Declined;
    if (!reportAfterWait_.isEmpty())
        show(reportAfterWait_);
    return bTransactionOK;
}

void LocalModeTerminal::controlEvent(const QString& name, const QStringList& args)
{
    if (name == QLatin1String("LocalMode")) {
        bool isNumber = false;
        const int result = args.value(0).trimmed().toInt(&isNumber);
        OnLocalMode(isNumber ? result : unknownResult, args.value(1).toInt());
    } else if (name == QLatin1String("DisplayText")) {
        RecentDisplayText_ = control_->property(QStringLiteral("DisplayText"));
        DisplayTextList_.append(RecentDisplayText_);
        BankterminalTransaction_->lblInfo->setText(RecentDisplayText_);
    } else if (name == QLatin1String("PrinterText")) {
        FstrPrintText += control_->property(QStringLiteral("PrintText"));
    } else if (name == QLatin1String("Error")) {
        show(errorText(control_->intProperty(QStringLiteral("LastError"))));
    } else if (name == QLatin1String("ConnectionLost") && waiting_) {
        bShowTransactionDlg = false;
        reportAfterWait(lostText);
        closeWindow(mrCancel);
    }
}

void LocalModeTerminal::OnLocalMode(int Result, int AIssuerID)
{
    if (Result == 0 && !waiting_) {
        lateApproval(AIssuerID);
        return;
    }
    if (!localModeResult(Result))
        return;
    IssuerID_ = AIssuerID;
    AccountNumber_ = CardNumberMask::mask(control_->property(QStringLiteral("CardData")));
    TimeStamp_ = control_->property(QStringLiteral("Timestamp"));
}

void LocalModeTerminal::lateApproval(int AIssuerID) const
{
    // The payment screen has already taken the result of this operation as it stood when the wait
    // ended; the money the terminal took now must reach the clerk, not that result.
    const QString amount = Money::fromDecimal(operationAmount_, 2).toString(QLocale(), 2);
    services_.log(QStringLiteral("Godkjenning fra betalingsterminalen etter at ventetiden var slutt: kr %1, "
                                 "kortutsteder %2, kort %3, tidspunkt %4")
                      .arg(amount, QString::number(AIssuerID),
                           CardNumberMask::mask(control_->property(QStringLiteral("CardData"))),
                           control_->property(QStringLiteral("Timestamp"))));
    show(QStringLiteral("Betalingsterminalen godkjente kr %1 etter at ventetiden var slutt. Beløpet er ikke "
                        "registrert i kassen: registrer betalingen eller tilbakefør beløpet.")
             .arg(amount));
}

bool LocalModeTerminal::localModeResult(int Result)
{
    bShowTransactionDlg = false;
    if (Result == 0) {
        if (control_->intProperty(QStringLiteral("VerificationMethod")) == 1) {
            QString reminder = QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
            if (control_->intProperty(QStringLiteral("BackupSolution")) == 1)
                reminder += QStringLiteral(" NB! Beløp over 1.500,- krever autoriasjon.");
            show(reminder);
        }
        BankterminalTransaction_->lblInfo->setText(approvedText());
        bTransactionOK = true;
        closeWindow(mrOk);
        return true;
    }
    if (Result == 1 && bBalance) {
        show(QStringLiteral("Be kunden om å lese saldo på terminalen."));
        closeWindow(mrCancel);
        return false;
    }
    if (Result == 1 && bAdministration) {
        BankterminalTransaction_->lblInfo->setText(QStringLiteral("Administrativ transaksjon ok."));
        if (OnSessionNumberAssigned) {
            bool isNumber = false;
            const int session = control_->property(QStringLiteral("SessionNumber")).toInt(&isNumber);
            OnSessionNumberAssigned(QString::number(isNumber ? session - 1 : -1));
        }
        bTransactionOK = true;
        closeWindow(mrOk);
        return true;
    }
    if (Result == 1)
        return resultOneOutsideAdministration();
    return otherResult();
}

void LocalModeTerminal::askBackupProcedure()
{
    UseBackupSolution_ = RecentDisplayText_.contains(QStringLiteral("RESERVELØSNING"));
    if (UseBackupSolution_)
        UseBackupSolution_ = services_.prompter->confirm(
            QStringLiteral("Reserveløsning"),
            QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?"));
    if (UseBackupSolution_)
        outcome_ = TerminalOutcome::BackupProcedure;
}

void LocalModeTerminal::closeWindow(int modalResult)
{
    TfrmBankterminalTransaction* window = BankterminalTransaction_.get();
    if (modalResult == mrOk) {
        if (window->isVisible())
            QTimer::singleShot(resultPauseMs_, window, [window] {
                if (window->isVisible())
                    window->closeWith(mrOk);
            });
        return;
    }
    window->closeWith(modalResult);
}

void LocalModeTerminal::show(const QString& text) const
{
    services_.prompter->showMessage(text, TMsgDlgType::mtConfirmation);
}

#include "moc_LocalModeTerminal.cpp"
