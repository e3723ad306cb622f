/*
 * Declares a modal choice between two printed lists or none, reported as a TPrintResult.
 */
#pragma once

#include <QDialog>

class QPushButton;

enum TPrintResult
{
    presNone = 0,
    presPrintIncomingParcels = 1,
    presPrintIncomingParcelsWithContent = 2
};

// Asks how the list of incoming parcels is printed.
class TfrmPaafyllingsOrdreUtskriftDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPaafyllingsOrdreUtskriftDlg(QWidget* parent = nullptr);

    // Clears the previous choice first, so one dialog object can be run repeatedly.
    TPrintResult Execute();

    QPushButton* btnPrintIncomingParcels;
    QPushButton* btnPrintIncomingParcelsWithContent;
    QPushButton* btnCancel;

private:
    TPrintResult result_ = presNone;
};
