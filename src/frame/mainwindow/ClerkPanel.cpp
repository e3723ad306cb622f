/*
 * Builds a column of buttons and turns a click into a call of the sale callback. The employee ids
 * and the buttons are filled in the same loop, so one tag indexes both lists.
 */
#include "frame/mainwindow/ClerkPanel.h"

#include <QPushButton>

ClerkPanel::ClerkPanel(OpenSale openSale, QWidget* parent)
    : QWidget(parent)
    , openSale_(std::move(openSale))
{
    setObjectName(QStringLiteral("pnlClerkButtons"));
    hide();
}

void ClerkPanel::Build(const QList<Clerk>& clerks, int buttonHeight, int vertSpace)
{
    // Built anew each time: the old buttons go first, and tags start again from 0.
    qDeleteAll(buttons_);
    buttons_.clear();
    AnsattLoginList_.clear();
    // Measured now and not followed later, so the panel needs its final width before this call.
    const int width = std::max(contentsRect().width() - 2 * ClerkButtons::Margin, 0);
    for (const Clerk& clerk : clerks) {
        const int tag = int(AnsattLoginList_.size());
        AnsattLoginList_.append(clerk.anId);
        auto* button = new QPushButton(clerk.anNavn, this);
        button->setObjectName(QStringLiteral("btnClerk%1").arg(tag));
        button->setProperty("tag", tag);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(ClerkButtons::Margin, ClerkButtons::Top(tag, buttonHeight, vertSpace), width,
                            buttonHeight);
        // New buttons take over the state last set, even if it was set before they existed.
        button->setEnabled(buttonsEnabled_);
        button->show();
        connect(button, &QPushButton::clicked, this, [this, tag] { clicked(tag); });
        buttons_.append(button);
    }
    setVisible(!clerks.isEmpty());
}

void ClerkPanel::SetButtonsEnabled(bool enabled)
{
    buttonsEnabled_ = enabled;
    for (QPushButton* button : std::as_const(buttons_))
        button->setEnabled(enabled);
}

void ClerkPanel::clicked(int tag)
{
    // The panel is disabled rather than the buttons, so a SetButtonsEnabled call during the sale
    // is kept. The local struct restores the panel's earlier state also when the callback throws.
    const bool wasEnabled = isEnabled();
    setEnabled(false);
    struct Restore
    {
        ClerkPanel& panel;
        bool enabled;
        ~Restore() { panel.setEnabled(enabled); }
    } restore{*this, wasEnabled};
    openSale_(AnsattLoginList_.value(tag), buttons_.value(tag)->text());
}

#include "moc_ClerkPanel.cpp"
