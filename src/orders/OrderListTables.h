#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One order of the order list as the back office gave it, with what the list derives from it.
struct ListedOrder
{
    int Or_Id = 0;
    QDateTime Or_Dato;
    int Or_Ku_Id = 0;
    int Or_StatusId = 0;
    QString Or_DeresRef;
    QString Ku_Navn;
    QString Ku_Adresse1;
    QString Ku_Po_Id;
    QString Po_Navn;
    QString Ku_Mobil;
    QString Ku_Epost;
    QString Melding;
    QString Or_Interninfo;
    QString Or_Data;
    TNullable<QDateTime> Or_LevDato;
    TNullable<QDateTime> Or_Fakturadato;
    int Or_OrdretypeEx = 0;
    int Or_Fra_Ik_Ku_Id = 0;
    TNullable<int> Or_Til_Ik_Ku_Id;
    TNullable<int> Or_Utlevering_Ik_Ku_Id;
    bool Or_Effektuert = false;
    bool Or_Fakturert = false;
    bool Or_Tilbud = false;
    bool Or_Kansellert = false;
    int Type = 0;
    Money OrdreSum;
    Money Or_BetaltBelop;
    bool NoeErLevert = false;
    bool ErPlukket = false;
    QString SMSSendt;
    QString MailSendt;
    TNullable<int> AntKolli;
    // The parcels the list knows of; shown as "Ant. kolli:" and printed on the packing list.
    int Or_AntKolli = 0;

    Money Saldo() const { return OrdreSum - Or_BetaltBelop; }
};

struct ListedOrderLine
{
    int Ol_Id = 0;
    int Ol_Or_Id = 0;
    QString Ol_Va_Id;
    QString Ol_Navn;
    Quantity Ol_Bestilt;
    Quantity Ol_Levert;
    TNullable<Quantity> Ol_Plukket;
    Percent Ol_Rabatt;
    Percent Ol_Mvasats;
    Money Ol_Pris;
    Money Ol_Linjesum;
};

struct ListedParcel
{
    int Or_Id = 0;
    QString Kol_Id;
};

// The order list's orders, their lines and parcels, in the order of the query's reply.
struct OrderListTables
{
    QList<ListedOrder> orders;
    QList<ListedOrderLine> lines;
    QList<ListedParcel> parcels;

    QList<ListedOrderLine> linesOf(int Or_Id) const;
    QList<ListedParcel> parcelsOf(int Or_Id) const;
    // The row of the order, or -1.
    int rowOf(int Or_Id) const;
};
