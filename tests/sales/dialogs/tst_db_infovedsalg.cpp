/*
 * Checks the product information shown at a sale: the texts read from the database, the dialog
 * that shows them, and how the dialog divides its height. Two products are inserted once and
 * shared by the tests, one with both texts and printing switched on, the other with an internal
 * text alone and printing switched off. The dialog tests drive an open window through a handler
 * registered before Execute, then judge the returned print decision.
 */
#include "frame/db/Connection.h"
#include "sales/dialogs/InfoVedSalg.h"
#include "sales/dialogs/ProductInfoTexts.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/UpgradedDatabase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

class TestDbInfoVedSalg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& connection = database_->connection();
        // The blanks after Kaffe must be gone from the heading, which the tests expect as number,
        // two spaces, name.
        connection.exec(
            QStringLiteral("INSERT INTO vare (va_id, va_navn, va_infointern, va_infoekstern, va_inforegel) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("7040"), QStringLiteral("Kaffe   "), QStringLiteral("Selges ikke til barn"),
             QStringLiteral("Oppbevares tørt"), 1});
        // No external text is stored here, and the reader is expected to give an empty one, not to
        // fail.
        connection.exec(QStringLiteral("INSERT INTO vare (va_id, va_navn, va_infointern, va_inforegel) "
                                       "VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("7041"), QStringLiteral("Te"), QStringLiteral("Kun intern"), 0});
    }
    void cleanupTestCase() { database_.reset(); }

    void readsTheTexts_data()
    {
        QTest::addColumn<QString>("vaId");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("external");
        QTest::addColumn<bool>("print");
        QTest::newRow("printed") << "7040"
                                 << "7040  Kaffe"
                                 << "Oppbevares tørt" << true;
        // The blanks typed after the number neither spoil the lookup nor widen the gap in the
        // heading.
        QTest::newRow("trailing blanks in the number") << "7040  "
                                                       << "7040  Kaffe"
                                                       << "Oppbevares tørt" << true;
        QTest::newRow("not printed") << "7041"
                                     << "7041  Te"
                                     << "" << false;
    }
    void readsTheTexts()
    {
        QFETCH(QString, vaId);
        QFETCH(QString, heading);
        QFETCH(QString, external);
        QFETCH(bool, print);
        const std::optional<ProductInfoTexts> texts = ProductInfoTexts::read(database_->connection(), vaId);
        // QVERIFY leaves the test on failure, so the optional is dereferenced below only when it
        // holds a value.
        QVERIFY(texts);
        QCOMPARE(texts->va_id_navn, heading);
        QCOMPARE(texts->va_infoekstern, external);
        QCOMPARE(texts->printOnReceipt, print);
    }

    void unknownProductHasNoTexts()
    {
        QVERIFY(!ProductInfoTexts::read(database_->connection(), QStringLiteral("9999")));
    }

    void printBoxDecides_data()
    {
        QTest::addColumn<bool>("boxVisible");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<bool>("result");
        // Product 7040 has printing switched on, yet a hidden box must answer false: the result
        // needs both a visible box and its tick.
        QTest::newRow("box hidden") << false << false << false;
        QTest::newRow("box ticked") << true << false << true;
        QTest::newRow("box unticked") << true << true << false;
    }
    void printBoxDecides()
    {
        QFETCH(bool, boxVisible);
        QFETCH(bool, untick);
        QFETCH(bool, result);
        TfrmInfoVedSalg window(database_->connection());
        window.SetPrintBoxVisible(boxVisible);
        QString heading;
        QString internal;
        // The texts are copied while the dialog is open, since that is the state the clerk sees,
        // and compared after it has closed.
        ModalDriver::onNextModal([&](QWidget* dialog) {
            heading = window.lblVare->text();
            internal = window.memInfoIntern->toPlainText();
            if (untick)
                window.cbTaMedPaaKvittering->setChecked(false);
            ModalDriver::click(dialog, "OKBtn");
        });
        QCOMPARE(window.Execute(QStringLiteral("7040")), result);
        QCOMPARE(heading, QStringLiteral("7040  Kaffe"));
        QCOMPARE(internal, QStringLiteral("Selges ikke til barn"));
        QVERIFY(window.memInfoIntern->isReadOnly());
    }

    void boxesShareTheHeight()
    {
        // With 70 and 470 the internal height is (470 - 70) / 2 = 200. The external box starts 20
        // below 70 + 200, at 290, and its height of 160 ends it at 450, which is 20 short of 470.
        const TfrmInfoVedSalg::BoxGeometry geometry = TfrmInfoVedSalg::boxGeometry(70, 470);
        QCOMPARE(geometry.internalHeight, 200);
        QCOMPARE(geometry.externalTop, 290);
        QCOMPARE(geometry.externalHeight, 160);
    }

private:
    std::unique_ptr<UpgradedDatabase> database_;
};

LUMORA_TEST_MAIN(TestDbInfoVedSalg)
#include "tst_db_infovedsalg.moc"
