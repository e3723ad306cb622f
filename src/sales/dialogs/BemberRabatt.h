#pragma once

#include "sales/BemberData.h"

#include <functional>
#include <memory>
#include <QDialog>

class Prompter;
class QLabel;
class QPushButton;
class TfrmBaxiJsonRequest;

// "Bember Kundeklubb": reads the member's card token at the card terminal, has the back office apply the
// member's coupons to the sale and puts the discounts on the receipt lines.
class TfrmBemberRabatt : public QDialog
{
    Q_OBJECT

public:
    // One terminal window for each question asked at the card terminal.
    using TerminalWindow = std::function<std::unique_ptr<TfrmBaxiJsonRequest>()>;

    TfrmBemberRabatt(const TdmBemberData& data, TerminalWindow terminal, Prompter& prompter,
                     QWidget* parent = nullptr);
    ~TfrmBemberRabatt() override;

    // True when the discounts are on the sale; ApplyCouponsResult then holds the reply.
    bool Execute(Ordre& CurrentOrdre, BemberSaleState& sale, const BemberOperator& clerk);

    IapiBemberApiApplyCouponsResponse ApplyCouponsResult;
    QLabel* lblStatus;
    QPushButton* CancelBtn;

private:
    void Apply();
    void showStatus(const QString& text);

    const TdmBemberData& data_;
    TerminalWindow terminal_;
    Prompter& prompter_;
    Ordre* ordre_ = nullptr;
    BemberSaleState* sale_ = nullptr;
    BemberOperator clerk_;
};
