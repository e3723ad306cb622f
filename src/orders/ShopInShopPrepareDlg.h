#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "frame/ui/Generic.h"

#include <functional>

class Prompter;
class QLabel;
class QPushButton;
class QTimer;

// Waits, polling the back office about once a second, until a new shop-in-shop order can be read.
class TfrmShopInShopPrepareDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    // The back office's orders of the id; its errors raise.
    using Query = std::function<QList<IapiProductOrderDto>(int orderId)>;

    TfrmShopInShopPrepareDlg(Query query, Prompter& prompter, QWidget* parent = nullptr);

    // The order once read; none when the wait was cancelled.
    IapiProductOrderDto Execute(int AOrderId);
    void SetConfirmCancel(bool confirm) { confirmCancel_ = confirm; }
    void SetMessage(const QString& message);

    QLabel* lblMessage;
    QPushButton* btnAvbryt;
    QTimer* Timer1;

private:
    void Timer1Timer();
    // Raises once cancelled; otherwise keeps the order when the back office gives exactly one.
    void PollShopInShopOrder();
    void btnAvbrytClick();

    Query query_;
    Prompter& prompter_;
    int orderId_ = -1;
    IapiProductOrderDto order_;
    bool confirmCancel_ = false;
    bool cancelled_ = false;
};
