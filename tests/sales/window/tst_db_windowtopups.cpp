#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QPushButton>
#include <QTest>

// A card top-up whose reader this till has not bound is refused on every way a line comes in, so no
// receipt sells a load that never reaches a card.
class TestDbWindowTopUps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = connection();
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('MIFARE', 'Mifare påfylling', 100, 100, 0), ('SMARTKORT', 'Smartkort påfylling', 100, 100, 0), "
            "('8001', 'Brus', 30, 30, 15)");
        c.exec("INSERT INTO varegruppe (vg_va_id, vg_hoved_vg_va_id, vg_brukvareprisen, vg_aktiv, vg_navn) "
               "VALUES ('MIFARE', NULL, 1, 1, 'Mifare'), ('SMARTKORT', NULL, 1, 1, 'Smartkort')");
        c.exec("INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES (1, 'Kort', 1, 1)");
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
               "VALUES (1, 'MIFARE', 1, 1, 1), (2, 'SMARTKORT', 1, 1, 2)");
    }
    void cleanupTestCase() { database_.reset(); }

    void topUpIsRefusedWithoutItsReader_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        const QString mifare = QStringLiteral("Ingen kortlesere er aktive. Du kan ikke benytte Mifare");
        const QString purse = QStringLiteral("Denne funksjonen er ikke tilgjengelig");
        QTest::newRow("Mifare scanned") << "scan"
                                        << "MIFARE" << mifare;
        QTest::newRow("Mifare by PLU") << "plu"
                                       << "Mifare påfylling (100)" << mifare;
        QTest::newRow("Mifare by group") << "group"
                                         << "Mifare (100)" << mifare;
        QTest::newRow("purse scanned") << "scan"
                                       << "SMARTKORT" << purse;
        QTest::newRow("purse by PLU") << "plu"
                                      << "Smartkort påfylling (100)" << purse;
        QTest::newRow("purse by group") << "group"
                                        << "Smartkort (100)" << purse;
    }
    void topUpIsRefusedWithoutItsReader()
    {
        QFETCH(QString, way);
        QFETCH(QString, product);
        QFETCH(QString, message);
        SalesScreenFacts facts;
        facts.restaurantMode = way == QLatin1String("plu");
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni, {}, facts);
        QVERIFY(rig.window->open());
        rig.type(QStringLiteral("8001"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 1, HangGuardMs);
        rig.prompter.expectMessage(message);
        if (way == QLatin1String("scan")) {
            rig.type(product);
        } else {
            QPushButton* button = shownButtonWithCaption(rig.window, product);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.prompter.problems(), QString(), HangGuardMs);
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.total(), Money::fromUnits(30));
    }
};

LUMORA_TEST_MAIN(TestDbWindowTopUps)
#include "tst_db_windowtopups.moc"
