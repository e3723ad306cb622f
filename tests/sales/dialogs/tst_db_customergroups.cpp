/*
 * Checks the customer group list read from the database and the dialog that lets one group be
 * picked. One upgraded database is built for the run and filled with two groups, and both tests
 * read it through the same connection. The dialog rows name list positions, so they rest on the
 * order the first test pins down: no group at 0, Bedrifter at 1, Skoler at 2.
 */
#include "frame/db/Connection.h"
#include "sales/dialogs/CustomerGroupDialog.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/UpgradedDatabase.h"

#include <QListWidget>
#include <QTest>

#include <memory>

// "Kundegrp": the shop's customer groups to touch one of.
class TestDbCustomerGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        // The ids run against the alphabet and one name ends in blanks, so sorting by name and
        // trimming both show in the result.
        database_->connection().exec(QStringLiteral(
            "INSERT INTO KUNDEGRUPPE (KG_ID, KG_NAVN) VALUES (4, 'Skoler  '), (2, 'Bedrifter')"));
    }
    void cleanupTestCase() { database_.reset(); }

    void theGroupsComeByNameAfterNoGroup()
    {
        const QList<CustomerGroup> groups = ShopCustomerGroups(database_->connection());
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).Kg_Id, -1);
        QCOMPARE(groups.at(1).Kg_Navn, QStringLiteral("Bedrifter"));
        QCOMPARE(groups.at(2).Kg_Navn, QStringLiteral("Skoler"));
        QCOMPARE(groups.at(2).Kg_Id, 4);
    }

    void theChooserAnswersTheTouchedGroup_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("touchedRow");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("chosen");
        // Row -1 leaves the list untouched, so the preselected group 4 comes back.
        QTest::newRow("the receipt's group stays") << qint64(4) << -1 << true << 4;
        QTest::newRow("another group") << qint64(4) << 1 << true << 2;
        QTest::newRow("no group") << qint64(2) << 0 << true << -1;
        // The 0 is a filler, as a cancelled dialog gives no value to compare.
        QTest::newRow("cancelled") << qint64(2) << 2 << false << 0;
    }
    void theChooserAnswersTheTouchedGroup()
    {
        QFETCH(qint64, current);
        QFETCH(int, touchedRow);
        QFETCH(bool, ok);
        QFETCH(int, chosen);
        TfrmVelgKundegruppe window(database_->connection());
        // Must be registered before Execute, which returns after the handler has clicked a button.
        ModalDriver::onNextModal([&](QWidget* shown) {
            if (touchedRow >= 0)
                window.lstGroups->setCurrentRow(touchedRow);
            ModalDriver::click(shown, ok ? "OKBtn" : "CancelBtn");
        });
        const std::optional<int> answer = window.Execute(1, current);
        QCOMPARE(answer.has_value(), ok);
        if (ok)
            QCOMPARE(*answer, chosen);
    }

private:
    std::unique_ptr<UpgradedDatabase> database_;
};

LUMORA_TEST_MAIN(TestDbCustomerGroups)
#include "tst_db_customergroups.moc"
