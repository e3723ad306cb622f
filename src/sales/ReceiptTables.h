#pragma once

#include "frame/db/MemTable.h"

#include <array>

// The in-memory tables of one receipt, with their field lists.
class ReceiptTables
{
public:
    ReceiptTables();

    db::MemTable memOrdre;
    db::MemTable memOrdrelinje;
    db::MemTable memOrdreGrunn;
    db::MemTable memOrdrelinjeGrunn;
    db::MemTable memMoms;
    db::MemTable memInfoEkstern;
    db::MemTable memKupong;
    db::MemTable memKupongGruppe;
    db::MemTable memLevering;
    db::MemTable memBetalingTransaksjon;
    db::MemTable memSignatur;
    db::MemTable memOpprinneligbetaling;
    db::MemTable memSesjon;

    std::array<db::MemTable*, 13> all();
    // Every table closed and opened again empty.
    void resetAll();
};
