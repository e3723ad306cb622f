#pragma once

#include "frame/Money.h"
#include "stock/count/StockCountServices.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// The control centre of a stock count: the pre-count while the till sells, the normal count that locks the
// till, and the completion into a count settlement with its slip.
class TfrmVaretelling final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmVaretelling(StockCountServices services, QWidget* parent = nullptr);

    // Asks who counts, then shows the window modally; false when nobody logs in.
    bool Execute();

    QString An_Id() const { return An_Id_; }
    QString An_Navn() const { return An_Navn_; }
    qint64 Op_Id() const { return Op_Id_; }
    int AntallOrdre() const { return AntallOrdre_; }
    Money SumOrdre() const { return SumOrdre_; }
    QString StateText() const;

    QGroupBox* pnlForhaandstelling;
    QGroupBox* pnlNormalVaretelling;
    QGroupBox* pnlComplete;
    QPushButton* btnForhaandsTelling;
    QPushButton* btnStart;
    QPushButton* btnComplete;
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QLabel* lblStartWarning;
    QLabel* stAntallOrdre;
    QLabel* stSumOrdre;

private:
    void refresh();
    void setAntallOrdre(int count);
    void setSumOrdre(Money sum);
    void openLines(const QColor& colour, bool backupFirst);
    void preCount();
    void startOrContinue();
    void cancelOrDelete();
    void complete();
    void printSlip(qint64 Op_Id);

    StockCountServices services_;
    QString An_Id_;
    QString An_Navn_;
    qint64 Op_Id_ = -1;
    int AntallOrdre_ = 0;
    Money SumOrdre_;
    QLabel* lblPreCount;
    QLabel* pnlState;
};
