#pragma once

#include "frame/db/Connection.h"

#include <QString>

// Makes the tender active and offered on the payment screen, adding it under this name where the shop lacks
// it.
inline void activateTender(db::Connection& connection, qint64 id, const QString& name)
{
    if (connection.query("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = ?", {id}).isEmpty())
        connection.exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) VALUES (?, ?, 'NOK')",
                        {id, name});
    connection.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID = ?", {id});
}
