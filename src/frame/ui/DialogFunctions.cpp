/*
 * Gives screens plain function calls in place of window classes. A call creates its window, passes
 * in the texts and start values, runs it modally and reads the result before the local holder goes
 * out of scope. Most windows open in front of the given parent or, without one, the active window.
 * Help texts are read from the program's built-in resources, with a notice when none can be shown.
 */
#include "frame/ui/DialogFunctions.h"

#include "frame/Functions.h"
#include "frame/ui/ConfirmDialog.h"
#include "frame/ui/FromToTime.h"
#include "frame/ui/Hjelp.h"
#include "frame/ui/LumoraConnectDlg.h"
#include "frame/ui/OppgiTekst.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/VelgMvaSats.h"
#include "frame/ui/VelgPeriode.h"
#include "frame/ui/VelgTekst.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Functions {

namespace {
const QString HelpFolder = QStringLiteral(":/help");

// The result can still be null when no window of the program is active; the new window then has no
// parent.
QWidget* inFrontOf(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

bool ShowMessageDialog(const QString& text, TMsgDlgType dlgType, QWidget* parent)
{
    ScopedWindow<TfrmConfirmDialog> dialog(inFrontOf(parent));
    return dialog->ExecuteMsg(text, dlgType);
}

bool ShowConfirmDialog(const QString& caption, const QString& text, TModalResult timeoutResult,
                       TMsgDlgType dlgType)
{
    bool timedOut = false;
    return ShowConfirmDialogTimeout(caption, text, timedOut, timeoutResult, dlgType);
}

bool ShowConfirmDialogTimeout(const QString& caption, const QString& text, bool& timedOut,
                              TModalResult timeoutResult, TMsgDlgType dlgType)
{
    ScopedWindow<TfrmConfirmDialog> dialog(inFrontOf(nullptr));
    const bool confirmed = dialog->Execute(caption, text, timeoutResult, dlgType, true);
    // Read after the modal run and before the holder frees the dialog. If the holder no longer has
    // a window, the answer counts as not timed out.
    timedOut = dialog.get() && dialog->DidTimeOut();
    return confirmed;
}

QStringList HelpText(const QString& helpName)
{
    const QDir folder(HelpFolder);
    // Compares each name in turn because resource paths are case sensitive. Only the last suffix
    // is dropped, so "frmSalg.txt" matches "FRMSALG" but "frmSalg.no.txt" does not.
    for (const QString& entry : folder.entryList(QDir::Files)) {
        if (QFileInfo(entry).completeBaseName().compare(helpName, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(folder.filePath(entry));
        // The first matching name decides: if it cannot be opened, no other file is tried.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        // Makes CRLF files split like LF files. Only one final line break is dropped, so
        // "A\r\nB\r\n" gives two lines and further blank lines at the end are kept.
        text.remove(QLatin1Char('\r'));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    return {};
}

bool ShowHelp(const QString& helpName)
{
    // An empty help text and an exception, also one raised by the help window itself, both lead to
    // the notice.
    try {
        const QStringList lines = HelpText(helpName);
        if (!lines.isEmpty()) {
            ScopedWindow<TfrmHjelp> window(inFrontOf(nullptr));
            window->Execute(lines);
            return false;
        }
    } catch (const std::exception&) {
        // falls through to the notice below
    }
    ShowMessageDialog(QStringLiteral("Hjelp er ikke tilgjengelig her"), TMsgDlgType::mtConfirmation);
    return false;
}

QString VelgTekst(const QString& caption, const QString& prompt, bool useFullKeyboard,
                  const QString& defaultValue, bool mustHaveValue, bool minusVisible)
{
    ScopedWindow<TfrmVelgTekst> window(inFrontOf(nullptr));
    QString result;
    return window->Execute(caption, prompt, result, minusVisible, mustHaveValue, defaultValue,
                           useFullKeyboard);
}

QString OppgiTekst(const QString& caption, const QString& defaultText, QWidget* parent)
{
    ScopedWindow<TfrmOppgiTekst> window(inFrontOf(parent));
    window->SetCaption(caption);
    window->meText->setPlainText(defaultText);
    // With the default selected, the first typed character replaces it.
    window->meText->selectAll();
    window->meText->setFocus();
    // Comes after setPlainText, which emits textChanged, so OK is disabled when the window opens.
    window->OKBtn->setEnabled(false);
    if (window->exec() != QDialog::Accepted)
        return defaultText;
    return window->meText->toPlainText().trimmed();
}

bool VelgPeriode(const QString& heading, QDate& fromDate, QDate& toDate)
{
    ScopedWindow<TfrmVelgPeriode> window(inFrontOf(nullptr));
    window->SetHeading(heading);
    window->SetPeriod(fromDate, toDate);
    if (window->exec() != QDialog::Accepted)
        return false;
    // The caller's dates are written only after OK; a cancel leaves them as they were.
    fromDate = window->From();
    toDate = window->To();
    return true;
}

bool VelgFraTilTid(const QString& heading, QTime& fromTime, QTime& toTime)
{
    const std::unique_ptr<FromToTimeWindow> window = FromToTime::createWindow();
    // The window works on four-digit texts: 08:05 goes in as "0805" and is turned back into a time
    // below. An invalid time goes in as an empty text.
    QString fromText = fromTime.toString(QStringLiteral("HHmm"));
    QString toText = toTime.toString(QStringLiteral("HHmm"));
    // Cancelling returns before the caller's times are touched; only the local texts may have
    // changed.
    if (!window->execute(heading, fromText, toText))
        return false;
    fromTime = Functions::TextToTime(fromText);
    toTime = Functions::TextToTime(toText);
    return true;
}

bool VelgMvaSats(db::Connection& connection, const DataSetField* vatField)
{
    ScopedWindow<TfrmVelgMvaSats> window(connection, inFrontOf(nullptr));
    return window->Execute(vatField);
}

bool ExecuteLumoraConnectDlg(Connectable& connection)
{
    ScopedWindow<TfrmLumoraConnectDlg> window(inFrontOf(nullptr));
    return window->Execute(connection);
}

} // namespace Functions
