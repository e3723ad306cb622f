/*
 * Sells a product through the sale window against a test database and works the survey dialog that
 * comes up with the payment. Each test writes its own surveys, builds a till that is told how many
 * are active, and queues a lambda that acts on the dialog from inside its modal loop. The lambda
 * only records what it saw in locals, and the checks run once the payment action has returned.
 * Both tests share one database: the survey tables are emptied before each, while the receipts
 * stay.
 */
#include "customers/UndersokelseDlg.h"
#include "fiscal/SigningKey.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// Searches only the page now shown, at any depth, so an equal text on another survey's page is not
// picked. Gives nullptr when the page has no such button.
QPushButton* answerButton(TfrmUndersokelseDlg& survey, const QString& text)
{
    for (QPushButton* button : survey.pcQuestions->currentWidget()->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

// "Undersøkelse" after a paid sale: a page per active survey, one press per survey, the answers stored
// with the receipt.
class TestDbWindowSurvey : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    // Sells one product and pays it in cash with the surveys the main window counted.
    void sellAndPay(SaleWindowRig& till)
    {
        // A failing QVERIFY leaves only this helper: the failure is recorded, but the calling test
        // carries on with its own checks.
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7101"));
        till.action("actiPayment")->trigger();
    }
    qint64 lastReceipt()
    {
        // Receipts of earlier tests stay in ORDRE, so the newest sale is found by its highest id.
        return connection().query("SELECT MAX(OR_ID) AS N FROM ORDRE").first("N").toLongLong();
    }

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
    void init()
    {
        // Stored answers go first, then the options, then the surveys, so that no row is deleted
        // while another still points to it.
        connection().exec("DELETE FROM ORDREUNDERSOKELSELINJE");
        connection().exec("DELETE FROM UNDERSOKELSELINJE");
        connection().exec("DELETE FROM UNDERSOKELSE");
    }

    void twoSurveysTakeOneAnswerEach()
    {
        // Survey 2 sorts before survey 1, so the expected page order is the reverse of the ids.
        // Survey 3 sorts ahead of both, but its single option is inactive and it must give no
        // page.
        connection().exec(
            "INSERT INTO UNDERSOKELSE (US_ID, US_NAVN, US_AKTIV, US_TYPE, US_SORTERING) VALUES "
            "(1, 'Fornøyd?', 1, 0, 2), (2, 'Hvordan fant du oss?', 1, 0, 1), (3, 'Uten valg', 1, 0, 0)");
        connection().exec(
            "INSERT INTO UNDERSOKELSELINJE (USL_ID, USL_US_ID, USL_AKTIV, USL_KATEGORI, USL_SORTERING, "
            "USL_TEKST, "
            "USL_FARGE) VALUES (11, 1, 1, 'Service', 1, 'Ja', 255), (12, 1, 1, 'Vare', 1, 'Nei', NULL), "
            "(21, 2, 1, 'Kanal', 1, 'Avis', NULL), (22, 2, 1, 'Kanal', 2, 'Nett', NULL), "
            "(31, 3, 0, 'Kanal', 1, 'Av', NULL)");
        SalesScreenFacts facts;
        facts.activeSurveyCount = 3;
        SaleWindowRig till(connection(), database_->folder(), "[Survey]\r\nCancelEnabled=0\r\n", {}, facts);
        QStringList titles;
        int pages = 0;
        int panelsOfFirst = 0;
        // Starts at the value the test rejects, so the check also fails when the dialog never came
        // up.
        bool cancelEnabled = true;
        bool closed = false;
        // Queued before the sale, because the dialog runs inside the payment action and nothing
        // after sellAndPay() could reach it while it is open.
        QTimer::singleShot(0, [&] {
            auto* survey = qobject_cast<TfrmUndersokelseDlg*>(QApplication::activeModalWidget());
            if (!survey)
                return;
            pages = survey->pcQuestions->count();
            cancelEnabled = survey->CancelBtn->isEnabled();
            titles.append(survey->pnlTitle->text());
            QTest::mouseClick(answerButton(*survey, QStringLiteral("Nett")), Qt::LeftButton);
            titles.append(survey->pnlTitle->text());
            // The first press has moved on to survey 1, whose options lie in two categories,
            // Service and Vare: one group box for each.
            panelsOfFirst = int(survey->pcQuestions->currentWidget()->findChildren<QGroupBox*>().size());
            QTest::mouseClick(answerButton(*survey, QStringLiteral("Nei")), Qt::LeftButton);
            closed = !survey->isVisible();
            // A dialog still open here would keep sellAndPay() from returning, so it is closed and
            // the check on closed reports it.
            if (!closed)
                survey->reject();
        });
        sellAndPay(till);
        QCOMPARE(pages, 2);
        QCOMPARE(titles, (QStringList{"Hvordan fant du oss?", "Fornøyd?"}));
        QCOMPARE(panelsOfFirst, 2);
        QVERIFY(!cancelEnabled);
        QVERIFY(closed);
        const db::Rows answers = connection().query(
            "SELECT OUSL_USL_ID, OUSL_OR_ID FROM ORDREUNDERSOKELSELINJE ORDER BY OUSL_USL_ID");
        QCOMPARE(answers.size(), 2);
        // The rows come by option id, not in the order pressed: 12 ("Nei") is read before 22
        // ("Nett").
        QCOMPARE(answers.value(0, "OUSL_USL_ID").toLongLong(), 12);
        QCOMPARE(answers.value(1, "OUSL_USL_ID").toLongLong(), 22);
        QCOMPARE(answers.value(0, "OUSL_OR_ID").toLongLong(), lastReceipt());
        QCOMPARE(answers.value(1, "OUSL_OR_ID").toLongLong(), lastReceipt());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void withoutAnyOptionTheWindowCanBeCancelled()
    {
        connection().exec(
            "INSERT INTO UNDERSOKELSE (US_ID, US_NAVN, US_AKTIV, US_TYPE) VALUES (1, 'Tom', 1, 0)");
        SalesScreenFacts facts;
        facts.activeSurveyCount = 1;
        SaleWindowRig till(connection(), database_->folder(), "[Survey]\r\nCancelEnabled=0\r\n", {}, facts);
        int pages = -1;
        bool cancelEnabled = false;
        QTimer::singleShot(0, [&] {
            auto* survey = qobject_cast<TfrmUndersokelseDlg*>(QApplication::activeModalWidget());
            if (!survey)
                return;
            pages = survey->pcQuestions->count();
            // The setting still says CancelEnabled=0, but without a page there is no answer to
            // press, so Cancel has to be the way out.
            cancelEnabled = survey->CancelBtn->isEnabled();
            QTest::mouseClick(survey->CancelBtn, Qt::LeftButton);
        });
        sellAndPay(till);
        QCOMPARE(pages, 0);
        QVERIFY(cancelEnabled);
        QVERIFY(connection().query("SELECT OUSL_OR_ID FROM ORDREUNDERSOKELSELINJE").isEmpty());
    }
};

LUMORA_TEST_MAIN(TestDbWindowSurvey)
#include "tst_db_windowsurvey.moc"
