/*
 * Gives a frame the main window's font size, weight and slant, then prepares its buttons, check
 * boxes and item views. The children are searched at the moment of the call, at any depth, so
 * controls created later are left untouched.
 */
#include "reports/GenericFrame.h"

#include "frame/ui/EmptyGridText.h"
#include "frame/ui/Generic.h"
#include "frame/ui/MainWindowLink.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QPushButton>

TfraGenericFrame::TfraGenericFrame(QWidget* parent)
    : QFrame(parent)
{}

void TfraGenericFrame::FrameCreate()
{
    if (const QWidget* mainWindow = MainWindowLink::window()) {
        QFont own = font();
        const QFont& main = mainWindow->font();
        // A font sized in pixels reports -1 here, and the frame then keeps its own size.
        if (main.pointSizeF() > 0)
            own.setPointSizeF(main.pointSizeF());
        own.setBold(main.bold());
        own.setItalic(main.italic());
        setFont(own);
    }
    for (QPushButton* button : findChildren<QPushButton*>())
        TfrmGeneric::prepareButton(button);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setAutoFillBackground(false);
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        EmptyGridText::attach(view);
}

#include "moc_GenericFrame.cpp"
