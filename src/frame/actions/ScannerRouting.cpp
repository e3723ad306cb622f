/*
 * Takes codes from the serial scanner and puts them where the focus is. HandleSerialScannedCode
 * first leaves if scanning is held back, then opens a window from the start screen if no sale
 * exists, moves the focus to a scan field where the window offers one, and finally fills a mask
 * editor or types the code as keys. A code is fetched only at the point where a receiver is found,
 * so the earlier exits leave the queue untouched.
 */
#include "frame/actions/ScannerRouting.h"

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/login/SerialScanner.h"
#include "frame/ui/KeySender.h"
#include "frame/ui/MaskEdit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>

namespace {

// These are compared with the exact class name from Qt's meta object, so renaming one of the
// windows also means changing its text here.
const QString salesScreenClass = QStringLiteral("TfrmOrdre");
const QString webOrderReturnClass = QStringLiteral("TfrmInternettRetur");
const QString loyalCustomersClass = QStringLiteral("TfrmLojaleKunderDlg");
const QString browserClass = QStringLiteral("TChromeBrowserFrm");

void typeWithReturn(const QString& code)
{
    KeySender::typeText(code);
    KeySender::carriageReturn();
}

} // namespace

ScannerRouting::ScannerRouting(IMainWindowServices& window, IScanStartScreen& startScreen,
                               ISalesScreenHost& salesScreens, TextLog& textLog, TLogger& logger)
    : window_(window)
    , startScreen_(startScreen)
    , salesScreens_(salesScreens)
    , textLog_(textLog)
    , logger_(logger)
{}

QString ScannerRouting::CodeForMaskEditor(const QString& code)
{
    // The 13 characters 1012345678901 become 123456789, and the 8 characters 10123456 become
    // 123456. A code of 7 characters, or one with another prefix, comes back unchanged.
    if (code.startsWith(QStringLiteral("10")) && code.size() >= 8 && code.size() <= 13)
        return code.mid(2, 9);
    return code;
}

QLineEdit* ScannerRouting::GetActiveEditControl()
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* editor = qobject_cast<QLineEdit*>(focused))
        return editor;
    // A compound editor has its line editor inside; any other focused widget (a bare form) is no editor,
    // whatever editors it holds.
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        return combo->lineEdit();
    // A spin box does not give public access to its line editor, so it is looked up as a direct
    // child. A combo box that is not editable has none and gives null above.
    if (qobject_cast<QAbstractSpinBox*>(focused))
        return focused->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool ScannerRouting::isMaskEditor(const QLineEdit* editor)
{
    return qobject_cast<const MaskEdit*>(editor) || !editor->inputMask().isEmpty();
}

QString ScannerRouting::classOf(const QWidget* window)
{
    return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
}

void ScannerRouting::makeReadyForScan(QWidget* window)
{
    // Called by name, so this class needs no window headers. The direct connection moves the focus
    // before the call returns, which the callers rely on when they ask for the editor again.
    QMetaObject::invokeMethod(window, "SetReadyForScan", Qt::DirectConnection);
}

void ScannerRouting::HandleSerialScannedCode()
{
    if (!scanner_ || ignoreScanner_)
        return;
    if (startScreen_.ReconciliationAutoMode()) {
        logger_.LogWarning(QStringLiteral("Automatic reconciliation in progress, scanner ignored"));
        return;
    }
    if (!scanner_->HasBarcodes())
        return;

    // Done before the focus is examined, so that a window opened here can receive this very code.
    // Time registration is tried only when a sale cannot be started.
    if (salesScreens_.SalesScreens().isEmpty() && startScreen_.StartScreenShown()) {
        if (window_.ActionEnabled(QStringLiteral("actiEkspedere")))
            window_.RunAction(QStringLiteral("actiEkspedere"));
        else if (window_.ActionEnabled(QStringLiteral("actiTimereg")))
            window_.RunAction(QStringLiteral("actiTimereg"));
    }

    QLineEdit* editor = GetActiveEditControl();
    // An ordinary field of the sale must not take the code, so the focus goes to the scan field
    // and the editor is read again.
    if (editor && !isMaskEditor(editor) && classOf(editor->window()) == salesScreenClass) {
        makeReadyForScan(editor->window());
        editor = GetActiveEditControl();
    }
    if (!editor) {
        QWidget* focused = QApplication::focusWidget();
        // Without a focused widget the active window is the best clue to where the code belongs.
        QWidget* form = focused ? focused->window() : QApplication::activeWindow();
        const QString formClass = classOf(form);
        if (formClass == salesScreenClass || formClass == webOrderReturnClass)
            makeReadyForScan(form);
        editor = GetActiveEditControl();
    }

    // The queue is checked again because an action run above may have emptied it.
    if (editor && isMaskEditor(editor) && scanner_->HasBarcodes()) {
        editor->setText(CodeForMaskEditor(scanner_->GetNextBarcode()));
        editor->selectAll();
        KeySender::carriageReturn();
        if (textLog_.LogLevel() > 3)
            textLog_.AddToLogFile(
                QStringLiteral("Serial scanner sent keyboard #13 in control %1").arg(editor->objectName()));
    }

    // Read only now, since the steps above may have changed the active window.
    const QString activeForm = classOf(QApplication::activeWindow());
    if (activeForm == loyalCustomersClass && scanner_->HasBarcodes()) {
        const QString code = scanner_->GetNextBarcode();
        if (textLog_.LogLevel() > 2)
            textLog_.AddToLogFile(QStringLiteral("Sending %1 from scanner to TfrmLojaleKunderDlg").arg(code));
        typeWithReturn(code);
    }
    if (activeForm == browserClass && scanner_->HasBarcodes())
        typeWithReturn(scanner_->GetNextBarcode());
}
