/*
 * Opens the customer group dialog on a real schema and works it through its buttons while it is
 * modal. Each test arms ModalDriver first and then calls Execute, which returns only when the
 * armed callback has closed the dialog. The choice is read afterwards from SelectedKg_Id. The
 * tests share one database, and the last of them empties its group table.
 */
#include "customers/VelgKundegruppeDlg.h"
#include "frame/db/Connection.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/UpgradedDatabase.h"

#include <memory>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// "Velg kundegruppe": the receipt's group override, the customer's own group, or back to the customer's.
class TestDbVelgKundegruppeDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        // The names are inserted out of alphabetical order. The grid shows Bedrifter, Idrett,
        // Skoler, so Bedrifter is the first row.
        c.exec(
            "INSERT INTO KUNDEGRUPPE (KG_ID, KG_NAVN) VALUES (4, 'Skoler'), (2, 'Bedrifter'), (7, 'Idrett')");
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_KG_ID) VALUES (60, 'Skolen', 4), (61, 'Uten gruppe', "
               "NULL)");
    }
    void cleanupTestCase() { database_.reset(); }

    void theDialogOpensOnTheGroupInForce_data()
    {
        QTest::addColumn<qint64>("customer");
        QTest::addColumn<qint64>("override");
        QTest::addColumn<QString>("current");
        QTest::newRow("no override: the customer's own") << qint64(60) << qint64(0) << "Skoler";
        QTest::newRow("an override") << qint64(60) << qint64(7) << "Idrett";
        QTest::newRow("override -1 counts as none") << qint64(60) << qint64(-1) << "Skoler";
        // With no group to find, the focus stays on the first row, Bedrifter.
        QTest::newRow("a customer without a group") << qint64(61) << qint64(0) << "Bedrifter";
        QTest::newRow("a customer missing in the shop") << qint64(999) << qint64(0) << "Bedrifter";
        // An unknown override does not fall back to the customer's own group: customer 60 belongs
        // to Skoler, but the dialog opens on the first row.
        QTest::newRow("an override that is no group") << qint64(60) << qint64(55) << "Bedrifter";
    }
    void theDialogOpensOnTheGroupInForce()
    {
        QFETCH(qint64, customer);
        QFETCH(qint64, override);
        QFETCH(QString, current);
        TfrmVelgKundegruppeDlg dialog(database_->connection());
        QString shown;
        // Has to be armed before Execute, which blocks in the modal loop. The row is read in the
        // callback, before OKBtn closes the dialog.
        ModalDriver::onNextModal([&](QWidget* window) {
            shown = dialog.grdKundegruppe->item(dialog.grdKundegruppe->currentRow(), 0)->text();
            ModalDriver::click(window, "OKBtn");
        });
        QVERIFY(dialog.Execute(customer, override));
        QCOMPARE(shown, current);
        QCOMPARE(dialog.SelectedKu_Id, customer);
        // Ties the name seen in the grid to the id handed back, so a row that shows one group and
        // returns another would fail.
        const QMap<QString, qint64> ids{{"Bedrifter", 2}, {"Idrett", 7}, {"Skoler", 4}};
        QCOMPARE(dialog.SelectedKg_Id, ids.value(current));
    }

    void noGroupAnswersMinusOneAndCancelAnswersFalse()
    {
        TfrmVelgKundegruppeDlg none(database_->connection());
        ModalDriver::onNextModal([](QWidget* window) { ModalDriver::click(window, "btnIngenKundegruppe"); });
        QVERIFY(none.Execute(60, 7));
        // Taking the group off is an accepted answer, told from a cancel by Execute's true. The -1
        // counts as no override if it is passed in again.
        QCOMPARE(none.SelectedKg_Id, qint64(-1));
        TfrmVelgKundegruppeDlg cancelled(database_->connection());
        ModalDriver::onNextModal([](QWidget* window) { ModalDriver::click(window, "CancelBtn"); });
        QVERIFY(!cancelled.Execute(60, 7));
    }

    void theNavigationFollowsTheFocusedRow()
    {
        TfrmVelgKundegruppeDlg dialog(database_->connection());
        QStringList states;
        // One digit for each button, 1 when enabled, in the order up, page up, page down, down.
        const auto state = [&dialog] {
            return QStringLiteral("%1%2%3%4")
                .arg(dialog.findChild<QPushButton*>("btnUp")->isEnabled())
                .arg(dialog.findChild<QPushButton*>("btnPageUp")->isEnabled())
                .arg(dialog.findChild<QPushButton*>("btnPageDown")->isEnabled())
                .arg(dialog.findChild<QPushButton*>("btnDown")->isEnabled());
        };
        ModalDriver::onNextModal([&](QWidget* window) {
            states.append(state());
            ModalDriver::click(window, "btnDown");
            states.append(state());
            ModalDriver::click(window, "btnDown");
            states.append(state());
            ModalDriver::click(window, "CancelBtn");
        });
        dialog.Execute(61, 0);
        // Customer 61 has no group, so the focus starts on the first of three rows with only the
        // downward buttons enabled. The middle row enables all four, and the last row only the
        // upward ones.
        QCOMPARE(states, (QStringList{"0011", "1111", "1100"}));
    }

    // Must stay the last test: Qt Test runs the slots in the order they are declared, and this one
    // deletes the groups the others need.
    void anEmptyListLeavesOkDisabled()
    {
        // The customers let go of their groups first, so that none points at a deleted row.
        database_->connection().exec("UPDATE KUNDE SET KU_KG_ID = NULL");
        database_->connection().exec("DELETE FROM KUNDEGRUPPE");
        TfrmVelgKundegruppeDlg dialog(database_->connection());
        // Starts as true, so the check below also fails if the callback never runs.
        bool okEnabled = true;
        ModalDriver::onNextModal([&](QWidget* window) {
            okEnabled = dialog.OKBtn->isEnabled();
            // This click must do nothing and leave the dialog open. The answer -1 comes from the
            // second button.
            ModalDriver::click(window, "OKBtn");
            ModalDriver::click(window, "btnIngenKundegruppe");
        });
        QVERIFY(dialog.Execute(60, 0));
        QVERIFY(!okEnabled);
        QCOMPARE(dialog.SelectedKg_Id, qint64(-1));
    }

private:
    std::unique_ptr<UpgradedDatabase> database_;
};

LUMORA_TEST_MAIN(TestDbVelgKundegruppeDlg)
#include "tst_db_velgkundegruppedlg.moc"
