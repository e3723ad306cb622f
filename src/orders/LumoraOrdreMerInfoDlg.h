#pragma once

#include <QDialog>

class QPushButton;

enum TLumoraOrdreMerInfoResult
{
    aomirCancel = 0,
    aomirHistory = 1,
    aomirTimeline = 2,
    aomirOrder = 3
};

// "Mer info...": which of the order's information the clerk wants to see.
class TfrmLumoraOrdreMerInfoDlg final : public QDialog
{
    Q_OBJECT

public:
    // timelineAvailable: the back office's web pages can be opened.
    explicit TfrmLumoraOrdreMerInfoDlg(bool timelineAvailable, QWidget* parent = nullptr);

    // Modal; a closed or cancelled dialog gives aomirCancel.
    TLumoraOrdreMerInfoResult Execute();

    QPushButton* btnTidslinje;
    QPushButton* btnHistorikk;
    QPushButton* btnInterninfo;
    QPushButton* CancelBtn;

private:
    TLumoraOrdreMerInfoResult result_ = aomirCancel;
};
