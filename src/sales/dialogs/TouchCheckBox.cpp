/*
 * Builds a check box with a 32-pixel tick square that takes no keyboard focus; a parent, when
 * given, owns it.
 */
#include "sales/dialogs/TouchCheckBox.h"

#include "frame/ui/TouchControls.h"

#include <QCheckBox>

QCheckBox* touchCheckBox(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(objectName);
    box->setMinimumHeight(TouchControls::ButtonHeight);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 32px; height: 32px; }"));
    return box;
}
