#pragma once

#include "frame/Prompter.h"

#include <QString>
#include <QStringList>

#include <QDate>
#include <QTime>

class Connectable;
class QWidget;
struct DataSetField;

namespace db {
class Connection;
}

// The routines through which every screen shows a message, asks a question or shows a help text.
// Each creates its window, runs it modally and frees it, also when the window raises.
namespace Functions {

// A message with one "OK" button. With a parent the window stays in front of it.
bool ShowMessageDialog(const QString& text, TMsgDlgType dlgType = TMsgDlgType::mtConfirmation,
                       QWidget* parent = nullptr);

// A question with "Ja" and "Nei"; true for "Ja". A time-out result other than mrNone answers the
// question by itself after ten minutes.
bool ShowConfirmDialog(const QString& caption, const QString& text, TModalResult timeoutResult = mrNone,
                       TMsgDlgType dlgType = TMsgDlgType::mtConfirmation);
// As ShowConfirmDialog, and tells whether the window answered by itself.
bool ShowConfirmDialogTimeout(const QString& caption, const QString& text, bool& timedOut,
                              TModalResult timeoutResult = mrNone,
                              TMsgDlgType dlgType = TMsgDlgType::mtConfirmation);

// The help text of a window, looked up by the window's class name without regard to case; says
// "Hjelp er ikke tilgjengelig her" when there is none. Always false.
bool ShowHelp(const QString& helpName);
// The lines of a help text (title first); empty when there is none.
QStringList HelpText(const QString& helpName);

// One line of text on the numeric keypad or the full keyboard; the default when cancelled.
QString VelgTekst(const QString& caption, const QString& prompt, bool useFullKeyboard = false,
                  const QString& defaultValue = QString(), bool mustHaveValue = false,
                  bool minusVisible = false);

// Several lines of text; the trimmed text on OK, else the default text unchanged.
QString OppgiTekst(const QString& caption, const QString& defaultText = QString(), QWidget* parent = nullptr);

// A period of whole days; false when cancelled, else the two dates are returned.
bool VelgPeriode(const QString& heading, QDate& fromDate, QDate& toDate);

// A from and a to time of day, typed as "hhnn"; false when cancelled.
bool VelgFraTilTid(const QString& heading, QTime& fromTime, QTime& toTime);

// The VAT rate of a receipt line (Ol_Mvasats of its data set) from the shop's VAT codes.
bool VelgMvaSats(db::Connection& connection, const DataSetField* vatField);

// Opens a second database with a few attempts while the user watches; true when it is open.
bool ExecuteLumoraConnectDlg(Connectable& connection);

} // namespace Functions
