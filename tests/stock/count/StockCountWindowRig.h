/*
 * Builds a seeded shop database and a StockCountServices on it, with clock, prompter and quantity
 * question under the test's control. A test sets quantityAnswer before it acts and reads
 * quantitiesAsked afterwards.
 */
#pragma once

#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "stock/count/StockCountServices.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include "frame/ui/TastaturFull.h"

// A shop on the engine under test with three products, the count windows' services on it with the default
// quantity 1, and the keyboard layouts the search's keyboard reads.
struct StockCountWindowRig
{
    TestDatabase database;
    IniDocument ini;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    SeededKeyboardLayouts layouts;
    // Constructed from the members above, so it must stay declared after them.
    StockCountServices services{database.connection(), ini, prompter, clock, database.folder()};
    QStringList quantitiesAsked;
    QString quantityAnswer;

    StockCountWindowRig()
    {
        // The schema has to be in place before the inserts below.
        upgradeToProgramSchema(database);
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("StockTakingDefaultQty"), 1);
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        db::Connection& c = database.connection();
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Melk', 21.5, 15), "
               "('2002', 'Brød', 39.9, 15), ('3003', 'Melkesjokolade', 25, 15)");
        // Each question is recorded, even one left unanswered: an empty quantityAnswer returns
        // nullopt, as if cancelled. The lambda holds this, so the rig must stay where it was
        // built.
        services.askQuantity = [this](QWidget*) -> std::optional<QString> {
            quantitiesAsked << quantityAnswer;
            if (quantityAnswer.isEmpty())
                return std::nullopt;
            return quantityAnswer;
        };
    }
    // The default is static and points into this rig, so it is cleared before layouts is
    // destroyed.
    ~StockCountWindowRig() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }

    db::Connection& connection() { return database.connection(); }
};
