/*
 * Shows the back office's messages and the click-and-collect button in one panel. UpdateMessages
 * drops the old items, reads the unexpired messages in order of urgency, adds each through
 * AddMessage and then lets UpdateVisibility show or hide the panel. SetMessageSource must come
 * first, or the list stays empty. A timer blinks the titles of priority 1 by switching their
 * colour. Each item owns its box, although the box is also a child of the scrolled widget.
 */
#include "frame/sidewindows/InstantMessageDisplay.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/sidewindows/NewOrderSound.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The ME_TYPE value that UpdateMessages selects.
constexpr int BackOfficeMessage = 3;
constexpr int ItemHeight = 140;
constexpr int TitlePointSize = 14;
constexpr int TextPointSize = 12;
constexpr int SectionHeight = 75;
constexpr int SectionBottomMargin = 50;
// A message without a priority sorts after every other.
constexpr int LastPriority = 99;

} // namespace

TClickAndCollectSection::TClickAndCollectSection(INewOrderSound& sound, QWidget* parent)
    : QWidget(parent)
    , sound_(sound)
{
    setObjectName(QStringLiteral("ClickAndCollectSection"));
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("btnClickAndCollect"));
    // A click leaves the keyboard focus where it was.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoDefault(false);
    button_->setMinimumHeight(SectionHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    // The handler is looked up at the click, so SetOnClick may come later or replace it. Without
    // one the click does nothing.
    connect(button_, &QPushButton::clicked, this, [this] {
        if (onClick_)
            onClick_();
    });
    hide();
}

void TClickAndCollectSection::SetInformationText(const QString& text)
{
    // The button's text is the only store of the information: InformationText reads it back and
    // the panel tests it for empty. This shows or hides the section alone, so the panel needs a
    // call of UpdateVisibility afterwards.
    button_->setText(text);
    setVisible(!text.isEmpty());
}

QString TClickAndCollectSection::InformationText() const
{
    return button_->text();
}

void TClickAndCollectSection::PlayNewClickAndCollectSound()
{
    sound_.Play();
}

// gBox must stay declared before flblMessage in the class, as members are initialised in that
// order and the label takes the box as its parent.
TMessageItem::TMessageItem(QWidget* parent, qint64 id, int priority)
    : ID(id)
    , gBox(new QGroupBox(parent))
    , flblMessage(new QLabel(gBox))
    , fPriority(priority)
{
    gBox->setObjectName(QStringLiteral("gBoxMessage%1").arg(id));
    gBox->setFixedHeight(ItemHeight);
    QFont titleFont = gBox->font();
    titleFont.setPointSize(TitlePointSize);
    gBox->setFont(titleFont);
    QFont textFont = flblMessage->font();
    textFont.setPointSize(TextPointSize);
    flblMessage->setFont(textFont);
    flblMessage->setWordWrap(true);
    flblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tags in a message are shown as written instead of being read as formatting.
    flblMessage->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(gBox);
    layout->addWidget(flblMessage);
}

TMessageItem::~TMessageItem()
{
    // Takes the label and the layout with it and removes the box from its parent. The item must go
    // before that parent, which would otherwise delete the box first.
    delete gBox;
}

QString TMessageItem::Title() const
{
    return gBox->title();
}

void TMessageItem::SetTitle(const QString& title)
{
    gBox->setTitle(title);
}

void TMessageItem::SetTitleColor(const QColor& color)
{
    fTitleColor = color;
    applyColors();
}

void TMessageItem::SetMessage(const QString& message)
{
    fMessage = message;
    flblMessage->setText(message);
}

void TMessageItem::SetMessageColor(const QColor& color)
{
    fMessageColor = color;
    applyColors();
}

// Writes both style sheets from the stored colours, with red as "#ff0000". The constructor does
// not call it, so an item whose colours are never set keeps the application's own, although
// TitleColor says black.
void TMessageItem::applyColors()
{
    gBox->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(fTitleColor.name()));
    flblMessage->setStyleSheet(QStringLiteral("color: %1;").arg(fMessageColor.name()));
}

TfraInstantMessageDisplay::TfraInstantMessageDisplay(INewOrderSound& sound, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraInstantMessageDisplay"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    clickAndCollect_ = new TClickAndCollectSection(sound, this);
    fPanel = new QGroupBox(QStringLiteral("Meldinger"), this);
    fPanel->setObjectName(QStringLiteral("fPanel"));
    fScrollBox = new QScrollArea(fPanel);
    fScrollBox->setFrameShape(QFrame::NoFrame);
    fScrollBox->setWidgetResizable(true);
    fItemsParent = new QWidget(fScrollBox);
    fItemsLayout = new QVBoxLayout(fItemsParent);
    // The stretch stays last and pushes the messages to the top. AddMessage counts on it when it
    // inserts at count() - 1.
    fItemsLayout->addStretch(1);
    fScrollBox->setWidget(fItemsParent);
    auto* panelLayout = new QVBoxLayout(fPanel);
    panelLayout->addWidget(fScrollBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(clickAndCollect_);
    layout->addSpacing(SectionBottomMargin);
    layout->addWidget(fPanel, 1);
    // Runs from the start, even while the panel is hidden. Without a priority 1 message a tick
    // changes nothing.
    timBlinker = new QTimer(this);
    timBlinker->setInterval(BlinkMilliseconds);
    connect(timBlinker, &QTimer::timeout, this, &TfraInstantMessageDisplay::timBlinkerTimer);
    timBlinker->start();
    hide();
}

// fMessages is destroyed before the QFrame base deletes the child widgets, so the items delete
// their boxes while these still exist. The other order would delete them twice.
TfraInstantMessageDisplay::~TfraInstantMessageDisplay() = default;

void TfraInstantMessageDisplay::SetUseBevel(bool useBevel)
{
    setFrameShape(useBevel ? QFrame::StyledPanel : QFrame::NoFrame);
}

// Both pointers are kept without ownership and must stay valid for as long as UpdateMessages may
// use them. The list itself changes only at the next UpdateMessages.
void TfraInstantMessageDisplay::SetMessageSource(db::Connection* connection, const Clock* clock)
{
    connection_ = connection;
    clock_ = clock;
}

// Appends below the messages already there, so the caller supplies the order. Caption and
// visibility are left to UpdateMessages.
void TfraInstantMessageDisplay::AddMessage(qint64 AId, const QString& ATitle, const QString& AMessage,
                                           int APriority, const QDateTime& AExpiryTime, int ADisplayOptions)
{
    auto item = std::make_unique<TMessageItem>(fItemsParent, AId, APriority);
    item->SetTitle(ATitle);
    item->SetMessage(AMessage);
    item->ExpiryTime = AExpiryTime;
    item->DisplayOptions = ADisplayOptions;
    // Priority 1 gets a red title and red text, priority 2 a red title only, and priority 3
    // neither.
    if (APriority <= 2)
        item->SetTitleColor(Qt::red);
    if (APriority == 1)
        item->SetMessageColor(Qt::red);
    fItemsLayout->insertWidget(fItemsLayout->count() - 1, item->Box());
    fMessages.push_back(std::move(item));
}

void TfraInstantMessageDisplay::UpdateMessages()
{
    // Painting is held back while the list is rebuilt, so the emptied or half-filled list does not
    // flicker.
    fScrollBox->setUpdatesEnabled(false);
    // Deletes the old boxes, which leaves only the stretch in the layout.
    fMessages.clear();
    if (connection_ && clock_) {
        // Lower numbers come first, and within one priority the highest id. A missing priority
        // counts as 99, so priorities 2, null and 1 are read as 1, 2, null. A message that expires
        // at this very moment is already left out.
        const db::Rows rows = connection_->query(
            QStringLiteral(
                "SELECT ME_ID, ME_TITTEL, ME_TEKST, ME_PRIORITET, ME_UTLOPSTIDSPUNKT, ME_VISNINGSVALG "
                "FROM MELDING WHERE ME_TYPE = ? AND ME_UTLOPSTIDSPUNKT > ? "
                "ORDER BY COALESCE(ME_PRIORITET, %1), ME_ID DESC")
                .arg(LastPriority),
            {BackOfficeMessage, clock_->now()});
        for (int row = 0; row < rows.size(); ++row)
            AddMessage(rows.value(row, QStringLiteral("ME_ID")).toLongLong(),
                       rows.value(row, QStringLiteral("ME_TITTEL")).toString(),
                       rows.value(row, QStringLiteral("ME_TEKST")).toString(),
                       rows.value(row, QStringLiteral("ME_PRIORITET")).toInt(),
                       rows.dateTime(row, QStringLiteral("ME_UTLOPSTIDSPUNKT")),
                       rows.value(row, QStringLiteral("ME_VISNINGSVALG")).toInt());
    }
    fPanel->setTitle(fMessages.empty() ? QStringLiteral("Ingen meldinger")
                                       : QStringLiteral("Meldinger (%1)").arg(fMessages.size()));
    // Needs the new list in place, as it decides by whether fMessages is empty.
    UpdateVisibility();
    fScrollBox->setUpdatesEnabled(true);
    fScrollBox->update();
}

void TfraInstantMessageDisplay::UpdateVisibility()
{
    const bool somethingToTell = !fMessages.empty() || !clickAndCollect_->InformationText().isEmpty();
    setVisible(somethingToTell);
    // Brings the panel in front of sibling widgets that overlap it.
    if (somethingToTell)
        raise();
    update();
}

void TfraInstantMessageDisplay::timBlinkerTimer()
{
    bool switched = false;
    for (const auto& item : fMessages) {
        if (item->Priority() != 1)
            continue;
        // Red turns white and any other colour turns red, so a full blink takes two ticks, 1000
        // ms. AddMessage starts these titles red.
        item->SetTitleColor(item->TitleColor() == QColor(Qt::red) ? QColor(Qt::white) : QColor(Qt::red));
        switched = true;
    }
    if (switched)
        fScrollBox->update();
}

QString TfraInstantMessageDisplay::PanelCaption() const
{
    return fPanel->title();
}

#include "moc_InstantMessageDisplay.cpp"
