#pragma once

#include "devices/terminals/SteriaPayTerminal.h"

// A terminal through the PayPoint server; operator and box number do not reach it.
class TPaypointBankTerminal : public SteriaPayTerminal
{
    Q_OBJECT
public:
    TPaypointBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line,
                          QString applicationTitle, QString logFolder);

    bool SendPayPoint(int transIndex, int Amount, int PurchaseAmount, int Mode, const QString& operatorId,
                      int amountVat, const QString& baxNumber)
    {
        return transaction(transIndex, Amount, PurchaseAmount, Mode, operatorId, amountVat, baxNumber);
    }
    int SendPayPointAdmin(int AdminCode) { return administration(AdminCode); }
};
