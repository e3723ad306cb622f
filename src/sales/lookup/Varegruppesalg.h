#pragma once

#include "sales/GroupSale.h"

#include <functional>
#include <QList>
#include <QObject>

class QPushButton;
class QWidget;
class Registry;
namespace db {
class Connection;
}

// The product-group buttons on the sales screen's panel pnlGroups.
class TfrmVaregruppesalg : public QObject
{
    Q_OBJECT

public:
    // Settings of the current user under "\Software\Stravik\LumoraPos\Classes\TfrmVaregruppesalg".
    TfrmVaregruppesalg(QObject* AOwner, QWidget* AButtonParent, int stdButtonHeight, int stdButtonHorzSpace,
                       int stdButtonVertSpace, Registry* registry = nullptr);

    void SetAdoConnection(db::Connection* connection) { FAdoConnection = connection; }
    // Sells the product of a group without children (the sales screen's GroupSale).
    std::function<void(const GroupItem&)> SellGroupItem;
    QString FloatFormat = QStringLiteral("0.00");

    void LoadData();
    // The children of an item, the top level for -1.
    void ShowButtons(int item);
    void ToggleButtonsVisibility(bool visible);
    // The click of every group button: its tag is the item; -1 shows the top level.
    virtual void GroupButtonClick(int tag);
    virtual void ReturnButtonClick();

    const QList<GroupItem>& GroupItems() const { return items_; }
    QPushButton* ButtonOf(int item) const { return buttons_.value(item); }
    int RecentItemSelected = -1;
    int ButtonFontSize = 0;
    QString ButtonFontName;
    int ButtonHeight;
    QString ButtonOrderFieldNames = GroupCatalogue::defaultOrder();
    QPushButton* ReturnButton;

private:
    QWidget* buttonParent_;
    db::Connection* FAdoConnection = nullptr;
    int horzSpace_;
    int vertSpace_;
    QList<GroupItem> items_;
    QList<QPushButton*> buttons_;
};
