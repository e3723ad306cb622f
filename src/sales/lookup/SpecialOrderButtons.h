#pragma once

#include "sales/SpecialButtons.h"

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;
namespace db {
class Connection;
}

// "Pris neste vare": the special price buttons of one sales screen.
class TSpecialOrderButtons : public QFrame
{
    Q_OBJECT

public:
    TSpecialOrderButtons(QWidget* owner, db::Connection& connection);

    int StdButtonHorzSpace = 5;
    int StdButtonVertSpace = 5;
    int StdButtonHeight = 49;

    // Loads and lays out the buttons; raises when the table cannot be read.
    void Execute();
    TSpecialButtonItem* GetActiveItem() { return set_.GetActiveItem(); }
    void AllButtonsUp();
    // The pressed rule on the line being edited (the sales screen's new line).
    bool ApplyToLine(db::MemTable& lines);
    SpecialButtonSet& Buttons() { return set_; }
    QPushButton* ButtonAt(int index) const { return buttons_.value(index); }

    QLabel* fTitlePanel;
    QWidget* fButtonPanel;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();
    void syncButtons();

    db::Connection& connection_;
    SpecialButtonSet set_;
    QList<QPushButton*> buttons_;
};
