#pragma once

#include "frame/ui/MainWindowLink.h"

#include <QRect>
#include <QSize>

class ActionButton;
class MainWindowActions;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The function-group box beside the right-hand column: pages "Side 1" and "Side 2" with the further
// buttons grouped by theme, two rows on the first page. The toggle of the column opens and closes it.
class FunctionGroupBox
{
public:
    // With repairs on the complaint button runs the repair action.
    FunctionGroupBox(QWidget& pnlClient, const MainWindowActions& actions, ActionButton& toggle,
                     const MainWindowLink::ButtonGeometry& geometry, bool repairsOn);

    // actiShowFunctionGroups / actiHideFunctionGroups.
    void Show();
    void Hide();
    bool IsShown() const;

    // The box takes the right-hand panel's top and height and stands to its left; a small window moves
    // the second row onto "Side 2" and keeps the tabs, otherwise the tabs are hidden. "Side 1" is selected.
    void Layout(const QSize& window, const QRect& rightPanel);

private:
    QWidget* group(const QString& title, const QStringList& actions);

    const MainWindowActions& actions_;
    ActionButton& toggle_;
    MainWindowLink::ButtonGeometry geometry_;
    bool repairsOn_;
    QTabWidget* pcFunctionGroups = nullptr;
    QVBoxLayout* firstPage_ = nullptr;
    QVBoxLayout* secondPage_ = nullptr;
    QWidget* pnlSecondRow = nullptr;
};
