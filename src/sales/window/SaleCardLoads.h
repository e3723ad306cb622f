#pragma once

#include "sales/FindItem.h"

#include <QLocale>

class IMifareWindow;
class ISagioReader;

// The checks of a card load sold on the receipt, against the readers the main window has.
class SaleCardLoads final : public ICardLoadChecks
{
public:
    // purse, mifare: none when the main window has no such reader.
    SaleCardLoads(ISagioReader* purse, IMifareWindow* mifare, QLocale locale);

    // A card that cannot be read refuses silently (EAbort): its reader's window has told why.
    void CheckPurseTopUpAmount(Money amount) override;
    std::optional<Money> MifareMaxBalance() override;

private:
    ISagioReader* purse_;
    IMifareWindow* mifare_;
    QLocale locale_;
};
