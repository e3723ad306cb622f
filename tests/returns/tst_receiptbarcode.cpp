/*
 * Runs a table of codes through the acceptance check and the parser and holds the two answers
 * against each other. A code can be acceptable and still have no parts, so both are checked for
 * every row.
 */
#include "returns/ReceiptBarcode.h"
#include "support/main/TestMain.h"

#include <QTest>

// The receipt's barcode: only a receipt's own 13-digit code is taken apart; other lengths pass as they are.
class TestReceiptBarcode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCodeIsTakenApartOnlyWhenItIsAReceipts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("acceptable");
        QTest::addColumn<int>("department");
        QTest::addColumn<QString>("till");
        QTest::addColumn<int>("receipt");
        QTest::newRow("receipt of department 12, till 3") << "0012350012343" << true << 12 << "3" << 1234;
        // Fills each field to its width: department 9999, till 9, receipt 999999. The weighted sum
        // is 204, so the check digit is 6.
        QTest::newRow("highest numbers") << "9999959999996" << true << 9999 << "9" << 999999;
        QTest::newRow("sixth digit not 5") << "0012340012346" << false << 0 << QString() << 0;
        QTest::newRow("wrong check digit") << "0012350012344" << false << 0 << QString() << 0;
        QTest::newRow("letters") << "00123500123A3" << false << 0 << QString() << 0;
        // For rows without parts the zeros and the empty till only fill the columns; they are not
        // compared.
        QTest::newRow("twenty characters pass as they are")
            << "20240220000000690001" << true << 0 << QString() << 0;
        QTest::newRow("twelve characters pass as they are") << "001235001234" << true << 0 << QString() << 0;
    }
    void aCodeIsTakenApartOnlyWhenItIsAReceipts()
    {
        QFETCH(QString, code);
        QFETCH(bool, acceptable);
        QFETCH(int, department);
        QFETCH(QString, till);
        QFETCH(int, receipt);
        QCOMPARE(ReceiptBarcode::IsAcceptable(code), acceptable);
        const std::optional<ReceiptBarcode> parts = ReceiptBarcode::parse(code);
        // Parts exist exactly when the code has 13 characters and is acceptable, so a refused code
        // must not yield any.
        QCOMPARE(parts.has_value(), code.size() == 13 && acceptable);
        if (parts) {
            QCOMPARE(parts->departmentNumber, department);
            QCOMPARE(parts->tillNumber, till);
            QCOMPARE(parts->receiptNumber, receipt);
        }
    }
};

LUMORA_TEST_MAIN(TestReceiptBarcode)
#include "tst_receiptbarcode.moc"
