#pragma once

#include "backoffice/model/CustomReplenishmentOrderMessages.h"
#include "frame/db/MemTable.h"
#include "frame/ui/ModalForms.h"

#include <memory>

class QPushButton;
class QTableView;
namespace db {
class Connection;
class MemTableModel;
} // namespace db

// "Varebestillingfeil": the lines the back office refused in a purchase order, each with its message.
class TfrmVarebestillingFeilDlg : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmVarebestillingFeilDlg(db::Connection& shop, QWidget* parent = nullptr);
    ~TfrmVarebestillingFeilDlg() override;

    // Fills the list, one row per event with the product's name from the shop, and shows it until "OK".
    void Execute(const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events);
    // Fills the list without showing it.
    void Fill(const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events);

    db::MemTable memFeil;
    QTableView* dbgFeil;
    QPushButton* OKBtn;

private:
    db::Connection& shop_;
    std::unique_ptr<db::MemTableModel> model_;
};
