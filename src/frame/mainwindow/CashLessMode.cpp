/*
 * Decides the cash-less mode from the ini setting first and the database second.
 */
#include "frame/mainwindow/CashLessMode.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"

namespace CashLessMode {

bool WorkOut(const IniAccess& ini, db::Connection& connection)
{
    // The setting wins outright; no query is made.
    if (ini.ReadBool(QStringLiteral("General"), QStringLiteral("CashLess"), false))
        return true;
    const bool cashSwitchedOff =
        !connection.query(QStringLiteral("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = 1 AND BF_AKTIV <> 1"))
             .isEmpty();
    if (!cashSwitchedOff)
        return false;
    // One unsettled order paid with tender 1 keeps cash in use until it is settled, even though
    // the tender is switched off.
    return connection
        .query(QStringLiteral("SELECT OR_ID FROM ORDRE INNER JOIN BETALING ON OR_ID = BT_OR_ID "
                              "WHERE OR_OP_ID IS NULL AND BT_BF_ID = 1"))
        .isEmpty();
}

} // namespace CashLessMode
