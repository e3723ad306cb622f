#include "devices/DisplayText.h"

#include "devices/CustomerDisplay.h"
#include "frame/db/Connection.h"

namespace {

void load(db::Connection& connection, const QString& type, QStringList* lines[4])
{
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT TE_1, TE_2, TE_3, TE_4 FROM TEKSTER WHERE TE_TYPE = ? ORDER BY TE_INDEKS"),
        {type});
    for (int row = 0; row < rows.size(); ++row) {
        // Column n goes to list n, so the same index in the four lists is one row of the table.
        for (int column = 0; column < 4; ++column)
            lines[column]->append(rows.value(row, column).toString());
    }
}

} // namespace

TDisplayText::TDisplayText(db::Connection& connection, TCustomerDisplay& display)
    : connection_(connection)
    , display_(display)
{
    QStringList* closed[4] = {&CloseTextLine1, &CloseTextLine2, &CloseTextLine3, &CloseTextLine4};
    QStringList* welcome[4] = {&WelcomeTextLine1, &WelcomeTextLine2, &WelcomeTextLine3, &WelcomeTextLine4};
    load(connection_, QStringLiteral("STENGT"), closed);
    load(connection_, QStringLiteral("VELKOMMEN"), welcome);
}

void TDisplayText::Display(const QString& Line1, const QString& Line2)
{
    display_.DisplayText(Line1.trimmed(), Line2.trimmed());
}

void TDisplayText::DisplayWelcomeText()
{
    QString line1 = WelcomeTextLine1.value(0);
    QString line2 = WelcomeTextLine2.value(0);
    // Blank covers both no row at all, where value(0) gives an empty string, and a row of spaces.
    // One filled line is enough to keep the stored text.
    if (line1.trimmed().isEmpty() && line2.trimmed().isEmpty()) {
        line1 = QStringLiteral("Velkommen til");
        line2 = connection_.query(QStringLiteral("SELECT IN_NAVN FROM INNSTILLINGER"))
                    .first(QStringLiteral("IN_NAVN"))
                    .toString();
    }
    Display(line1, line2);
}

void TDisplayText::DisplayCloseText()
{
    Display(CloseTextLine1.value(0), CloseTextLine2.value(0));
}
