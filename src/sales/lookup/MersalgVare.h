#pragma once

#include "frame/ui/ModalForms.h"
#include "sales/ExtraSaleProducts.h"

#include <functional>
#include <optional>

class IniAccess;
class QLabel;
class QPushButton;
class QTableWidget;

// "Ekstrasalg varer": the dialog over the upsell list.
class TfrmMersalgVare : public TModalForm
{
    Q_OBJECT

public:
    // chooseProduct: the product search for customer 1; none when cancelled.
    TfrmMersalgVare(db::Connection& connection, Prompter& prompter, IExtraSaleLogin& login, int level,
                    std::function<std::optional<QString>()> chooseProduct, QWidget* parent = nullptr);

    static int LevelFrom(const IniAccess& ini);
    // True when the changes were saved.
    bool Execute();

    QLabel* lblInfo;
    QTableWidget* grdMersalgVare;
    QPushButton* btnAppend;
    QPushButton* btnDelete;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void refresh();
    void btnAppendClick();
    void btnDeleteClick();
    void btnOKClick();
    void btnCancelClick();

    ExtraSaleProducts rules_;
    Prompter& prompter_;
    IExtraSaleLogin& login_;
    int level_;
    std::function<std::optional<QString>()> chooseProduct_;
};
