#pragma once

#include "frame/ui/MainWindowLink.h"

class ActionButton;
class MainWindowActions;
class QWidget;

// The right-hand column of large buttons on the start screen, each bound to its action: sale, shut down,
// fetch parked, settlement, copy receipt, product search, open drawer, the function-group toggle, time
// clock and balance.
class MainButtonColumn
{
public:
    MainButtonColumn(QWidget& pnlRight, const MainWindowActions& actions,
                     const MainWindowLink::ButtonGeometry& geometry);

    // A button of the column: its height and width, the space between two of them.
    static int ButtonHeight(const MainWindowLink::ButtonGeometry& geometry);
    static int ButtonWidth(const MainWindowLink::ButtonGeometry& geometry);
    // The column's width with its margins.
    int Width() const;

    ActionButton& ToggleButton() const { return *btnFunctionGroups_; }
    ActionButton& BalanceButton() const { return *btnBalance_; }

private:
    ActionButton* add(const QString& objectName, const QString& action);

    QWidget& panel_;
    const MainWindowActions& actions_;
    MainWindowLink::ButtonGeometry geometry_;
    ActionButton* btnFunctionGroups_ = nullptr;
    ActionButton* btnBalance_ = nullptr;
};
