#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"

#include <QDateTime>
#include <QString>

// The customer order the editor has loaded, as its head shows it.
struct CustomerOrderHead
{
    int Or_Id = 0;
    QDateTime Or_Dato;
    QString Ku_Navn;
    TNullable<QDateTime> Or_Fakturadato;
    int Or_Ku_Id = 0;
    Money Or_OrdresumInklMva;
    Money Or_BetaltBelop; // payments of status 5 left out
    int Or_Status = 0;

    Money Or_Saldo() const { return Or_OrdresumInklMva - Or_BetaltBelop; }
    bool OrderCanBeModified() const { return Or_Status < 4; }
};
