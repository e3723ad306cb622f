/*
 * Builds push buttons with a minimum touch size; NoFocus leaves keyboard focus where it was when
 * one is tapped.
 */
#include "frame/ui/TouchControls.h"

#include <QPushButton>

namespace TouchControls {

QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(objectName);
    result->setMinimumSize(ButtonWidth, ButtonHeight);
    result->setFocusPolicy(Qt::NoFocus);
    return result;
}

} // namespace TouchControls
