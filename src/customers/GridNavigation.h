#pragma once

#include <QObject>

class QPushButton;
class QTableWidget;
class QWidget;

// "Opp", "Side opp", "Side ned" and "Ned" over a grid of the customer windows: a row or a page at a time,
// each button enabled only where the focused row can move that way.
class GridNavigation : public QObject
{
    Q_OBJECT

public:
    GridNavigation(QTableWidget* grid, QWidget* parent);

    // Applies the enabling rule to the focused row; the grid's own row changes do it by themselves.
    void update();

    QPushButton* btnUp;
    QPushButton* btnPageUp;
    QPushButton* btnPageDown;
    QPushButton* btnDown;

private:
    void move(int rows);
    // The rows one page of the grid shows, at least one.
    int pageRows() const;

    QTableWidget* grid_;
};
