#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of every exchange with the handheld terminal: its callers set the texts and the bar,
// show it without waiting, and free it when they are done.
class TfrmHaandTerminalDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHaandTerminalDlg(QWidget* owner = nullptr);

    // A step of an exchange: in the calling window's message panel when it has one and in the progress
    // window while it is open (its bar only when the share done is known), then the screen follows.
    static void ShowStep(QLabel* message, TfrmHaandTerminalDlg* progress, const QString& text, int percent);

    QLabel* Label1;
    QLabel* lblProgress;
    QProgressBar* pbMain;
};
