/*
 * Runs the SMS dialog through its modal Execute and checks which phone numbers it lets through and
 * which message it starts with. Execute returns only when the dialog closes, so each test first
 * arms a zero-delay timer whose callback acts inside the dialog's own event loop. The dialog gets
 * its prompts and its templates from outside, here a scripted prompter and a fixed template
 * function. Text fields and results are read after Execute has returned, while the dialog object
 * still exists.
 */
#include "customers/NySMSDlg.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Only whether codes is null decides the answer; the integer and the codes themselves are ignored.
QList<SmsTemplate> twoTemplates(int, const QStringList* codes)
{
    if (!codes)
        return {};
    return {{1, QStringLiteral("Klar"), QStringLiteral("Ordren er klar"), QStringLiteral("READY")},
            {2, QStringLiteral("Sent"), QStringLiteral("Ordren er sendt"), QStringLiteral("SENT")}};
}

} // namespace

// "Send tilpasset SMS": what the operator may send, and which message it starts from.
class TestNySmsDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A number the dialog refuses keeps it open, the phone field focused.
    void phoneChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("digits");
        QTest::newRow("blank") << "  "
                               << "Du må oppgi et telefonnumer"
                               << "";
        QTest::newRow("letters") << "12a"
                                 << "Du må oppgi et gyldig telefonnumer"
                                 << "";
        // Brackets, hyphen, dot and slash are dropped and the digits close up: 22, 12, 34, 56 and
        // 7 become 221234567.
        QTest::newRow("punctuated") << "(22)12-34.56/7"
                                    << ""
                                    << "221234567";
        // Only the plus sign goes; the country code stays part of the number.
        QTest::newRow("with the country") << "+4791234567"
                                          << ""
                                          << "4791234567";
    }
    void phoneChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, digits);
        ScriptedPrompter prompter;
        // A row with an empty refusal scripts no message, so it also expects none to turn up.
        if (!refusal.isEmpty())
            prompter.expectMessage(refusal);
        TfrmNySMSDlg dialog(prompter, {});
        bool stayedOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.edTelefon->setText(typed);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            // An accepted click has already hidden the dialog here. A refused one leaves it open,
            // and without the reject below Execute would never return.
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                dialog.reject();
        });
        const bool sent = dialog.Execute(QString(), QStringLiteral("Hei"), -1, nullptr);
        QCOMPARE(prompter.problems(), QString());
        QCOMPARE(sent, refusal.isEmpty());
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        if (sent)
            QCOMPARE(dialog.PhoneNumber(), digits);
    }

    void defaultNumberShownAsItsDigits()
    {
        ScriptedPrompter prompter;
        TfrmNySMSDlg dialog(prompter, {});
        QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        // The callback does nothing but close the dialog, so the digits must have been put in the
        // field by Execute itself.
        dialog.Execute(QStringLiteral("+47 912 34 567"), QString(), -1, nullptr);
        QCOMPARE(dialog.edTelefon->text(), QStringLiteral("4791234567"));
    }

    void messageStartsFromTheFirstTemplateUnlessGivenOne_data()
    {
        QTest::addColumn<QString>("defaultMessage");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QString>("message");
        QTest::newRow("first template") << QString() << true << 2 << "Ordren er klar";
        // The default replaces only the starting text; both templates are still offered in the
        // list.
        QTest::newRow("the default wins") << "Din ordre 7 er klar" << true << 2 << "Din ordre 7 er klar";
        QTest::newRow("no list, no templates") << QString() << false << 0 << "";
    }
    void messageStartsFromTheFirstTemplateUnlessGivenOne()
    {
        QFETCH(QString, defaultMessage);
        QFETCH(bool, withList);
        QFETCH(int, offered);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        TfrmNySMSDlg dialog(prompter, twoTemplates);
        const QStringList codes{QStringLiteral("READY"), QStringLiteral("SENT")};
        QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        dialog.Execute(QStringLiteral("91234567"), defaultMessage, 7, withList ? &codes : nullptr);
        QCOMPARE(dialog.leMal->count(), offered);
        QCOMPARE(dialog.SmsMessage(), message);
        // Picking the second template replaces the message even where a default was given. The row
        // without a list has nothing to pick.
        if (offered > 0) {
            dialog.leMal->setCurrentIndex(1);
            QCOMPARE(dialog.SmsMessage(), QStringLiteral("Ordren er sendt"));
        }
    }
};

LUMORA_TEST_MAIN(TestNySmsDlg)
#include "tst_nysmsdlg.moc"
