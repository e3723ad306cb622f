/*
 * Shows the PLU items as touch buttons and passes a chosen product on to the sale. LoadInitialData
 * makes one button per panel item, Showbuttons places those the panel gives a position, and a
 * click ends in DoOnClick, which either opens a group or calls AfrmOrdre. Item ids double as
 * indexes into buttons_, so the buttons must stay in the order of the panel's items. The
 * connection and the button parent must be set before Execute.
 */
#include "sales/lookup/Plu.h"

#include "frame/config/Registry.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/Generic.h"
#include "sales/lookup/WrappedCaptionButton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>

namespace {

// The colour number holds red in its lowest byte, then green, then blue, the reverse of the
// #rrggbb that name() writes. For example, 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF, thus
// #0080ff.
QString colourSheet(int windowsColour)
{
    return QStringLiteral("background-color: %1")
        .arg(QColor(windowsColour & 0xFF, (windowsColour >> 8) & 0xFF, (windowsColour >> 16) & 0xFF).name());
}

} // namespace

TPlu::TPlu(QObject* owner, QWidget* buttonParent, Registry* registry)
    : QObject(owner)
    , ButtonParent(buttonParent)
{
    setObjectName(QStringLiteral("TPlu"));
    Registry own;
    Registry& values = registry ? *registry : own;
    if (values.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\TPlu"), false)) {
        bool ok = false;
        // A text that is not a whole number leaves the default from the header in force; the same
        // goes for the height below.
        if (const int size = values.ReadString(QStringLiteral("ButtonFontSize")).toInt(&ok); ok)
            ButtonFontSize = size;
        if (const int height = values.ReadString(QStringLiteral("ButtonHeight")).toInt(&ok); ok)
            StdButtonHeight = height;
        values.CloseKey();
    }
}

void TPlu::SetButtonParent(QWidget* parent)
{
    ButtonParent = parent;
    // Qt hides a widget when it moves to another parent, so the buttons have to be shown again
    // afterwards.
    for (QPushButton* button : buttons_)
        button->setParent(parent);
}

void TPlu::Execute()
{
    // Runs one step and logs its time, as in "12 ms tok det: TPlu.Showbuttons". A step that throws
    // is not logged and stops the ones after it.
    const auto timed = [this](void (TPlu::*step)(), const QString& name) {
        QElapsedTimer clock;
        clock.start();
        (this->*step)();
        if (AddToLogFile)
            AddToLogFile(QStringLiteral("%1 ms tok det: TPlu.%2").arg(clock.elapsed()).arg(name));
    };
    timed(&TPlu::LoadInitialData, QStringLiteral("LoadInitialData"));
    timed(&TPlu::Showbuttons, QStringLiteral("Showbuttons"));
    timed(&TPlu::DisplayDefaultPlu, QStringLiteral("DisplayDefaultPlu"));
}

void TPlu::LoadInitialData()
{
    // The old buttons go before the panel reloads, since their tags refer to the items being
    // replaced.
    qDeleteAll(buttons_);
    buttons_.clear();
    panel_.LoadInitialData(*ADOConnection, FloatFormat);
    for (const TPluItem& item : panel_.Items()) {
        auto* button = new WrappedCaptionButton(item.Caption, ButtonParent);
        button->setObjectName(QStringLiteral("btnPlu%1").arg(item.Id));
        button->hide();
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        // Colour 0 means no colour of its own, so such a button keeps the default look instead of
        // turning black.
        button->setStyleSheet(item.Colour != 0 ? colourSheet(item.Colour) : QString());
        TfrmGeneric::prepareButton(button);
        if (ButtonFontSize != 0) {
            QFont font = button->font();
            font.setPointSize(ButtonFontSize);
            button->setFont(font);
        }
        const int tag = item.Id;
        // The tag is captured by value because item is only a reference into the loop. Guard takes
        // the click so that errors are dealt with inside the slot.
        connect(button, &QPushButton::clicked, this,
                [this, tag] { TfraExceptionHandler::Guard([this, tag] { DoOnClick(tag); }); });
        buttons_.append(button);
    }
}

void TPlu::Showbuttons()
{
    for (const auto& [id, place] : panel_.ButtonPlaces(StdButtonHeight, StdButtonHorzSpace)) {
        buttons_.at(id)->setGeometry(place);
        buttons_.at(id)->show();
    }
}

void TPlu::DisplayDefaultPlu()
{
    // A negative default means that no item is pressed at the start.
    if (panel_.DefaultPluItem() >= 0)
        DoOnClick(panel_.DefaultPluItem());
}

void TPlu::showGroup(int pluId)
{
    // One redraw for the whole change.
    ButtonParent->setUpdatesEnabled(false);
    const QList<QPair<int, QRect>> places =
        panel_.MemberPlaces(pluId, StdButtonHeight, StdButtonHorzSpace, ButtonParent->contentsRect().width());
    // Only group members are touched, so the group buttons stay in view. Members without a place
    // in this group are hidden; the others are moved or shown only if something differs.
    for (const TPluItem& item : panel_.Items()) {
        if (item.PLU_TYPE != TPluType::tpluGroupMember)
            continue;
        QPushButton* button = buttons_.at(item.Id);
        const auto place =
            std::find_if(places.begin(), places.end(), [&](const auto& p) { return p.first == item.Id; });
        if (place == places.end()) {
            if (button->isVisible())
                button->hide();
            continue;
        }
        if (button->geometry() != place->second)
            button->setGeometry(place->second);
        if (!button->isVisible())
            button->show();
    }
    ButtonParent->setUpdatesEnabled(true);
    // Lets the pending repaint happen now, before the click handler returns.
    QCoreApplication::processEvents();
}

void TPlu::DoOnClick(int tag)
{
    const TPluItem& item = panel_.ItemByTag(tag);
    QPushButton* button = buttons_.value(tag);
    if (item.PLU_TYPE == TPluType::tpluGroup)
        showGroup(item.PLU_ID);
    else if (AfrmOrdre)
        AfrmOrdre(item.Va_ID, !item.BrukVarePrisen);
    if (button)
        button->setDown(false);
}

#include "moc_Plu.cpp"
