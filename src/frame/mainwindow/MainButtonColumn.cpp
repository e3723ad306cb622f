/*
 * Fills the start screen's right-hand panel with large buttons, each tied to an action looked up
 * by name. The constructor installs the layout first, because the helper that makes the buttons
 * adds them through the panel's own layout. Button sizes come from the shared button geometry, and
 * the panel's fixed width follows from them.
 */
#include "frame/mainwindow/MainButtonColumn.h"

#include "frame/mainwindow/ActionButton.h"
#include "frame/mainwindow/MainWindowActions.h"

#include <QAction>
#include <QVBoxLayout>

namespace {

constexpr int margin = 5;

} // namespace

MainButtonColumn::MainButtonColumn(QWidget& pnlRight, const MainWindowActions& actions,
                                   const MainWindowLink::ButtonGeometry& geometry)
    : panel_(pnlRight)
    , actions_(actions)
    , geometry_(geometry)
{
    // The panel must come without a layout, since Qt does not replace one that is already
    // installed.
    auto* layout = new QVBoxLayout(&panel_);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(geometry_.stdButtonVertSpace);
    // A low window cuts the column off at the bottom rather than growing past the screen.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    // The order of these calls is the order from top to bottom.
    add(QStringLiteral("btnEkspedere"), QStringLiteral("actiEkspedere"));
    add(QStringLiteral("btnShutdownWindows"), QStringLiteral("actiShutdownWindows"));
    add(QStringLiteral("btnUnPark"), QStringLiteral("actiUnPark"));
    add(QStringLiteral("btnKasseoppgjor"), QStringLiteral("actiKasseoppgjor"));
    add(QStringLiteral("btnPrintCopy"), QStringLiteral("aciPrintCopy"));
    add(QStringLiteral("btnVaresok"), QStringLiteral("actiVaresok"));
    add(QStringLiteral("btnOpenDrawer"), QStringLiteral("actiOpenDrawer"));
    btnFunctionGroups_ = add(QStringLiteral("btnFunctionGroups"), QStringLiteral("actiShowFunctionGroups"));
    btnFunctionGroups_->setCheckable(true);
    ActionButton* timeClock = add(QStringLiteral("btnTimereg"), QStringLiteral("actiTimereg"));
    // The time clock shows exactly while it can be used.
    timeClock->SetVisibleRule([](const QAction& action) { return action.isEnabled(); });
    btnBalance_ = add(QStringLiteral("btnBalance"), QStringLiteral("actiBalance"));
    // The stretch takes the spare height, which keeps the buttons together at the top.
    layout->addStretch(1);
    panel_.setFixedWidth(Width());
}

int MainButtonColumn::ButtonHeight(const MainWindowLink::ButtonGeometry& geometry)
{
    // A standard height of 45 gives 67; the half is dropped.
    return geometry.stdButtonHeight * 3 / 2;
}

int MainButtonColumn::ButtonWidth(const MainWindowLink::ButtonGeometry& geometry)
{
    // As wide as three standard buttons with the two gaps between them: 70 wide and 4 apart gives
    // 218.
    return geometry.stdButtonWidth * 3 + geometry.stdButtonHorzSpace * 2;
}

int MainButtonColumn::Width() const
{
    return ButtonWidth(geometry_) + 2 * margin;
}

ActionButton* MainButtonColumn::add(const QString& objectName, const QString& action)
{
    // The panel becomes the button's parent and deletes it, so the pointers kept here are valid
    // only while the panel lives.
    auto* button = new ActionButton(objectName, actions_.Find(action), &panel_);
    button->setFixedSize(ButtonWidth(geometry_), ButtonHeight(geometry_));
    panel_.layout()->addWidget(button);
    return button;
}
