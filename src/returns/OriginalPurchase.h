#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/SalesReturns.h"

#include <QList>
#include <QString>

// One line of the purchase, from the shop sale or from the customer order behind it.
struct PurchaseLine
{
    QString Kilde;
    int Pos_Ol_Id = 0;
    QString Pos_Ol_Va_ID;
    Quantity Pos_Ol_Antall;
    Percent Pos_Ol_Rabatt;
    Money Pos_Ol_Salgspris;
    Percent Pos_Ol_Mvasats;
    QString Va_Navn;
    bool Retur = false;
    Quantity Pos_Ol_Tidligere_Returnert;
    QString Alias;
    QString EAN13;

    Quantity remaining() const { return Pos_Ol_Antall - Pos_Ol_Tidligere_Returnert; }
    Money PrisEtterRabatt() const;
};

struct PurchasePayment
{
    Money Belop;
    int Bf_Id = 0;
    int Base_Bf_Id = 0;
    bool IsKlarna = false;
    bool IsSwish = false;
    QString Referanse;
    QString Bf_navn;
};

inline const QString BoughtInShopSource = QStringLiteral("Kjøpt i butikk");
inline const QString CustomerOrderSource = QStringLiteral("Shop In Shop (kundeordre)");
inline const QString AllReturnedBeforeText =
    QStringLiteral("Alle varene på denne linjen er returnert tidligere");

// The purchase a return is made against, as the back office gave it: its keys, its lines with what was
// returned of them before, and its payments.
class OriginalPurchase
{
public:
    int Pos_Or_Id = 0;
    int Pos_Or_Ik_Ku_Id = 0;
    QString Pos_Or_Kassenr;
    QString Ik_Avdelingsnummer;
    QString Opprinnelig_An_Id;
    Money OriginalAmount;
    QString Opprinnelig_Or_Ra_Id;
    QString Opprinnelig_Or_Telefon;
    int Lumora_Or_Id = 0;
    QList<PurchaseLine> lines;
    QList<PurchasePayment> payments;

    // A quantity of the product returned before, spread over the source's lines of that product up to what
    // each has left, so that no line can be returned beyond what it sold.
    void deductReturned(const QString& Kilde, const QString& Va_Id, Quantity returned);
    // Ticks or unticks a line; the refusal's text for a line with nothing left, else empty.
    QString setReturn(int row, bool ticked);
    bool anyTicked() const;
    // The purchase as the sale takes it over, with its ticked lines.
    OriginalSale toOriginalSale(bool sameReasonForAll) const;
};

// The tender of a credit slip ("TILGODELAPP").
constexpr int CreditSlipTender = 3;
