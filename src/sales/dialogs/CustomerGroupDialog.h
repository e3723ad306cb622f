#pragma once

#include "frame/ui/ModalForms.h"
#include "sales/dialogs/Rabatt.h"

#include <QList>

class QListWidget;
class QPushButton;
namespace db {
class Connection;
}

// One customer group of the shop's table KUNDEGRUPPE.
struct CustomerGroup
{
    int Kg_Id = -1;
    QString Kg_Navn;
};

// The shop's customer groups by name; the first entry, "Ingen kundegruppe", is no group (-1).
QList<CustomerGroup> ShopCustomerGroups(db::Connection& connection);

// "Kundegrp" of the discount dialog: the clerk touches one of the shop's customer groups.
class TfrmVelgKundegruppe : public TModalForm, public CustomerGroupChooser
{
    Q_OBJECT

public:
    explicit TfrmVelgKundegruppe(db::Connection& connection, QWidget* parent = nullptr);

    // The receipt's group is chosen at start; the customer does not narrow the list.
    std::optional<int> Execute(qint64 Ku_Id, qint64 Kg_Id) override;

    QListWidget* lstGroups;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    db::Connection& connection_;
    QList<CustomerGroup> groups_;
};
