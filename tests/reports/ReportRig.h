/*
 * Joins a temporary database holding the fixture shop to one set of report services, whose
 * callbacks work on the rig's own lists. A test first fills products, prompter and loginSucceeds,
 * then runs a page on services, and afterwards reads shown and logins. The callbacks hold this, so
 * the rig must stay where it is while a page uses them.
 */
#pragma once

#include "ReportShop.h"

#include "frame/config/IniFile.h"
#include "reports/ReportServices.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTemporaryDir>

// The report pages over the fixture shop, with the preview keeping what it was shown.
struct ReportRig
{
    ReportRig()
    {
        // The tables have to exist before setUp clears and fills them.
        upgradeToProgramSchema(database);
        ReportShop::setUp(database.connection());
    }

    // Stays ahead of ini and services: members are initialised in order of declaration, and both
    // read the database's folder.
    TestDatabase database;
    IniFile ini{database.folder() + QStringLiteral("/LumoraPOS.ini")};
    ScriptedPrompter prompter;
    QList<ReportDocument> shown;
    QStringList products; // what the product search answers, one per search
    QList<int> logins;    // the levels asked for
    bool loginSucceeds = true;
    ReportServices services{[this]() -> db::Connection& { return database.connection(); },
                            ini,
                            prompter,
                            [this](const ReportDocument& document) { shown.append(document); },
                            [this]() -> std::optional<QString> {
                                // takeFirst needs a non-empty list, so an exhausted one answers as
                                // a search without a result.
                                if (products.isEmpty())
                                    return std::nullopt;
                                return products.takeFirst();
                            },
                            [this](int level) {
                                logins.append(level);
                                return loginSucceeds;
                            },
                            database.folder(),
                            {}};
};
