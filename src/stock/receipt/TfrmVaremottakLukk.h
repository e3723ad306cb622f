#pragma once

#include "frame/ui/ModalForms.h"

#include <QString>

class GoodsReceiptTables;
class Prompter;
class QLabel;
class QPushButton;

// The close dialog of the stock documents: keep the document for later, drop the changes, or delete it. It
// only answers; the document window saves or deletes.
class TfrmVaremottakLukk : public TModalForm
{
    Q_OBJECT

public:
    TfrmVaremottakLukk(Prompter& prompter, QWidget* parent = nullptr);

    // For the goods receipt: 0 keep the window open, 1 save and close, 2 close without saving, 3 delete
    // and close.
    int Execute(const GoodsReceiptTables& AfrmVaremottak);
    // The same answers for the purchase order, whose changes are dropped without a question.
    int ExecuteForPurchaseOrder();
    // For the display products, which has no delete choice; dropping changes is asked when it has lines.
    int ExecuteForDisplayOrder(int lineCount);
    // For the internal transfer, internal consumption and stock discrepancy, in their words; dropping changes
    // is asked when the document has lines and dropAsks is set.
    int ExecuteForStockAdjustment(const QString& caption, const QString& text, const QString& saveCaption,
                                  const QString& documentWord, int lineCount, bool dropAsks);

    QLabel* lblGrunn;
    QPushButton* btnSave;
    QPushButton* btnCloseDoNotSave;
    QPushButton* btnCloseAndDelete;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;

private:
    void btnCloseDoNotSaveClick();
    void btnCloseAndDeleteClick();
    void answer(int result);

    Prompter& prompter_;
    const GoodsReceiptTables* CurrentFrmVaremottak = nullptr;
    int displayLines_ = 0;
    QString documentWord_ = QStringLiteral("varemottaket");
    int ReturnResult = 0;
};
