#pragma once

#include "sales/FindItem.h"

class IMifareWindow;

// The checks of a card load sold on the receipt, against the readers the main window has.
class SaleCardLoads final : public ICardLoadChecks
{
public:
    // mifare: none when the main window has no Mifare window.
    explicit SaleCardLoads(IMifareWindow* mifare);

    void CheckPurseTopUpAmount(Money amount) override;
    std::optional<Money> MifareMaxBalance() override;

private:
    IMifareWindow* mifare_;
};
