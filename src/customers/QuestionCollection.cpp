/*
 * Builds the pages, panels and answer buttons of a run of surveys and remembers which answers were
 * chosen. The calls nest: AddTabsheet() before AddPanel(), and AddPanel() before AddItem(),
 * because each adds to the latest one made. A page's place in tabsheets_ doubles as its index in
 * pages_, so the stack has to be empty when the first page is added.
 */
#include "customers/QuestionCollection.h"

#include "frame/ui/TouchControls.h"

#include <optional>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

TQuestionCollection::TQuestionCollection(QStackedWidget& pages)
    : pages_(pages)
{}

void TQuestionCollection::AddTabsheet(const QString& caption)
{
    auto* scroll = new QScrollArea(&pages_);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* box = new QVBoxLayout(inner);
    box->addStretch();
    scroll->setWidget(inner);
    pages_.addWidget(scroll);
    pages_.setCurrentWidget(scroll);
    tabsheets_.append({scroll, box, caption});
    CurrenTQuestionPanel = nullptr;
}

void TQuestionCollection::AddPanel(const QString& category)
{
    QVBoxLayout* box = tabsheets_.last().ScrollBox;
    CurrenTQuestionPanel = new QGroupBox(category, box->parentWidget());
    new QVBoxLayout(CurrenTQuestionPanel);
    // The page's last layout entry is the stretch from AddTabsheet(), so inserting at count - 1
    // keeps the panels above it: the first goes to index 0, the second to 1.
    box->insertWidget(box->count() - 1, CurrenTQuestionPanel);
    panelButtons_ = 0;
}

QPushButton* TQuestionCollection::AddItem(qint64 usl_Id, const QString& text, const QVariant& colour)
{
    auto* button = new QPushButton(text, CurrenTQuestionPanel);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(TouchControls::ButtonHeight);
    if (!colour.isNull()) {
        // The low byte is red, so 0x000000FF gives red 255 and the style colour #ff0000.
        const quint32 bgr = colour.toUInt();
        const QColor shown(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
        button->setStyleSheet(QStringLiteral("background-color: %1").arg(shown.name()));
    }
    CurrenTQuestionPanel->layout()->addWidget(button);
    ++panelButtons_;
    // The minimum height grows with each button, so a long panel makes the page scroll instead of
    // squeezing its buttons.
    CurrenTQuestionPanel->setMinimumHeight(TouchControls::ButtonHeight * panelButtons_ + 75);
    items_.append({button, usl_Id, false});
    return button;
}

void TQuestionCollection::Select(QPushButton* button)
{
    for (TQuestionItem& item : items_)
        if (item.AButton == button)
            item.Selected = true;
}

QString TQuestionCollection::SetFirstTabAndPanel()
{
    if (tabsheets_.isEmpty())
        return {};
    pages_.setCurrentIndex(0);
    return tabsheets_.first().caption;
}

std::optional<QString> TQuestionCollection::SetNextTabAndPanel()
{
    const int next = pages_.currentIndex() + 1;
    if (next >= tabsheets_.size())
        return std::nullopt;
    pages_.setCurrentIndex(next);
    return tabsheets_.at(next).caption;
}

QList<qint64> TQuestionCollection::SelectedOptions() const
{
    QList<qint64> chosen;
    for (const TQuestionItem& item : items_)
        if (item.Selected)
            chosen.append(item.USL_ID);
    return chosen;
}
