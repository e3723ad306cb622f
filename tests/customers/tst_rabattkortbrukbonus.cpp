/*
 * Opens the bonus window modally, reads what it shows and presses one of its buttons. ShowModal
 * blocks until the window closes, so a timer armed beforehand does the reading and clicking from
 * inside the modal loop. What it sees is stored in local variables and compared once ShowModal has
 * returned.
 */
#include "customers/RabattkortBrukBonus.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The window shows the offer as it is given and answers with the button pressed.
class TestRabattkortBrukBonus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theOfferIsShownAndAnsweredByItsButtons_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        // With an empty message the label itself must be hidden, not just blank.
        QTest::newRow("OK without a message") << ""
                                              << "OKBtn" << true;
        QTest::newRow("OK with the message")
            << "Opptjent bonus er 250,00, men kun 199,90 kan benyttes nå fordi "
               "bonus ikke kan overstige bongsum."
            << "OKBtn" << true;
        QTest::newRow("Avbryt") << ""
                                << "CancelBtn" << false;
    }
    void theOfferIsShownAndAnsweredByItsButtons()
    {
        QFETCH(QString, message);
        QFETCH(QString, button);
        TfrmRabattkortBrukBonus window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Rabattkort bonus"));
        QStringList seen;
        bool messageShown = false;
        bool okWasDefault = false;
        QTimer::singleShot(0, [&] {
            // The window is looked up as the active modal widget, which also proves that ShowModal
            // opened it modally.
            auto* shown = qobject_cast<TfrmRabattkortBrukBonus*>(QApplication::activeModalWidget());
            QVERIFY(shown);
            // The fields are found by object name, and their order here must match the list that
            // seen is compared with.
            for (const char* field : {"edSumBong", "edBonus", "edAaBetale"})
                seen.append(shown->findChild<QLineEdit*>(QString::fromLatin1(field))->text());
            auto* line = shown->findChild<QLabel*>(QStringLiteral("lblMsg"));
            messageShown = line->isVisible() && line->text() == message;
            okWasDefault = shown->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isDefault();
            // The click closes the window, so everything to be observed is read before it.
            QTest::mouseClick(shown->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        // QTEST compares the result with the row's accepted column.
        QTEST(window.ShowModal({"199,90", "199,90", "0,00", message}), "accepted");
        QCOMPARE(seen, (QStringList{"199,90", "199,90", "0,00"}));
        QCOMPARE(messageShown, !message.isEmpty());
        QVERIFY(okWasDefault);
    }
};

LUMORA_TEST_MAIN(TestRabattkortBrukBonus)
#include "tst_rabattkortbrukbonus.moc"
