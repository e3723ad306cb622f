#pragma once

#include "sales/window/ProgramPluPanel.h"

#include <memory>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QToolButton;
class QWidget;
class SalesScreen;
class TfrmVaregruppesalg;
class TPlu;
class TSpecialOrderButtons;

// The sales window's touch panels: the product-group buttons on pnlGroups with their enlarged view, the
// PLU panel in restaurant mode and the special price buttons "Pris neste vare".
class SalesLookupPanels : public QObject
{
    Q_OBJECT

public:
    SalesLookupPanels(SalesScreen& screen, QWidget& window, QLineEdit& productField, int buttonHeight);
    ~SalesLookupPanels() override;

    // The area that holds pnlGroups, the barcode picture that enlarges it and the special buttons' place.
    QWidget* pnlClient() const { return pnlClient_; }
    QToolButton* imgBarcode() const { return imgBarcode_; }
    QWidget* pnlSpecialButtons() const { return pnlSpecialButtons_; }

    // When the window first shows (later calls keep what is there); a failing query raises to the caller.
    void create();

    void imgBarcodeClick();
    void bBtnCloseGroupsExpandedClick();

    // The special buttons show the state the last line left them in.
    void showSpecialButtonState();

    TfrmVaregruppesalg* Groups() const { return groups_; }
    TPlu* Plu() const { return plu_; }
    TSpecialOrderButtons* SpecialButtons() const { return specialButtons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sellGroupItem(const class GroupItem& item);
    void findPluItem(const QString& Va_Id, bool AskPrice);
    void afterSale();
    void createSpecialButtons();
    void borrowPlu();

    SalesScreen& screen_;
    QWidget& window_;
    QLineEdit& productField_;
    int buttonHeight_;
    QWidget* pnlClient_;
    QWidget* pnlGroups_;
    QWidget* pnlGroupsExpanded_;
    QToolButton* imgBarcode_;
    QWidget* pnlSpecialButtons_;
    TfrmVaregruppesalg* groups_ = nullptr;
    // The program's PLU panel, or one of the screen's own when the program lends none.
    QPointer<ProgramPluPanel> pluHome_;
    std::unique_ptr<ProgramPluPanel> ownPlu_;
    TPlu* plu_ = nullptr;
    TSpecialOrderButtons* specialButtons_ = nullptr;
    bool created_ = false;
};
