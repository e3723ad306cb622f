#pragma once

#include "frame/mainwindow/ClerkPanel.h"

#include <memory>
#include <QObject>

class FunctionGroupBox;
class IniAccess;
class MainButtonColumn;
class MainWindowActions;
class QLabel;

namespace db {
class Connection;
}

// The panels of the start screen over the background picture: the right-hand button column, the clerk
// panel at the left edge, the command buttons and the function groups. They stand where Layout puts them,
// again on every resize of the client panel.
class StartScreenPanels final : public QObject
{
public:
    // The controls of the client panel that the panels push aside.
    struct Controls
    {
        QWidget& window;
        QWidget& pnlClient;
        QWidget& pnlRight;
        QLabel& picture;
        QLabel& inventoryControl;
        QLabel& clock;
        QLabel& version;
    };

    StartScreenPanels(Controls controls, const MainWindowActions& actions, const IniAccess& ini,
                      bool customMainImage, ClerkPanel::OpenSale openSale);
    ~StartScreenPanels() override;

    // FormResize: the panels, the picture and its labels for the window's size, then the function groups.
    void Layout();
    // "General"/"DisplayClerkButtons": as many buttons of the shop's active employees as the panel holds.
    void BuildClerkButtons(db::Connection& connection, bool saleEnabled);

    const QStringList& AnsattLoginList() const { return pnlClerkButtons_->AnsattLoginList(); }
    FunctionGroupBox& FunctionGroups() const { return *functionGroups_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Controls controls_;
    const MainWindowActions& actions_;
    bool customMainImage_;
    std::unique_ptr<MainButtonColumn> mainColumn_;
    ClerkPanel* pnlClerkButtons_ = nullptr;
    std::unique_ptr<FunctionGroupBox> functionGroups_;
};
