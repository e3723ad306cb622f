#pragma once

class ReceiptTables;
struct SaleSettings;

// What the screen knows beyond the receipt when it enables its actions.
struct SaleScreenFacts
{
    bool canParkOrder = false; // TfrmOrdre.CanParkOrder
    bool betalTilKontoVisible = false;
    bool rabattkortVisible = true;
    bool medlemVisible = true;
    bool subtotalVisible = true;
    bool inventoryControlMode = false;
    bool foreignCurrencyInUse = false;
};

// Whether each action of the sales screen can be used, worked out from the receipt in one place.
struct SaleActionStates
{
    bool Betale = false;
    bool ParkereVisible = false;
    bool Parkere = false;
    bool Kuponger = false;
    bool Rabattkort = false;
    bool Medlem = false;
    bool NyPris = false;
    bool NyKostpris = false;
    bool EndreAntall = false;
    bool SlettLinje = false;
    bool VelgMvaSats = false;
    bool Rabatt = false;
    bool Deponer = false;
    bool Byttelapp = false;
    bool VareInfo = false;
    bool PrisIValuta = false;
    bool Subtotal = false;
    bool Opp = false;
    bool Ned = false;
    bool Prosent30 = false; // "30%", "50%" and "70%" alike
};

SaleActionStates ComputeSaleActionStates(ReceiptTables& tables, const SaleScreenFacts& facts,
                                         const SaleSettings& settings);
