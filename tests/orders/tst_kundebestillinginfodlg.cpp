/*
 * Gives the history window a JSON text and compares the plain text it then shows. Missing data,
 * data without a history and unreadable data are each told apart by the text shown or the
 * exception thrown.
 */
#include "frame/Exception.h"
#include "orders/KundeBestillingInfoDlg.h"
#include "support/main/TestMain.h"

#include <QPlainTextEdit>
#include <QTest>

// The change history of a customer order as "Mer info..." shows it.
class TestKundeBestillingInfoDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHistoryIsShownOldestFirst_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no data") << ""
                                 << "Ingen historikk";
        // Valid data without the history key gives an empty text, not the message used when there
        // is no data.
        QTest::newRow("data without history") << R"({"POS":1})"
                                              << "";
        // The line breaks in the raw strings are JSON escapes, and each \r\n is expected as a
        // single \n. The empty line between the two changes is one further \n after the first
        // change's own.
        QTest::newRow("two changes")
            << R"({"Other":true,"LumoraPosSiSHistory":{"Changes":[)"
               R"({"Time":"01.12.2026 10:00:00","EmployeeId":"12","Change":"Ny:       4001\r\n"},)"
               R"({"Time":"02.12.2026 11:30:15","EmployeeId":"7","Change":"Slettet: 4002\r\nNy:       4003\r\n"}]}})"
            << "Endret 01.12.2026 10:00:00 av 12\nNy:       4001\n\n"
               "Endret 02.12.2026 11:30:15 av 7\nSlettet: 4002\nNy:       4003\n";
    }
    void theHistoryIsShownOldestFirst()
    {
        QFETCH(QString, data);
        QFETCH(QString, shown);
        TfrmKundeBestillingInfoDlg dialog;
        dialog.ShowHistory(data);
        QCOMPARE(dialog.memHistory->toPlainText(), shown);
        QVERIFY(dialog.memHistory->isReadOnly());
    }

    void aBrokenDataTextIsToldAndNothingShown()
    {
        TfrmKundeBestillingInfoDlg dialog;
        try {
            // The JSON ends after the key, so it cannot be parsed. The window must then show the
            // same text as for no data.
            dialog.ShowHistory(QStringLiteral("{\"LumoraPosSiSHistory\":"));
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Historikken på ordren kan ikke leses"));
        }
        QCOMPARE(dialog.memHistory->toPlainText(), QStringLiteral("Ingen historikk"));
    }
};

LUMORA_TEST_MAIN(TestKundeBestillingInfoDlg)
#include "tst_kundebestillinginfodlg.moc"
