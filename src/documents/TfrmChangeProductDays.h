#pragma once

#include <QDialog>

class ChangeProductDaysChoice;
class QDateEdit;
class QPushButton;
class QTableView;
namespace db {
class MemTableModel;
}

// The exchange-slip choice on screen; its rules are the ChangeProductDaysChoice it shows.
class TfrmChangeProductDays : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChangeProductDays(ChangeProductDaysChoice& choice, QWidget* parent = nullptr);

    // The sale in progress; true when closed with a print button.
    bool Execute();
    // A saved receipt, already loaded into the choice: only "Utskrift nå".
    bool ExecuteCopy();

private:
    void refresh();
    void cellClicked(const QModelIndex& index);

    ChangeProductDaysChoice& choice_;
    QDateEdit* dtpValidUntil_;
    QTableView* grid_;
    db::MemTableModel* model_;
    QPushButton* OKBtn_;
    QPushButton* btnPrint_;
    QPushButton* CancelBtn_;
};
