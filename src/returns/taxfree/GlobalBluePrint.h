#pragma once

#include <QString>
#include <QStringList>

class PrintJob;

// The component's print file on the till's receipt printer: its tags become ESC/POS, its tear-off and
// shop-copy lines breaks.
namespace GlobalBluePrint {

// Each line translated in place; the break and barcode tags stay for the printing.
void TranslatePrintTags(QStringList& lines);
// The translated lines as the printer takes them, ending in six empty lines and a cut.
PrintJob PrintJobOf(const QStringList& translated);

} // namespace GlobalBluePrint
