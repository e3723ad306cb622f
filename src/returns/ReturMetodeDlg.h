#pragma once

#include "sales/SalesReturns.h"

#include <QDialog>

class QPushButton;

// "Retur av varer": how the returned goods are registered.
class TfrmReturMetodeDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmReturMetodeDlg(QWidget* parent = nullptr);

    // Shown modally; rmNone when cancelled.
    TReturnMethod Execute();
    TReturnMethod SelectedReturnMethod() const { return selected_; }
    bool EnableProductOrderReturn() const;
    void SetEnableProductOrderReturn(bool enabled);

    QPushButton* btnManual;
    QPushButton* btnFromReceipt;
    QPushButton* btnFromProductOrder;
    QPushButton* CancelBtn;

private:
    void choose(TReturnMethod method);

    TReturnMethod selected_ = rmNone;
};
