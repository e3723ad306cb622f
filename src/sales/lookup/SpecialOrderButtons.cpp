/*
 * Shows special price buttons under a title and keeps their pressed look equal to the state held
 * in the button set. The set decides which button is down; the widgets forward clicks to it and
 * are then redrawn from its answer. The constructor builds an empty frame, and Execute must run
 * before there are buttons to press.
 */
#include "sales/lookup/SpecialOrderButtons.h"

#include "frame/ui/Generic.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSpecialOrderButtons::TSpecialOrderButtons(QWidget* owner, db::Connection& connection)
    : QFrame(owner)
    , connection_(connection)
{
    setObjectName(QStringLiteral("SpecialOrderButtons"));
    setFrameShape(QFrame::NoFrame);
    fTitlePanel = new QLabel(QStringLiteral("Pris neste vare"), this);
    fTitlePanel->setObjectName(QStringLiteral("fTitlePanel"));
    fTitlePanel->setFixedHeight(25);
    fTitlePanel->setAlignment(Qt::AlignCenter);
    fButtonPanel = new QWidget(this);
    fButtonPanel->setObjectName(QStringLiteral("fButtonPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fTitlePanel);
    layout->addWidget(fButtonPanel, 1);
}

void TSpecialOrderButtons::Execute()
{
    // The old buttons go first, so Execute can be called again without doubling them.
    qDeleteAll(buttons_);
    buttons_.clear();
    set_ = SpecialButtonSet(SpecialButtonSet::Load(connection_));
    for (int i = 0; i < set_.Items().size(); ++i) {
        auto* button = new QPushButton(set_.Items().at(i).Caption, fButtonPanel);
        button->setObjectName(QStringLiteral("btnSpecial%1").arg(i));
        button->setCheckable(true);
        // Without focus, a press leaves the keyboard focus in the field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        TfrmGeneric::prepareButton(button);
        // A checkable button toggles itself on a click; syncButtons then overrides that with the
        // set's state.
        connect(button, &QPushButton::clicked, this, [this, i] {
            set_.Click(i);
            syncButtons();
        });
        buttons_.append(button);
        // A child added to an already visible parent stays hidden until it is shown.
        button->show();
    }
    layoutButtons();
}

void TSpecialOrderButtons::AllButtonsUp()
{
    set_.AllButtonsUp();
    syncButtons();
}

bool TSpecialOrderButtons::ApplyToLine(db::MemTable& lines)
{
    const bool applied = set_.ApplyToLine(lines);
    // Refreshed whether or not a rule was applied.
    syncButtons();
    return applied;
}

void TSpecialOrderButtons::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutButtons();
}

void TSpecialOrderButtons::layoutButtons()
{
    const QList<QRect> places = SpecialButtonSet::Layout(
        int(buttons_.size()), width(), height(), StdButtonHorzSpace, StdButtonVertSpace, StdButtonHeight);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_.at(i)->setGeometry(places.at(i));
}

void TSpecialOrderButtons::syncButtons()
{
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_.at(i)->setChecked(set_.IsDown(i));
}

#include "moc_SpecialOrderButtons.cpp"
