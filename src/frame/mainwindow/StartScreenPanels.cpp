/*
 * Builds the start screen's button panels once, then keeps them fitted to the client panel. The
 * constructor makes the right-hand column first, because the clerk panel takes its width and the
 * function groups take its toggle button. After that, a resize of the client panel goes through
 * eventFilter to Layout, which works out every position afresh. BuildClerkButtons fills the clerk
 * panel separately and calls Layout before and after, since the panel's height limits the buttons
 * and its visibility moves the picture.
 */
#include "frame/mainwindow/StartScreenPanels.h"

#include "frame/actions/ActionSwitches.h"
#include "frame/mainwindow/ActionButton.h"
#include "frame/mainwindow/CommandButtonPlacement.h"
#include "frame/mainwindow/FunctionGroupBox.h"
#include "frame/mainwindow/MainButtonColumn.h"
#include "frame/mainwindow/MainWindowActions.h"

#include <QAction>
#include <QEvent>
#include <QLabel>

namespace {

// The clock and version labels: their left edge, and the clock's top without a picture of the shop's own.
constexpr int labelLeft = 50;
constexpr int designedClockTop = 533;
constexpr int labelGap = 5;

} // namespace

StartScreenPanels::StartScreenPanels(Controls controls, const MainWindowActions& actions,
                                     const IniAccess& ini, bool customMainImage,
                                     ClerkPanel::OpenSale openSale)
    : controls_(controls)
    , actions_(actions)
    , customMainImage_(customMainImage)
{
    const MainWindowLink::ButtonGeometry& geometry = MainWindowLink::buttonGeometry();
    mainColumn_ = std::make_unique<MainButtonColumn>(controls_.pnlRight, actions_, geometry);

    pnlClerkButtons_ = new ClerkPanel(std::move(openSale), &controls_.pnlClient);
    pnlClerkButtons_->setFixedWidth(mainColumn_->Width());
    QAction* sale = actions_.Find(QStringLiteral("actiEkspedere"));
    // The signal fires for other changes of the action too, so the handler simply copies the
    // present enabled state. With the panel as context object, the connection ends when the panel
    // goes.
    connect(sale, &QAction::changed, pnlClerkButtons_,
            [this, sale] { pnlClerkButtons_->SetButtonsEnabled(sale->isEnabled()); });

    for (int number = 1; number <= CommandButtonPlacement::Count; ++number) {
        // The first button carries no number in its name: btnCmd, then btnCmd2, btnCmd3 and so on.
        auto* button =
            new ActionButton(number == 1 ? QStringLiteral("btnCmd") : QStringLiteral("btnCmd%1").arg(number),
                             actions_.Find(ActionSwitches::CommandActionName(number)), &controls_.pnlClient);
        button->setFixedSize(CommandButtonPlacement::ButtonSize());
        button->move(CommandButtonPlacement::Place(ini, number));
    }

    functionGroups_ = std::make_unique<FunctionGroupBox>(
        controls_.pnlClient, actions_, mainColumn_->ToggleButton(), geometry,
        actions_.States().value(QStringLiteral("actiReparasjon")).visible);
    // Layout uses the column, the clerk panel and the function groups without a null check, so the
    // filter goes in only after all three exist.
    controls_.pnlClient.installEventFilter(this);
    Layout();
}

// Defined here because the header only forward-declares MainButtonColumn and FunctionGroupBox, and
// unique_ptr needs the complete types to delete them.
StartScreenPanels::~StartScreenPanels() = default;

void StartScreenPanels::Layout()
{
    const QWidget& pnlClient = controls_.pnlClient;
    QWidget& pnlRight = controls_.pnlRight;
    const int height = pnlClient.height();
    pnlRight.setGeometry(pnlClient.width() - mainColumn_->Width(), 0, mainColumn_->Width(), height);
    pnlClerkButtons_->setGeometry(0, pnlRight.y(), pnlClerkButtons_->width(), pnlRight.height());

    // isHidden asks for the panel's own state, so its space stays reserved while only the window
    // is off screen. With a client width of 1024, a column of 200 and a clerk panel of 150, the
    // picture starts at 150 and is 674 wide.
    const int left = pnlClerkButtons_->isHidden() ? 0 : pnlClerkButtons_->width();
    const int pictureWidth = std::max(pnlRight.x() - left, 0);
    controls_.picture.setGeometry(left, 0, pictureWidth, height);
    controls_.inventoryControl.setGeometry(left, labelGap, pictureWidth,
                                           controls_.inventoryControl.sizeHint().height());

    QLabel& clock = controls_.clock;
    QLabel& version = controls_.version;
    const int clockHeight = clock.sizeHint().height();
    // With the shop's own picture both labels follow the height: 768 gives a clock top of 637 and
    // a version top of 222. Otherwise the clock stands at 533 and the version below it, at 578 for
    // a clock 40 high.
    const int clockTop = customMainImage_ ? height * 83 / 100 : designedClockTop;
    const int versionTop = customMainImage_ ? height * 29 / 100 : clockTop + clockHeight + labelGap;
    const int labelWidth = std::max(pictureWidth - labelLeft, 0);
    clock.setGeometry(left + labelLeft, clockTop, labelWidth, clockHeight);
    version.setGeometry(left + labelLeft, versionTop, labelWidth, version.sizeHint().height());

    mainColumn_->BalanceButton().SetShownAlso(FunctionGroupLayout::BalanceButtonVisible(
        actions_.States().value(QStringLiteral("actiBalance")), controls_.window.height()));
    functionGroups_->Layout(controls_.window.size(), pnlRight.geometry());
}

void StartScreenPanels::BuildClerkButtons(db::Connection& connection, bool saleEnabled)
{
    const MainWindowLink::ButtonGeometry& geometry = MainWindowLink::buttonGeometry();
    const int buttonHeight = MainButtonColumn::ButtonHeight(geometry);
    // Gives the clerk panel its current height, which the count of fitting buttons is worked out
    // from.
    Layout();
    const int fit = ClerkButtons::Fit(pnlClerkButtons_->contentsRect().height(), buttonHeight,
                                      geometry.stdButtonVertSpace);
    pnlClerkButtons_->Build(ClerkButtons::ActiveEmployees(connection, fit), buttonHeight,
                            geometry.stdButtonVertSpace);
    // The connection to the sale action reacts only to later changes, so buttons just built need
    // the state set here.
    pnlClerkButtons_->SetButtonsEnabled(saleEnabled);
    // The picture and its labels move right of the panel now shown.
    Layout();
}

bool StartScreenPanels::eventFilter(QObject* watched, QEvent* event)
{
    // The client panel already has its new size when this event arrives. The event is passed on,
    // not consumed, so the panel still handles it itself.
    if (watched == &controls_.pnlClient && event->type() == QEvent::Resize)
        Layout();
    return QObject::eventFilter(watched, event);
}
