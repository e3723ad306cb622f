#pragma once

#include <QGroupBox>
#include <QList>

class QToolButton;
class SalesScreen;

// The panel "Rabatt" of the sales window: "30%", "50%", "70%" and "2 for 1" on the current line, shown
// with "General"/"EnableDiscountButtons".
class DiscountButtonPanel final : public QGroupBox
{
    Q_OBJECT

public:
    DiscountButtonPanel(SalesScreen& screen, QSize buttonSize, QWidget* parent);

    // Shown as the settings say; the buttons are enabled exactly while "Rabatt" is.
    void Refresh();

private:
    SalesScreen& screen_;
    QList<QToolButton*> buttons_;
};
