/*
 * Builds four discount buttons that all end in the screen's btnDiscount1Click, with their
 * percentage and whether it is the two-for-one sale. The constructor leaves visibility and
 * enabling alone; Refresh takes both from the screen and has to be called again when they change
 * there.
 */
#include "sales/window/DiscountButtonPanel.h"

#include "sales/window/SalesScreen.h"

#include <QGridLayout>
#include <QToolButton>

DiscountButtonPanel::DiscountButtonPanel(SalesScreen& screen, QSize buttonSize, QWidget* parent)
    : QGroupBox(QStringLiteral("Rabatt"), parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("pnlDiscount"));
    auto* grid = new QGridLayout(this);
    // Each button carries its percentage in its tag; "2 for 1" sells two at half price.
    const struct
    {
        const char* name;
        const char* caption;
        int tag;
    } buttons[] = {{"btnDiscount1", "30%", 30},
                   {"btnDiscount2", "50%", 50},
                   {"btnDiscount3", "70%", 70},
                   {"btnTwoForOne", "2 for 1", 50}};
    for (const auto& [name, caption, tag] : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromLatin1(caption));
        button->setProperty("tag", tag);
        button->setMinimumSize(buttonSize);
        // Its tag is 50, the same as that of the 50% button, so the name has to tell them apart.
        const bool twoForOne = QByteArray(name) == "btnTwoForOne";
        // tag is copied into the lambda by name because the loop's variables are gone when the
        // click comes.
        connect(button, &QToolButton::clicked, this,
                [this, tag = tag, twoForOne] { screen_.btnDiscount1Click(tag, twoForOne); });
        // The count before appending gives the place, two to a row: the third button has count 2
        // and lands in row 1, column 0.
        grid->addWidget(button, int(buttons_.size()) / 2, int(buttons_.size()) % 2);
        buttons_.append(button);
    }
}

void DiscountButtonPanel::Refresh()
{
    setVisible(screen_.panels().discountButtons);
    const bool enabled = screen_.actions()[QStringLiteral("actiLineDiscount")].enabled;
    for (QToolButton* button : std::as_const(buttons_))
        button->setEnabled(enabled);
}

#include "moc_DiscountButtonPanel.cpp"
