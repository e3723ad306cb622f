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

    QLabel* Label1;
    QLabel* lblProgress;
    QProgressBar* pbMain;
};
