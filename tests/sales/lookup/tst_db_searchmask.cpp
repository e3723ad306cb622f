/*
 * Opens the search window on a shop database with one product and compares two views of its
 * number: the text in the first column of the grid, which goes through Va_Id_Mask, and
 * SelectedVa_Id, which must stay as stored whatever the mask is.
 */
#include "frame/db/Connection.h"
#include "frame/ui/TastaturFull.h"
#include "sales/lookup/VareSok.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedDatabase.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

// The search shows product numbers through the shop's mask and hands the caller the number as stored.
class TestDbSearchMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The search window is built after this, so the keyboard layouts are in place before it
        // can need them.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<UpgradedDatabase>();
        database_->connection().exec(
            "INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('123456', 'Melk', 20)");
    }
    void cleanupTestCase() { database_.reset(); }

    void resultNumbersShowThroughTheMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no mask") << ""
                                 << "123456";
        // The six digits fill the places around the hyphen, so 123456 shows as 123-456.
        QTest::newRow("mask") << "000-000;0;_"
                              << "123-456";
    }
    void resultNumbersShowThroughTheMask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        ProductSearchServices services{database_->connection(), ProductSearchSettings()};
        services.prompter = &prompter_;
        services.Va_Id_Mask = mask;
        TfrmVareSok window(services);
        window.edSok->setText(QStringLiteral("melk"));
        // Searches at once instead of waiting for the pause after typing.
        window.SearchNow();
        QCOMPARE(window.grdVare->model()->rowCount(), 1);
        QCOMPARE(window.grdVare->model()->index(0, 0).data().toString(), shown);
        // The caller gets the stored number, without the hyphen, since the masked form matches no
        // va_id.
        QCOMPARE(window.SelectedVa_Id(), QStringLiteral("123456"));
    }

private:
    SeededKeyboardLayouts layouts_;
    std::unique_ptr<UpgradedDatabase> database_;
    ScriptedPrompter prompter_;
};

LUMORA_TEST_MAIN(TestDbSearchMask)
#include "tst_db_searchmask.moc"
