#pragma once

#include <QString>

class QCheckBox;
class QWidget;

// A check box a finger can tick; a tap on it leaves the caret where it was, as a tap on a button does.
QCheckBox* touchCheckBox(const QString& caption, const QString& objectName, QWidget* parent);
