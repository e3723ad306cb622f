/*
 * Builds the product selection areas of the sales window and passes a chosen product on to
 * SalesScreen. The constructor makes empty panels; create() then fills them, with the PLU panel in
 * restaurant mode or the product group buttons otherwise, and adds the special buttons if some are
 * active. A choice runs through sellGroupItem() or findPluItem() and ends in afterSale(). The PLU
 * panel is on loan and may move between windows, so it is borrowed when this window shows and
 * given back in the destructor.
 */
#include "sales/window/SalesLookupPanels.h"

#include "frame/ui/ExceptionHandler.h"
#include "sales/GroupSale.h"
#include "sales/lookup/Plu.h"
#include "sales/lookup/SpecialOrderButtons.h"
#include "sales/lookup/Varegruppesalg.h"
#include "sales/window/SalesScreen.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both to space the buttons and to work out the height of the special button panel, so the
// two stay in step.
constexpr int ButtonGap = 5;

bool specialButtonsActive(db::Connection& connection)
{
    // COUNT(*) without grouping returns one row even when nothing matches, so there is a value to
    // read.
    return connection
               .query(QStringLiteral(
                   "SELECT COUNT(*) AS AntallAktiveKnapper FROM SPESIALKNAPP WHERE SPK_AKTIV = 1"))
               .first(QStringLiteral("AntallAktiveKnapper"))
               .toInt() > 0;
}

} // namespace

SalesLookupPanels::SalesLookupPanels(SalesScreen& screen, QWidget& window, QLineEdit& productField,
                                     int buttonHeight)
    : QObject(&window)
    , screen_(screen)
    , window_(window)
    , productField_(productField)
    , buttonHeight_(buttonHeight)
{
    pnlClient_ = new QWidget(&window);
    pnlClient_->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient_);
    client->setContentsMargins(0, 0, 0, 0);
    pnlGroups_ = new QWidget(pnlClient_);
    pnlGroups_->setObjectName(QStringLiteral("pnlGroups"));
    client->addWidget(pnlGroups_);
    // Watched for resizes, which eventFilter() answers by laying the buttons out again.
    pnlGroups_->installEventFilter(this);

    pnlGroupsExpanded_ = new QWidget(&window);
    pnlGroupsExpanded_->setObjectName(QStringLiteral("pnlGroupsExpanded"));
    // A child widget does not paint its own background by default; without this the sales window
    // would show through the expanded panel.
    pnlGroupsExpanded_->setAutoFillBackground(true);
    auto* expanded = new QVBoxLayout(pnlGroupsExpanded_);
    auto* close = new QPushButton(QStringLiteral("Lukk"), pnlGroupsExpanded_);
    close->setObjectName(QStringLiteral("bBtnCloseGroupsExpanded"));
    close->setMinimumHeight(buttonHeight);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &SalesLookupPanels::bBtnCloseGroupsExpandedClick);
    expanded->addWidget(close, 0, Qt::AlignRight);
    pnlGroupsExpanded_->hide();

    imgBarcode_ = new QToolButton(&window);
    imgBarcode_->setObjectName(QStringLiteral("imgBarcode"));
    imgBarcode_->setText(QStringLiteral("|||||"));
    // Clicking must not take the keyboard focus away from the field the clerk is typing in.
    imgBarcode_->setFocusPolicy(Qt::NoFocus);
    imgBarcode_->setMinimumHeight(buttonHeight - 16);
    connect(imgBarcode_, &QToolButton::clicked, this, &SalesLookupPanels::imgBarcodeClick);

    pnlSpecialButtons_ = new QWidget(&window);
    pnlSpecialButtons_->setObjectName(QStringLiteral("pnlSpecialButtons"));
    // The layout installs itself on the panel given as its parent, so the pointer need not be
    // kept.
    new QVBoxLayout(pnlSpecialButtons_);
    pnlSpecialButtons_->layout()->setContentsMargins(0, 0, 0, 0);
    pnlSpecialButtons_->hide();
}

SalesLookupPanels::~SalesLookupPanels()
{
    // Both hooks lead into this object, so they are cleared before it goes; the screen must
    // therefore still exist here. The panel is given back in the destructor's body, while ownPlu_,
    // which may be that panel's home, is still alive.
    screen_.specialButtons = nullptr;
    screen_.DisplayDefaultPlu = nullptr;
    if (pluHome_)
        pluHome_->GiveBack(this);
}

void SalesLookupPanels::create()
{
    if (created_)
        return;
    // Set before the work starts, so a further call returns at once even if an exception cut the
    // first one short.
    created_ = true;
    if (screen_.RestaurantMode()) {
        // The PLU panel takes the group area; the barcode picture has nothing to enlarge.
        imgBarcode_->hide();
        pluHome_ = screen_.pluPanel();
        // Without a panel supplied by the screen, this object makes and owns one, and the
        // borrowing works the same way.
        if (!pluHome_) {
            ownPlu_ = std::make_unique<ProgramPluPanel>(nullptr, nullptr);
            pluHome_ = ownPlu_.get();
        }
        // The loan is tested at each call because plu_ is set only by borrowPlu() and another
        // window may hold the panel by then.
        screen_.DisplayDefaultPlu = [this] {
            if (pluHome_ && pluHome_->IsLentTo(this))
                plu_->DisplayDefaultPlu();
        };
        // A window made hidden takes the panel when it shows.
        window_.installEventFilter(this);
        if (window_.isVisible())
            borrowPlu();
    } else {
        groups_ = new TfrmVaregruppesalg(this, pnlGroups_, buttonHeight_, ButtonGap, ButtonGap);
        // The connection must be set before LoadData(), and the data loaded before the buttons are
        // shown. The value -1 asks for the level that has no return button.
        groups_->SetAdoConnection(&screen_.connection());
        groups_->SellGroupItem = [this](const GroupItem& item) { sellGroupItem(item); };
        groups_->LoadData();
        groups_->ShowButtons(-1);
    }
    createSpecialButtons();
}

void SalesLookupPanels::borrowPlu()
{
    // Read before Lend(), so that it tells whether the panel existed before this loan.
    const bool loadedBefore = pluHome_->Plu() != nullptr;
    plu_ = &pluHome_->Lend(this, *pnlGroups_, screen_.connection(),
                           [this](const QString& Va_Id, bool AskPrice) { findPluItem(Va_Id, AskPrice); });
    // The sale opened before the panel came: it starts on the default group as a new sale does.
    if (loadedBefore)
        screen_.ShowDefaultPlu();
}

// Borrows the PLU panel when the window shows without it, inside Guard() because exceptions must
// not escape a Qt event handler. A resize redraws the level on display: the last chosen group if
// the return button is showing, otherwise -1. isVisibleTo() gives the right answer even while the
// window itself is hidden. The events are only observed and continue to their widgets.
bool SalesLookupPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Show && pluHome_ && !pluHome_->IsLentTo(this))
        TfraExceptionHandler::Guard([this] { borrowPlu(); });
    // The buttons fill the panel: a new size lays the level shown out again.
    if (watched == pnlGroups_ && event->type() == QEvent::Resize && groups_)
        groups_->ShowButtons(groups_->ReturnButton->isVisibleTo(pnlGroups_) ? groups_->RecentItemSelected
                                                                            : -1);
    return QObject::eventFilter(watched, event);
}

void SalesLookupPanels::createSpecialButtons()
{
    // With no active button the panel stays hidden and the screen's specialButtons is not set
    // here.
    if (!specialButtonsActive(screen_.connection()))
        return;
    specialButtons_ = new TSpecialOrderButtons(pnlSpecialButtons_, screen_.connection());
    specialButtons_->StdButtonHorzSpace = ButtonGap;
    specialButtons_->StdButtonVertSpace = ButtonGap;
    specialButtons_->StdButtonHeight = buttonHeight_;
    pnlSpecialButtons_->layout()->addWidget(specialButtons_);
    // Room for two rows of buttons with their gaps, plus 25: a button height of 60 gives 25 + 2 *
    // 65 = 155.
    pnlSpecialButtons_->setMinimumHeight(25 + 2 * (buttonHeight_ + ButtonGap));
    pnlSpecialButtons_->show();
    specialButtons_->Execute();
    // The screen gets a pointer to an object it does not own, which is why the destructor resets
    // it. The discount rule is asked at each call, so it follows the rules in force at that time.
    screen_.specialButtons = &specialButtons_->Buttons();
    screen_.specialButtons->DiscountAllowed = [&rules = screen_.discounts()](Percent discount) {
        return rules.ButtonDiscountAllowed(discount);
    };
}

void SalesLookupPanels::sellGroupItem(const GroupItem& item)
{
    // The typed text is saved before the field is cleared, because the sale needs it. If the sale
    // throws, the field is already empty and afterSale() is not reached.
    const QString typed = productField_.text();
    productField_.clear();
    screen_.SellGroupItem(item, typed);
    afterSale();
}

void SalesLookupPanels::findPluItem(const QString& Va_Id, bool AskPrice)
{
    // The number stands in the field during the lookup and is cleared only when that returns;
    // after an exception it remains there.
    productField_.setText(Va_Id);
    screen_.FindPluItem(Va_Id, AskPrice);
    productField_.clear();
    afterSale();
}

// A sale can change which special buttons are down, so their look is refreshed. The focus then
// returns to the product field, ready for the next entry.
void SalesLookupPanels::afterSale()
{
    showSpecialButtonState();
    productField_.setFocus();
}

void SalesLookupPanels::showSpecialButtonState()
{
    // Buttons and items share the same index, so item i decides the checked state of button i.
    if (specialButtons_)
        for (int i = 0; i < specialButtons_->Buttons().Items().size(); ++i)
            specialButtons_->ButtonAt(i)->setChecked(specialButtons_->Buttons().IsDown(i));
}

void SalesLookupPanels::imgBarcodeClick()
{
    if (!groups_)
        return;
    // The one group panel is moved, not copied. setParent() hides a widget, so show() is needed
    // after it is put in the new layout.
    pnlGroups_->setParent(pnlGroupsExpanded_);
    pnlGroupsExpanded_->layout()->addWidget(pnlGroups_);
    pnlGroups_->show();
    // Sized at each click, so the panel covers the window as large as it is now; raise() puts it
    // above its siblings.
    pnlGroupsExpanded_->setGeometry(0, 0, window_.width(), window_.height());
    pnlGroupsExpanded_->raise();
    pnlGroupsExpanded_->show();
    groups_->GroupButtonClick(-1);
}

void SalesLookupPanels::bBtnCloseGroupsExpandedClick()
{
    pnlGroupsExpanded_->hide();
    // Undoes the move made by imgBarcodeClick(), again with show() after setParent(), and goes
    // back to level -1.
    pnlGroups_->setParent(pnlClient_);
    pnlClient_->layout()->addWidget(pnlGroups_);
    pnlGroups_->show();
    if (groups_)
        groups_->GroupButtonClick(-1);
}

#include "moc_SalesLookupPanels.cpp"
