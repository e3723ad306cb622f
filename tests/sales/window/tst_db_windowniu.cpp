/*
 * Enters two codes in the "Niu" dialog of a running sales window, pays, and reads them back from
 * the newest ORDRE row. The dialog is modal, so its handling is queued on a timer before the
 * action that opens it. Each data row gives the typed codes, whether OK may be pressed, and what
 * the receipt must hold, with an invalid QVariant standing for NULL.
 */
#include "fiscal/SigningKey.h"
#include "sales/dialogs/NiuDlg.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// "Niu" of the sales window: the two codes typed or scanned are saved with the paid receipt.
class TestDbWindowNiu : public QObject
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
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7101', 'Jakke', 200.00, 200.00, 25)");
    }
    void cleanupTestCase() { database_.reset(); }

    void theCodesAreSavedWithTheReceipt_data()
    {
        QTest::addColumn<QString>("qr");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QVariant>("savedQr");
        QTest::addColumn<QVariant>("savedCoupon");
        const QString longest(512, QLatin1Char('K'));
        QTest::newRow("both") << "NIU-QR-1"
                              << "KUPONG-7" << true << QVariant("NIU-QR-1") << QVariant("KUPONG-7");
        // The longest coupon must reach the column uncut, and the QR code left empty must be saved
        // as NULL.
        QTest::newRow("a coupon of 512 characters")
            << "" << longest << true << QVariant() << QVariant(longest);
        // Two spaces count as no code, so OK stays disabled and the sale is paid with both columns
        // NULL.
        QTest::newRow("both blank") << "  "
                                    << "" << false << QVariant() << QVariant();
    }
    void theCodesAreSavedWithTheReceipt()
    {
        QFETCH(QString, qr);
        QFETCH(QString, coupon);
        QFETCH(bool, okEnabled);
        QFETCH(QVariant, savedQr);
        QFETCH(QVariant, savedCoupon);
        SaleWindowRig till(connection(), database_->folder(), "[Niu]\r\nEnabled=1\r\n");
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7101"));
        bool shown = false;
        // Starts as the opposite of what is expected, so the comparison cannot succeed by chance
        // if the dialog never sets it.
        bool enabled = !okEnabled;
        // Fires in the dialog's own event loop once the trigger below has opened it. The captured
        // locals outlive it, as the trigger returns after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmNiuDlg*>(QApplication::activeModalWidget());
            shown = dialog != nullptr;
            if (!dialog)
                return;
            QTest::keyClicks(dialog->Niu_CustomerQrCode, qr);
            dialog->Niu_CouponCode->setText(coupon);
            enabled = dialog->OKBtn->isEnabled();
            if (enabled)
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            else
                dialog->reject();
        });
        till.action("actiNiu")->trigger();
        QVERIFY(shown);
        QCOMPARE(enabled, okEnabled);
        till.action("actiPayment")->trigger();
        const db::Rows saved = connection().query("SELECT OR_NIU_CUSTOMERQRCODE, OR_NIU_COUPONCODE FROM "
                                                  "ORDRE WHERE OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(saved.size(), 1);
        // Compared apart from the text, because NULL and an empty string both read as "".
        QCOMPARE(saved.first("OR_NIU_CUSTOMERQRCODE").isNull(), savedQr.isNull());
        QCOMPARE(saved.first("OR_NIU_CUSTOMERQRCODE").toString(), savedQr.toString());
        QCOMPARE(saved.first("OR_NIU_COUPONCODE").isNull(), savedCoupon.isNull());
        QCOMPARE(saved.first("OR_NIU_COUPONCODE").toString(), savedCoupon.toString());
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowNiu)
#include "tst_db_windowniu.moc"
