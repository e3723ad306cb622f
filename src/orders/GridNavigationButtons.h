#pragma once

#include <functional>
#include <QObject>

class QHBoxLayout;
class QPushButton;
class QTableWidget;

// "Opp", "Side opp", "Side ned" and "Ned" under a grid: they move its current row by one row or one page,
// each enabled unless the grid is at its start (up) or its end (down).
class GridNavigationButtons final : public QObject
{
public:
    // grid: the grid they move now, which may change with the page shown; names start with prefix.
    GridNavigationButtons(std::function<QTableWidget*()> grid, const QString& prefix, QWidget* parent);

    QHBoxLayout* layout() const { return layout_; }
    // After the grid's rows or current row changed.
    void Update();

    // The rows that show at once, at least one.
    static int Page(const QTableWidget& grid);

    QPushButton* btnOpp;
    QPushButton* btnSideOpp;
    QPushButton* btnSideNed;
    QPushButton* btnNed;

private:
    void move(int rows);

    std::function<QTableWidget*()> grid_;
    QHBoxLayout* layout_;
};
