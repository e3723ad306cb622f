/*
 * Gives the payment and administration calls of SteriaPayTerminal their SteriaPAY names; arguments
 * and results pass through unchanged, so rules on codes, amounts and call order belong in the base
 * class and not here.
 */
#pragma once

#include "devices/terminals/SteriaPayTerminal.h"

// A terminal through the SteriaPAY control.
class TSteriaPAYBankTerminal : public SteriaPayTerminal
{
    Q_OBJECT
public:
    TSteriaPAYBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line,
                           QString applicationTitle, QString logFolder);

    bool SendSteriaPAY(int transIndex, int Amount, int PurchaseAmount, int Mode, const QString& operatorId,
                       int amountVat, const QString& baxNumber)
    {
        return transaction(transIndex, Amount, PurchaseAmount, Mode, operatorId, amountVat, baxNumber);
    }
    int SendAdmin(int AdminCode) { return administration(AdminCode); }
};
