#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// An employee with a button of its own on the start screen.
struct Clerk
{
    QString anId;   // trimmed
    QString anNavn; // trimmed: the caption
};

// The clerk buttons ("General"/"DisplayClerkButtons"): one button per active employee of the shop, as many
// as the panel has room for, each opening a sale for its employee.
class ClerkButtons
{
public:
    static constexpr int Margin = 5;

    // Whole buttons of the sale button's height, with the space between them, in the panel's inner height
    // less its margins.
    static int Fit(int innerHeight, int saleButtonHeight, int vertSpace);
    // The top of the button at index.
    static int Top(int index, int buttonHeight, int vertSpace);

    // The active employees of the shop's department, by name, at most maxRows of them.
    static QList<Clerk> ActiveEmployees(db::Connection& connection, int maxRows);
};
