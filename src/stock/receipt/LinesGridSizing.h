#pragma once

#include <QObject>

class QWidget;

// Keeps a stock document's lines grid at half the height of its panel, while the part of the panel below
// the grid keeps at least 334 pixels for the search field, the help texts and the keypad.
class LinesGridSizing final : public QObject
{
public:
    LinesGridSizing(QWidget* panel, QWidget* grid);

    static int GridHeightFor(int panelHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    QWidget* grid_;
};
