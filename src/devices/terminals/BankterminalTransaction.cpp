/*
 * Runs the modal window a terminal driver shows while it waits for the card terminal.
 * SetBankTerminalType fixes the family, which decides the logo name, the manual card button and
 * later the way a cancel is sent. Showing the window resets its texts and cancel state, and
 * closeWith ends the wait through done. Clicks go through runShowingErrors, so that a failing
 * request becomes a message and the window stays open. A cancel closes the window at once only
 * where the terminal proves idle; otherwise the driver has to close it when an answer arrives.
 */
#include "devices/terminals/BankterminalTransaction.h"

#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shown whenever the driver left StartupMessage empty.
const QString waitText = QStringLiteral("Vent til transaksjonen er ferdig...");
}

// The owner is kept in owner_ and not handed to QDialog as a parent, so Qt neither deletes the
// window with it nor centres the window on it. It serves only for the casts to the driver classes.
TfrmBankterminalTransaction::TfrmBankterminalTransaction(QObject* owner, Prompter& prompter)
    : owner_(owner)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmBankterminalTransaction"));
    setWindowTitle(QStringLiteral("Bankterminal"));
    // CustomizeWindowHint drops the default title bar buttons, which leaves a title without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    imgBankTerminalLogo = new QLabel(this);
    imgBankTerminalLogo->setObjectName(QStringLiteral("imgBankTerminalLogo"));
    lblInfo2 = new QLabel(this);
    lblInfo2->setObjectName(QStringLiteral("lblInfo2"));
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* cxGroupBox1 = new QGroupBox(this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    lblInfo = new QLabel(waitText, cxGroupBox1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblTryAbort = new QLabel(QStringLiteral("Prøver å avbryte, vennligst vent..."), cxGroupBox1);
    lblTryAbort->setObjectName(QStringLiteral("lblTryAbort"));
    lblTryAbort->setWordWrap(true);
    lblTryAbort->hide();
    btnManualCardData = new QPushButton(QStringLiteral("Tast kortdata..."), this);
    btnManualCardData->setObjectName(QStringLiteral("btnManualCardData"));
    // Without focus the button can't be triggered by Tab and Space. Visibility follows the family
    // and enabling follows the driver; a click needs both.
    btnManualCardData->setFocusPolicy(Qt::NoFocus);
    btnManualCardData->hide();
    btnManualCardData->setEnabled(false);

    auto* panel = new QVBoxLayout(cxGroupBox1);
    panel->addWidget(lblInfo);
    panel->addStretch();
    panel->addWidget(lblTryAbort);
    auto* right = new QVBoxLayout;
    right->addWidget(imgBankTerminalLogo);
    right->addWidget(lblInfo2);
    right->addStretch();
    right->addWidget(btnManualCardData);
    right->addWidget(CancelBtn);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cxGroupBox1, 1);
    layout->addLayout(right);

    // Qt doesn't support exceptions leaving a slot, hence the wrapper around both handlers.
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { runShowingErrors([this] { CancelBtnClick(); }); });
    connect(btnManualCardData, &QPushButton::clicked, this,
            [this] { runShowingErrors([this] { btnManualCardDataClick(); }); });
    SetBankTerminalType(bttBopos);
    SetCancelled(false);
}

void TfrmBankterminalTransaction::SetBankTerminalType(TBankTerminalType type)
{
    // The button is hidden first and shown again at the end for two families, so changing from one
    // of them to another family leaves no stale button. Whether it is enabled is not touched here.
    fBankTerminalType = type;
    btnManualCardData->hide();
    switch (type) {
    case bttBopos:
        logoName_ = QStringLiteral("steria_logo");
        break;
    case bttPoint:
        logoName_ = QStringLiteral("point_logo");
        break;
    case bttSteriaPAY:
        logoName_ = QStringLiteral("steriapay_logo");
        break;
    case bttBabsPaylink:
        logoName_ = QStringLiteral("babs_paylink_logo");
        break;
    case bttBaxi:
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
        logoName_ = QStringLiteral("nets_logo");
        break;
    case bttPayPoint:
    case bttVerifone:
        logoName_ = QStringLiteral("verifone_logo");
        break;
    case bttNone:
        logoName_.clear();
        break;
    // Keeps the former logo: bttPoint followed by bttAutoDetect still gives "point_logo", whereas
    // bttNone clears the name.
    case bttAutoDetect:
        break;
    }
    imgBankTerminalLogo->setText(logoName_);
    if (type == bttBaxiDotNet || type == bttBaxiDotNet_1_13)
        btnManualCardData->show();
}

void TfrmBankterminalTransaction::SetCancelled(bool cancelled)
{
    fCancelled = cancelled;
    lblTryAbort->setVisible(cancelled);
    // Paints the label before the caller goes on. Other waiting events run here too, so a click or
    // a terminal event may change the window's state before this returns.
    QCoreApplication::processEvents();
}

void TfrmBankterminalTransaction::SetEnableCancel(bool enable)
{
    fEnableCancel = enable;
    // This also switches Esc on or off, since reject looks at the button and not at fEnableCancel.
    CancelBtn->setEnabled(enable);
}

bool TfrmBankterminalTransaction::EnableManualCardData() const
{
    return btnManualCardData->isEnabled();
}

void TfrmBankterminalTransaction::SetEnableManualCardData(bool enable)
{
    btnManualCardData->setEnabled(enable);
}

// Each closing ends here. The cancel flag is cleared before exec returns to the driver, so the
// outcome must be read from the dialog's result and not from Cancelled().
void TfrmBankterminalTransaction::done(int result)
{
    QDialog::done(result);
    fCancelled = false;
    lblTryAbort->hide();
}

void TfrmBankterminalTransaction::reject()
{
    // Esc is the cancel button: it asks the terminal and waits for its answer.
    if (CancelBtn->isEnabled())
        CancelBtn->click();
}

void TfrmBankterminalTransaction::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Pending messages run in the modal loop that follows: run here, a result that closes the window
    // would come before that loop and leave it waiting for good.
    fCancelled = false;
    lblTryAbort->hide();
    // A startup message lasts for one showing; the next one falls back to waitText unless it is
    // set again. Texts written straight into lblInfo or lblInfo2 before the window is shown are
    // lost here.
    lblInfo->setText(StartupMessage.isEmpty() ? waitText : StartupMessage);
    StartupMessage.clear();
    lblInfo2->clear();
}

void TfrmBankterminalTransaction::keyPressEvent(QKeyEvent* event)
{
    // Swallows Alt+F4. The modifiers must match exactly, so Ctrl+Shift+F4 matches neither test and
    // goes on to QDialog.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        // Ends the wait on the till's side only: no stop request goes to the driver.
        if (prompter_.confirm(QStringLiteral("Lukke bankterminal vinduet"),
                              QStringLiteral("Vil du virkelig lukke dette vinduet manuelt?")))
            closeWith(mrCancel);
        return;
    }
    // QDialog turns Esc into reject, which clicks the cancel button.
    QDialog::keyPressEvent(event);
}

void TfrmBankterminalTransaction::closeEvent(QCloseEvent* event)
{
    // Only the terminal's result or Ctrl+F4 ends the wait, never the window frame.
    event->ignore();
}

void TfrmBankterminalTransaction::CancelBtnClick()
{
    // Card data can't be keyed in once a cancel is under way. The button stays disabled, even when
    // the cancel fails, until SetEnableManualCardData enables it.
    btnManualCardData->setEnabled(false);
    cancelTerminal();
}

// The family picks the branch and the cast then checks that the owner is that family's driver; a
// mismatch throws instead of calling the wrong class.
void TfrmBankterminalTransaction::cancelTerminal()
{
    const QString wrongOwner =
        QStringLiteral("Klassen TfrmBankterminalTransaction må eies av en THardware klasse");
    switch (fBankTerminalType) {
    case bttBopos: {
        auto* driver = qobject_cast<TBankTerminal*>(owner_);
        if (!driver)
            throw Exception(wrongOwner);
        // An inactive control has no operation that could answer, so the window closes itself.
        // Otherwise only the request is sent and the window waits on.
        if (driver->control().intProperty(QStringLiteral("Active")) != 0)
            driver->control().call(QStringLiteral("Administration"), {QString::number(12594)});
        else
            closeWith(mrCancel);
        break;
    }
    case bttBaxi: {
        auto* driver = qobject_cast<TBaxiBankTerminal*>(owner_);
        if (!driver)
            throw Exception(wrongOwner);
        // Here the idle test is LocalMode being 1, where the Bopos branch looks at Active.
        if (driver->control().intProperty(QStringLiteral("LocalMode")) == 1)
            closeWith(mrCancel);
        else
            driver->control().call(QStringLiteral("Administration"), {QString::number(12594)});
        break;
    }
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13: {
        auto* driver = qobject_cast<TBaxiDotNetBankTerminal*>(owner_);
        if (!driver)
            throw Exception(wrongOwner);
        driver->BaxiCtrl().Administration({QStringLiteral("0000"), 12594});
        break;
    }
    case bttBabsPaylink: {
        auto* driver = qobject_cast<TBabsPaylinkBankTerminal*>(owner_);
        if (!driver)
            throw Exception(wrongOwner);
        driver->Cancel();
        break;
    }
    case bttSteriaPAY:
    case bttPayPoint: {
        auto* driver = qobject_cast<SteriaPayTerminal*>(owner_);
        if (!driver)
            throw Exception(wrongOwner);
        // Outside bank mode there is nothing to stop, and a request would bring no result to close
        // the window.
        if (!driver->IsInBankMode()) {
            closeWith(mrCancel);
            break;
        }
        // Zero means the request was taken. Any other code is shown as text and leaves the window
        // open, so the clerk can try again.
        if (const int code = driver->Cancel(); code != 0)
            throw Exception(SteriaPayTerminal::GetErrorMessage(code));
        break;
    }
    case bttVerifone: {
        auto* driver = qobject_cast<TVerifoneBankTerminal*>(owner_);
        if (!driver)
            throw Exception(wrongOwner);
        driver->CancelCurrentTransaction();
        break;
    }
    case bttPoint:
        // No driver is called for this family: the click only raises the flag that Cancelled()
        // returns and shows lblTryAbort.
        SetCancelled(true);
        break;
    case bttNone:
    case bttAutoDetect:
        break;
    }
}

void TfrmBankterminalTransaction::btnManualCardDataClick()
{
    // The button is hidden for other families; the test keeps the rule in the handler as well.
    if (fBankTerminalType != bttBaxiDotNet && fBankTerminalType != bttBaxiDotNet_1_13)
        throw Exception(QStringLiteral("Ikke støttet på denne type betalingsterminal"));
    auto* driver = qobject_cast<TBaxiDotNetBankTerminal*>(owner_);
    if (!driver)
        throw Exception(QStringLiteral("Klassen TfrmBankterminalTransaction må eies av en THardware klasse"));
    driver->ManualCardDataRequest();
}

void TfrmBankterminalTransaction::runShowingErrors(const std::function<void()>& action)
{
    // EAbort ends the action silently and an Exception is shown with its text. Other exception
    // types are not caught here.
    try {
        action();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtConfirmation);
    }
}

#include "moc_BankterminalTransaction.cpp"
