/*
 * Turns the product groups into touch buttons and walks the user through their levels. LoadData
 * builds one hidden button per item, ShowButtons lays out and shows the children of one item, and
 * a click either goes down a level or hands a childless group to SellGroupItem. RecentItemSelected
 * remembers the item whose children were opened, so that the return button can go up again. An
 * item's Id serves as index into both items_ and buttons_, so the two lists must stay in step.
 * SetAdoConnection must come before LoadData, which dereferences the connection.
 */
#include "sales/lookup/Varegruppesalg.h"

#include "frame/config/Registry.h"
#include "frame/Exception.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/Generic.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {

QPushButton* groupButton(QWidget* parent)
{
    // The panel owns the button through Qt parenthood. The explicit hide keeps it hidden when the
    // panel itself is shown later, and without a focus policy a tap leaves the keyboard focus
    // where it was.
    auto* button = new QPushButton(parent);
    button->hide();
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(false);
    TfrmGeneric::prepareButton(button);
    return button;
}

} // namespace

TfrmVaregruppesalg::TfrmVaregruppesalg(QObject* AOwner, QWidget* AButtonParent, int stdButtonHeight,
                                       int stdButtonHorzSpace, int stdButtonVertSpace, Registry* registry)
    : QObject(AOwner)
    , ButtonHeight(stdButtonHeight)
    , buttonParent_(AButtonParent)
    , horzSpace_(stdButtonHorzSpace)
    , vertSpace_(stdButtonVertSpace)
{
    setObjectName(QStringLiteral("TfrmVaregruppesalg"));
    // Stands in when the caller passes no registry; it lives only as long as the constructor.
    Registry own;
    Registry& values = registry ? *registry : own;
    if (values.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\TfrmVaregruppesalg"),
                       false)) {
        // Overwrites a setting only when the value exists and reads as a whole number; otherwise
        // the default or the height passed in stays.
        const auto integer = [&](const QString& name, int& target) {
            if (values.ValueExists(name)) {
                bool ok = false;
                const int value = values.ReadString(name).toInt(&ok);
                if (ok)
                    target = value;
            }
        };
        integer(QStringLiteral("ButtonFontSize"), ButtonFontSize);
        integer(QStringLiteral("ButtonHeight"), ButtonHeight);
        if (values.ValueExists(QStringLiteral("ButtonFontName")))
            ButtonFontName = values.ReadString(QStringLiteral("ButtonFontName"));
        if (values.ValueExists(QStringLiteral("ButtonOrderFieldNames")))
            ButtonOrderFieldNames = values.ReadString(QStringLiteral("ButtonOrderFieldNames"));
        values.CloseKey();
    }
    ReturnButton = groupButton(buttonParent_);
    ReturnButton->setObjectName(QStringLiteral("btnTilbake"));
    ReturnButton->setText(QStringLiteral("Tilbake"));
    // The guard wraps the handler so that an exception ends there and does not leave a Qt slot.
    connect(ReturnButton, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { ReturnButtonClick(); }); });
}

void TfrmVaregruppesalg::LoadData()
{
    // The old buttons go first, since a second load would otherwise leave them on the panel beside
    // the new ones.
    qDeleteAll(buttons_);
    buttons_.clear();
    items_ = GroupCatalogue::LoadData(*FAdoConnection, ButtonOrderFieldNames, FloatFormat);
    for (const GroupItem& item : items_) {
        QPushButton* button = groupButton(buttonParent_);
        button->setObjectName(QStringLiteral("btnGroup%1").arg(item.Id));
        button->setText(item.Caption);
        button->setProperty("Tag", item.Id);
        if (ButtonFontSize != 0) {
            QFont font = button->font();
            font.setPointSize(ButtonFontSize);
            button->setFont(font);
        }
        QPixmap picture;
        if (!item.Picture.isEmpty() && picture.loadFromData(item.Picture))
            button->setIcon(picture);
        // Zero means no colour of its own. As an example, 0xFF8000 gives red 0, green 128 and blue
        // 255, written as #0080ff. Only an uncoloured group with children gets the blue text.
        if (item.Colour != 0) {
            // A Windows colour value: blue in the high byte.
            const QColor colour(item.Colour & 0xFF, (item.Colour >> 8) & 0xFF, (item.Colour >> 16) & 0xFF);
            button->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
        } else if (item.HasChildren) {
            button->setStyleSheet(QStringLiteral("color: #0080FF"));
        }
        // The lambda captures the number, not the item, as items_ is replaced on the next load.
        const int tag = item.Id;
        connect(button, &QPushButton::clicked, this,
                [this, tag] { TfraExceptionHandler::Guard([this, tag] { GroupButtonClick(tag); }); });
        buttons_.append(button);
    }
}

void TfrmVaregruppesalg::ToggleButtonsVisibility(bool visible)
{
    // The return button is hidden whatever the argument, because only ShowButtons knows whether
    // there is a level above.
    ReturnButton->hide();
    for (QPushButton* button : buttons_)
        button->setVisible(visible);
}

void TfrmVaregruppesalg::ShowButtons(int item)
{
    QList<int> shown;
    for (const GroupItem& group : items_)
        if (group.Parent == item)
            shown.append(group.Id);
    // Below the top level the return button needs a place too: an item with four children asks for
    // five places, the groups take 0 to 3 and the return button takes 4.
    const int count = int(shown.size()) + (item >= 0 ? 1 : 0);
    const GroupLayout layout =
        GroupLayout::Compute(count, buttonParent_->contentsRect().width(),
                             buttonParent_->contentsRect().height(), ButtonHeight, horzSpace_, vertSpace_);
    const bool fontInstalled =
        !ButtonFontName.isEmpty() && QFontDatabase::families().contains(ButtonFontName);
    int place = 0;
    for (int i = 0; i < buttons_.size(); ++i) {
        QPushButton* button = buttons_.at(i);
        // The button's index is compared with item Ids, which works only while Id and position are
        // the same. Places are handed out in list order, without gaps for hidden buttons.
        if (!shown.contains(i)) {
            button->hide();
            continue;
        }
        button->setGeometry(layout.places.at(place++));
        if (fontInstalled) {
            QFont font = button->font();
            font.setFamily(ButtonFontName);
            button->setFont(font);
        }
        button->show();
    }
    if (item >= 0) {
        ReturnButton->setGeometry(layout.places.at(place));
        if (ButtonFontSize != 0) {
            QFont font = ReturnButton->font();
            font.setPointSize(ButtonFontSize);
            ReturnButton->setFont(font);
        }
        ReturnButton->show();
    } else {
        ReturnButton->hide();
    }
}

void TfrmVaregruppesalg::GroupButtonClick(int tag)
{
    // A negative tag is the top level, which has no item to look up, so it must be handled before
    // items_ is indexed.
    if (tag < 0) {
        ToggleButtonsVisibility(false);
        ShowButtons(-1);
        return;
    }
    if (tag >= items_.size())
        throw Exception(QStringLiteral("Fant ikke Item"));
    const GroupItem& item = items_.at(tag);
    if (item.HasChildren) {
        RecentItemSelected = item.Id;
        ToggleButtonsVisibility(false);
        ShowButtons(item.Id);
    } else if (SellGroupItem) {
        SellGroupItem(item);
    }
}

// Goes up one level by acting as a click on the parent. From a group at the top level the parent
// is -1, which brings back the top level and makes a further click do nothing.
void TfrmVaregruppesalg::ReturnButtonClick()
{
    if (RecentItemSelected < 0)
        return;
    const int parent = items_.at(RecentItemSelected).Parent;
    RecentItemSelected = parent;
    GroupButtonClick(parent);
}

#include "moc_Varegruppesalg.cpp"
