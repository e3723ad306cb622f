#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Controls sized for a finger on the till's touch screen.
namespace TouchControls {

constexpr int ButtonWidth = 130;
constexpr int ButtonHeight = 56;

QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent);

} // namespace TouchControls
