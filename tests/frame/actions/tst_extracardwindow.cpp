/*
 * Tests the extra card window on top of a real registration object, with doubles for the login,
 * the store and the prompter. The window gets a callback that supplies the chosen employee, so no
 * selection list is needed. Control visibility follows the settings, and a chosen name has to pass
 * from the callback through the registration into the name field and finally into the stored row.
 * Controls are found by object name, so renaming one breaks the test.
 */
#include "frame/actions/EkstrakortInnmelding.h"
#include "frame/config/IniDocument.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace {

class ExtraCardConfirmingLogin final : public IConfirmingLogin
{
public:
    // No confirmation is switched on in these tests, so an empty answer does not hinder the
    // registration.
    std::optional<RegistrationEmployee> Login() override { return std::nullopt; }
};

class ExtraCardStore final : public IExtraCardStore
{
public:
    bool Insert(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                const QString& koblettilAnId) override
    {
        rows << QStringList{eaoAnId, navn, utlevAvAnId, koblettilAnId}.join(QLatin1Char('|'));
        return true;
    }
    QStringList rows;
};

} // namespace

class TestExtraCardWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSettingsTheNameCannotBeTyped()
    {
        IniDocument ini;
        ExtraCardConfirmingLogin login;
        ExtraCardStore store;
        ScriptedPrompter prompter;
        ExtraCardRegistration registration(ini, login, store, prompter, QStringLiteral("20"));
        TfrmEkstrakortInnmelding window(registration, [] { return std::nullopt; });
        QCOMPARE(window.windowTitle(), QStringLiteral("Innmelding av ekstrakort"));
        // isHidden is used because the window is never shown here: isVisible would be false for
        // every child and prove nothing.
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("btnVelgAnsatt"))->isHidden());
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("fraTastaturFull"))->isHidden());
        // With neither the keyboard nor the employee choice on offer, there is no way to enter a
        // name, so the OK button stays off too.
        QVERIFY(!window.findChild<QLineEdit*>(QStringLiteral("meNavn"))->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled());
    }

    void chosenEmployeeNamesTheClerk_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("chosen") << true << "Ola" << true;
        QTest::newRow("cancelled") << false << "" << false;
    }
    void chosenEmployeeNamesTheClerk()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, name);
        QFETCH(bool, okEnabled);
        IniDocument ini;
        // Makes the button for choosing an employee available, which the driver below clicks.
        ini.WriteBool(QStringLiteral("General"), QStringLiteral("EnableLinkExtraCardToEmployee"), true);
        ExtraCardConfirmingLogin login;
        ExtraCardStore store;
        ScriptedPrompter prompter;
        ExtraCardRegistration registration(ini, login, store, prompter, QStringLiteral("20"));
        // Returning nothing plays a cancelled choice. The blanks in the other answer check that
        // the window shows the trimmed name.
        TfrmEkstrakortInnmelding window(registration, [chosen]() -> std::optional<RegistrationEmployee> {
            if (!chosen)
                return std::nullopt;
            return RegistrationEmployee{QStringLiteral(" 11 "), QStringLiteral(" Ola ")};
        });
        QString shownName;
        // Starts as the opposite of what is expected, so the comparison fails if the driver's
        // function never runs.
        bool okWasEnabled = !okEnabled;
        // Has to be set up before exec, which does not return until the dialog closes. The values
        // are copied out inside the function, while the dialog is still open.
        ModalDriver::onNextModal([&](QWidget* shown) {
            ModalDriver::click(shown, "btnVelgAnsatt");
            shownName = window.meNavn->text();
            okWasEnabled = window.OKBtn->isEnabled();
            ModalDriver::click(shown, "OKBtn");
        });
        // Clicking a disabled OK button has no effect in Qt, so the cancelled row must not end as
        // accepted.
        QCOMPARE(window.exec(), int(chosen ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(shownName, name);
        QCOMPARE(okWasEnabled, okEnabled);
        QCOMPARE(window.EAO_KOBLETTIL_AN_ID(), chosen ? QStringLiteral("11") : QString());
        // For the chosen row this gives "20|Ola||11": card 20, the trimmed name, no confirming
        // employee, and the linked number 11.
        QCOMPARE(store.rows, chosen ? QStringList{QStringLiteral("20|Ola||11")} : QStringList());
        QCOMPARE(prompter.problems(), QString());
    }
};

// This test creates widgets, which need a QApplication, so it uses another main macro than the
// tests without windows.
LUMORA_TEST_MAIN(TestExtraCardWindow)
#include "tst_extracardwindow.moc"
