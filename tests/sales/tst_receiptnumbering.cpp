/*
 * Covers the receipt's barcode and the numbers a receipt takes during its life. With one series a
 * receipt is final from the start; with separate series NewReceipt takes a draft number, and
 * AssignFinalOrderNo swaps it for a sales number at the first tender or a cancelled number on an
 * abort. The fixture's fake series records the numbers taken, so the cases can prove that repeated
 * calls take no more.
 */
#include "sales/ReceiptEAN13.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

class TestReceiptNumbering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptEAN13_data()
    {
        QTest::addColumn<QString>("avdNr");
        QTest::addColumn<QString>("kasseNr");
        QTest::addColumn<qint64>("orId");
        QTest::addColumn<QString>("ean13");
        // Blanks are trimmed and the parts are joined as 0012, 3, 5, 004567 and the EAN check
        // digit: the sum with weights 1 and 3 is 71, which needs 9 to reach 80.
        QTest::newRow("department 12, till 3, receipt 4567") << " 12 "
                                                             << "3" << qint64(4567) << "0012350045679";
        QTest::newRow("receipt 999999") << "12"
                                        << "3" << qint64(999999) << "0012359999997";
        // Seven digits do not fit the six places, so there is no barcode at all.
        QTest::newRow("receipt above 999999") << "12"
                                              << "3" << qint64(1000000) << "";
        QTest::newRow("till 12") << "12"
                                 << "12" << qint64(4567) << "";
        // One digit more than the four places for the department.
        QTest::newRow("department of five") << "12345"
                                            << "3" << qint64(4567) << "";
    }
    void receiptEAN13()
    {
        QFETCH(QString, avdNr);
        QFETCH(QString, kasseNr);
        QFETCH(qint64, orId);
        QTEST(BuildReceiptEAN13(avdNr, kasseNr, orId), "ean13");
    }

    void regimes_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<qint64>("firstId");
        QTest::addColumn<bool>("finalAtOnce");
        QTest::addColumn<QString>("firstEan");
        QTest::addColumn<qint64>("paidId");
        QTest::addColumn<bool>("canCancelWhenPaid");
        QTest::newRow("one series") << false << qint64(4567) << true << "0012350045679" << qint64(4567)
                                    << true;
        // The draft 1004567 is above 999999 and so has no barcode; the first tender gives 4567
        // with its barcode and ends the right to cancel.
        QTest::newRow("separate series") << true << qint64(1004567) << false << "" << qint64(4567) << false;
    }
    void regimes()
    {
        QFETCH(bool, separate);
        SalesFixture f;
        f.fiscal.separate = separate;
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        db::MemTable& h = ordre->memOrdre;
        // QTEST compares with the column of that name in the current row, so only separate has to
        // be fetched.
        QTEST(h.asInteger("Or_Id"), "firstId");
        QTEST(h.asBoolean("Or_FinalOrderNoAssigned"), "finalAtOnce");
        QTEST(h.asString("Or_EAN13"), "firstEan");
        ordre->AssignFinalOrderNo(false); // first tender
        ordre->AssignFinalOrderNo(false); // second tender
        QTEST(h.asInteger("Or_Id"), "paidId");
        QVERIFY(h.asBoolean("Or_FinalOrderNoAssigned"));
        QTEST(h.asBoolean("Or_CanCancelOrder"), "canCancelWhenPaid");
        QCOMPARE(h.asString("Or_EAN13"), QStringLiteral("0012350045679"));
        QCOMPARE(f.numbers.count("OR_ID"), 1);
        QCOMPARE(f.numbers.count("OR_ID_CANCELLED"), 0);
        ordre->AssignFinalOrderNo(true); // an abort after a tender takes nothing more
        // Separate series: one draft and one sales number. One series: the number from NewReceipt
        // only.
        QCOMPARE(f.numbers.taken.size(), separate ? 2 : 1);
    }

    void abortingADraftTakesOneCancelledNumber()
    {
        SalesFixture f;
        f.fiscal.separate = true;
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        ordre->AssignFinalOrderNo(true);
        // The repeat must not take a second cancelled number.
        ordre->AssignFinalOrderNo(true);
        db::MemTable& h = ordre->memOrdre;
        QCOMPARE(h.asInteger("Or_Id"), 10004567);
        QVERIFY(h.asBoolean("Or_CanCancelOrder"));
        QCOMPARE(h.asString("Or_EAN13"), QString()); // above 999999: no barcode
        QCOMPARE(f.numbers.taken, (QStringList{"OR_ID_DRAFT", "OR_ID_CANCELLED"}));
    }

    void aFetchedParkedReceiptKeepsItsNumber()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        // Has to be set before NewReceipt, which would otherwise take a number.
        ordre->DoNotAssignOrderNo = true;
        ordre->NewReceipt();
        QVERIFY(ordre->memOrdre.isNull("Or_Id"));
        QVERIFY(f.numbers.taken.isEmpty());
    }

    void aFailingSeriesKeepsTheDraft()
    {
        // Hands out a draft number until fail is set and throws from then on, so the failure can
        // be placed after NewReceipt.
        struct FailingSeries final : IReceiptNumberSeries
        {
            bool fail = false;
            qint64 GetID(const QString&) override
            {
                if (fail)
                    throw Exception("Nummerserien svarer ikke");
                return 1000001;
            }
        } series;
        SalesFixture f;
        f.fiscal.separate = true;
        OrdreServices services{series,      f.fiscal,      f.journal, f.catalogue, f.parts,
                               f.discounts, &f.backOffice, f.view,    f.prompter,  f.clock};
        Ordre ordre(services, SalesFixture::shopSettings());
        ordre.NewReceipt();
        series.fail = true;
        QVERIFY_THROWS_EXCEPTION(Exception, ordre.AssignFinalOrderNo(false));
        // Drops what the failed call left unposted; the stored header must still carry the draft
        // number.
        ordre.memOrdre.cancel();
        QCOMPARE(ordre.memOrdre.asInteger("Or_Id"), 1000001);
        QVERIFY(!ordre.memOrdre.asBoolean("Or_FinalOrderNoAssigned"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestReceiptNumbering)
#include "tst_receiptnumbering.moc"
