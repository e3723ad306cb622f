#pragma once

#include "documents/PrintSelection.h"

#include <QDialog>

// Asks what part of the order goes on the order ticket.
class TfrmPrintOrder : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPrintOrder(QWidget* parent = nullptr);

    TPrintSelection SelectedReturnValue = pAbort;
    // pAbort when nothing was chosen.
    TPrintSelection Execute();

private:
    void choose(TPrintSelection selection);
};
