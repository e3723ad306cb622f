/*
 * Installs a trigger on one table that raises an error before each inserted row, and drops it
 * again through lift() or the destructor. The trigger is named after the table, ORDRE giving
 * TR_REFUSE_ORDRE, so one table takes one blocker at a time. The connection is held by reference
 * and must outlive the blocker.
 */
#pragma once

#include "frame/db/Connection.h"

#include <QString>

// Makes every insert into one table fail while it stands, as a database that refuses the write; a receipt
// whose save writes that table is then not saved.
class SaveBlocker
{
public:
    explicit SaveBlocker(db::Connection& c, const QString& table = QStringLiteral("ORDRE"))
        : c_(c)
        , table_(table)
        , trigger_(QStringLiteral("TR_REFUSE_") + table)
    {
        if (c_.engine() == db::Engine::PostgreSQL) {
            // A PostgreSQL trigger can only call a function, so one is made first; OR REPLACE lets
            // a later blocker define it again, as lift() leaves it behind.
            c_.exec("CREATE OR REPLACE FUNCTION test_refuse_write() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'skrivefeil'; END $$");
            c_.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION "
                                   "test_refuse_write()")
                        .arg(trigger_, table_));
        } else {
            c_.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, "
                                   "'skrivefeil'); END")
                        .arg(trigger_, table_));
        }
    }
    ~SaveBlocker() { lift(); }
    SaveBlocker(const SaveBlocker&) = delete;
    SaveBlocker& operator=(const SaveBlocker&) = delete;
    void lift()
    {
        if (lifted_)
            return;
        // Set before the drop, so that the destructor does not drop the trigger a second time
        // after a lift() by hand.
        lifted_ = true;
        c_.exec(c_.engine() == db::Engine::PostgreSQL
                    ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger_, table_)
                    : QStringLiteral("DROP TRIGGER %1").arg(trigger_));
    }

private:
    db::Connection& c_;
    QString table_;
    QString trigger_;
    bool lifted_ = false;
};
