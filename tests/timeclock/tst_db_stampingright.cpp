/*
 * Checks that MayStamp() refuses an employee when bit 0 of the pay profile's TP_STEMPLINGSREGEL is
 * set, and also one who does not exist. The rows only read, so a single database, filled in
 * initTestCase(), serves them all.
 */
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"
#include "timeclock/StampingRight.h"

#include <memory>
#include <QTest>

// Who may stamp at the till: only an employee whose pay profile does not forbid it.
class TestDbStampingRight : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        // The rules 1, 2 and 3 are bit 0, bit 1 and both. Employee 4 has rule 3, and 3 & 1 is 1,
        // so stamping is refused; employee 3 has rule 2, and 2 & 1 is 0, so it is allowed.
        for (const QVariantList& profile : {QVariantList{21, "UTEN STEMPLING", 1},
                                            QVariantList{22, "ANNEN REGEL", 2}, QVariantList{23, "BEGGE", 3}})
            c.exec(QStringLiteral(
                       "INSERT INTO TIMEPROFIL (TP_ID, TP_NAVN, TP_STEMPLINGSREGEL) VALUES (?, ?, ?)"),
                   profile);
        // Employee 1 uses profile 1, which is not inserted here and has to come with the upgraded
        // database.
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES "
                              "('1', 'Timelønn', 1), ('2', 'Uten stempling', 21), ('3', 'Annen regel', 22), "
                              "('4', 'Begge', 23)"));
    }

    void theProfileDecides_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<bool>("mayStamp");
        QTest::newRow("profile without a rule") << "1" << true;
        QTest::newRow("bit 0 set") << "2" << false;
        QTest::newRow("only bit 1 set") << "3" << true;
        QTest::newRow("bits 0 and 1 set") << "4" << false;
        QTest::newRow("no such employee") << "7" << false;
        // The blanks around the id must not hide employee 1.
        QTest::newRow("id with blanks") << " 1 " << true;
    }
    void theProfileDecides()
    {
        QFETCH(QString, employee);
        QFETCH(bool, mayStamp);
        QCOMPARE(MayStamp(database_->connection(), employee), mayStamp);
    }
};

LUMORA_TEST_MAIN(TestDbStampingRight)
#include "tst_db_stampingright.moc"
