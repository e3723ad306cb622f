/*
 * Puts a wait dialog on screen without starting a modal loop, so the caller can go on with its
 * blocking step and then call Close.
 */
#include "settlement/ArbeiderWaitNotice.h"

#include "frame/ui/ArbeiderDlg.h"

#include <QCoreApplication>
#include <QGroupBox>

ArbeiderWaitNotice::ArbeiderWaitNotice(QWidget* parent)
    : parent_(parent)
{}

// Defined here because the unique_ptr needs the complete dialog class to delete it.
ArbeiderWaitNotice::~ArbeiderWaitNotice() = default;

void ArbeiderWaitNotice::Show(const QString& message)
{
    // A second Show without a Close replaces the earlier dialog.
    dialog_ = std::make_unique<TfrmArbeiderDlg>(parent_);
    dialog_->gbCloseBtn->hide();
    dialog_->SetMessage(message);
    dialog_->show();
    // The window system paints it before the step blocks the event loop.
    QCoreApplication::processEvents();
}

void ArbeiderWaitNotice::Close()
{
    // Close without a preceding Show does nothing.
    if (dialog_)
        dialog_->close();
    dialog_.reset();
}
