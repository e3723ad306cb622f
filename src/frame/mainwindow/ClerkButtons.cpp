/*
 * Works out how many clerk buttons fit, where each one stands and which employees get one.
 */
#include "frame/mainwindow/ClerkButtons.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"

int ClerkButtons::Fit(int innerHeight, int saleButtonHeight, int vertSpace)
{
    const int step = saleButtonHeight + vertSpace;
    if (step <= 0)
        return 0;
    // Each button is counted with the space below it, the last one too. An inner height of 400
    // with buttons of 60 and a space of 5 gives 390 / 65 = 6.
    return std::max(innerHeight - 2 * Margin, 0) / step;
}

int ClerkButtons::Top(int index, int buttonHeight, int vertSpace)
{
    return Margin + index * (buttonHeight + vertSpace);
}

QList<Clerk> ClerkButtons::ActiveEmployees(db::Connection& connection, int maxRows)
{
    QList<Clerk> clerks;
    if (maxRows <= 0)
        return clerks;
    // The limit applies after the sort, so the names last in the order are the ones dropped.
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT an_id, an_navn FROM ansatt JOIN innstillinger ON an_avdnr = in_avdnr "
                       "WHERE an_aktiv = ? ORDER BY an_navn") +
            connection.dialect().limit(maxRows),
        {1});
    for (int row = 0; row < rows.size(); ++row)
        clerks.append({rows.value(row, QStringLiteral("an_id")).toString().trimmed(),
                       rows.value(row, QStringLiteral("an_navn")).toString().trimmed()});
    return clerks;
}
