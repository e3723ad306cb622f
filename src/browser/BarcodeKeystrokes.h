#pragma once

#include <QString>

class QWidget;

// Types a barcode from a page into a field as text: each character as itself and "~" as Enter. No
// character stands for a modifier, a group or a named key, so a page can press no key combination.
namespace BarcodeKeystrokes {

// False, and nothing typed, for a barcode holding a control character or for no field.
bool Type(const QString& barcode, QWidget* field);

} // namespace BarcodeKeystrokes
