/*
 * Gives derived windows a common font, size and touch behaviour. The constructor sets a
 * provisional design font; the derived constructor then calls FormCreate, which copies the main
 * window's font size and style and adjusts the children that exist by then. Each show passes
 * through showEvent to FormShow, which takes over the main window's size unless the window is
 * fixed.
 */
#include "frame/ui/Generic.h"

#include "frame/ui/EmptyGridText.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/Tag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

TfrmGeneric::TfrmGeneric(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFont(MainWindowLink::designFont());
}

void TfrmGeneric::prepareButton(QAbstractButton* button)
{
    if ((Tag::of(button) & FocusableButtonTagBit) != 0)
        return;
    button->setFocusPolicy(Qt::NoFocus);
    // Enter then presses only the window's declared default button, never the last one tapped.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
}

void TfrmGeneric::FormCreate()
{
    if (const QWidget* mainWindow = MainWindowLink::window()) {
        QFont own = font();
        const QFont& main = mainWindow->font();
        // A font sized in pixels reports a point size of -1, so its pixel size is copied instead.
        if (main.pointSizeF() > 0)
            own.setPointSizeF(main.pointSizeF());
        else
            own.setPixelSize(main.pixelSize());
        own.setBold(main.bold());
        own.setItalic(main.italic());
        own.setUnderline(main.underline());
        own.setStrikeOut(main.strikeOut());
        setFont(own);
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        // Check boxes and radio buttons are abstract buttons too, but are left out and keep their
        // focus policy.
        if (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))
            prepareButton(button);
    }
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setAutoFillBackground(false);
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        EmptyGridText::attach(view);
}

void TfrmGeneric::FormShow()
{
    if (!fFixedSize && MainWindowLink::window())
        resize(MainWindowLink::windowWidth(), MainWindowLink::windowHeight());
}

void TfrmGeneric::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

#include "moc_Generic.cpp"
