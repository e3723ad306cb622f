/*
 * Clicks the buttons of the on-screen keypad and checks what ends up in a line edit. Before every
 * test function and data row, init() builds a new window, attaches the keypad to the field and
 * gives it an empty scripted prompter. A test scripts the dialogs it expects before pressing the
 * key that raises them, and cleanup() fails it if the prompter reports problems. The tests work on
 * the attached field except the last, which switches to direct mode and types into whichever
 * control has the focus.
 */
#include "frame/ui/EditFieldBinding.h"
#include "frame/ui/Tastatur.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Logs calls in the order they arrive, so a test can compare the whole sequence in one go.
class RecordingBinding final : public EditFieldBinding
{
public:
    QStringList calls;
    void ensureEditing() override { calls << QStringLiteral("edit"); }
    void writeText(const QString& text) override { calls << QStringLiteral("write ") + text; }
};
} // namespace

class TestTastatur : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // The window owns the field and the keypad as their Qt parent, so both pointers dangle from
    // cleanup() until the next init().
    QLineEdit* field = nullptr;
    TfraTastatur* keypad = nullptr;
    ScriptedPrompter prompter;

    // Looks the button up by its object name at any depth below the keypad; an unknown name gives
    // null.
    QPushButton* key(const char* name) { return keypad->findChild<QPushButton*>(QString::fromLatin1(name)); }
    void press(const char* name)
    {
        QPushButton* button = key(name);
        // On failure this macro returns from press() only, so pressAll() and the calling test
        // carry on with their next statements.
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void pressAll(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            press(name);
    }

private Q_SLOTS:
    // The expected texts rely on this locale's decimal comma, as in "3,50"; it is set once for the
    // whole run.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    void init()
    {
        // Assigning a new prompter drops expectations left by the previous test while its address
        // stays the same.
        prompter = ScriptedPrompter();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        keypad = new TfraTastatur(window.get());
        layout->addWidget(field);
        layout->addWidget(keypad);
        keypad->Initialize();
        keypad->SetEditControl(field);
        keypad->setPrompter(&prompter);
        window->show();
        // A widget gets the keyboard focus only in an active window, so the focus checks depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get(), HangGuardMs));
        field->setFocus();
    }

    void cleanup()
    {
        // A failure here returns before the reset; the next init() then replaces the window
        // instead.
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
        window.reset();
    }

    void keysTypeIntoTheField()
    {
        pressAll({"btn1", "btn2", "btnComma"});
        QCOMPARE(field->text(), QStringLiteral("12,"));
        QCOMPARE(keypad->LastString(), QStringLiteral(","));
        // One comma is the limit: the key goes off once the text holds one and comes back when
        // backspace removes it.
        QVERIFY(!key("btnComma")->isEnabled());
        // Clicking a key must leave the focus in the field, or the caret would be lost between two
        // keys.
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->cursorPosition(), 3);

        press("bBtnBackSpace");
        QCOMPARE(field->text(), QStringLiteral("12"));
        QVERIFY(key("btnComma")->isEnabled());
        pressAll({"btnComma", "btn5", "btn00"});
        QCOMPARE(field->text(), QStringLiteral("12,500"));
    }

    void keyReplacesTheSelection()
    {
        field->setText(QStringLiteral("12345"));
        // Selects "234", which the 9 replaces. The caret is expected at the end, 3, not just
        // behind the new digit at 2.
        field->setSelection(1, 3);
        press("btn9");
        QCOMPARE(field->text(), QStringLiteral("195"));
        QCOMPARE(field->cursorPosition(), 3);
    }

    void doubleZeroBeyondTheMaximumLengthChangesNothing()
    {
        field->setMaxLength(5);
        field->setText(QStringLiteral("1234"));
        field->setCursorPosition(4);
        QSignalSpy changes(field, &QLineEdit::textChanged);
        // Four of five characters are taken, so "00" would make six. The key is refused whole; it
        // does not add a single zero.
        press("btn00");
        QCOMPARE(field->text(), QStringLiteral("1234"));
        QCOMPARE(changes.count(), 1); // the field's own change handler still hears of the key
    }

    void backspace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("caret at the start does nothing") << "123" << 0 << 0 << "123" << 0;
        // The character before the caret goes: caret 2 in "123" removes the 2 and moves the caret
        // to 1.
        QTest::newRow("caret after the 2") << "123" << 2 << 0 << "13" << 1;
        QTest::newRow("caret at the end") << "123" << 3 << 0 << "12" << 2;
        // With "23" selected it is the 1 in front that goes, and the caret moves from 3 to 2. This
        // differs from an ordinary line edit, where backspace deletes the selection.
        QTest::newRow("selection keeps its characters") << "1234" << 1 << 2 << "234" << 2;
    }

    void backspace()
    {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, result);
        QFETCH(int, caret);
        field->setText(text);
        // Without a selection, selectionStart serves as the caret position.
        if (selectionLength > 0)
            field->setSelection(selectionStart, selectionLength);
        else
            field->setCursorPosition(selectionStart);
        press("bBtnBackSpace");
        QCOMPARE(field->text(), result);
        QCOMPARE(field->cursorPosition(), caret);
    }

    void backspaceIsDisabledOnAnEmptyField()
    {
        field->setText(QStringLiteral("1"));
        press("bBtnBackSpace");
        QCOMPARE(field->text(), QString());
        QVERIFY(!key("bBtnBackSpace")->isEnabled());
    }

    void minus_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("result");
        // After setText() the caret stands behind the 2, yet the minus goes in front. Only a full
        // selection is replaced by it.
        QTest::newRow("in front") << false << "-12";
        QTest::newRow("whole text selected") << true << "-";
    }

    void minus()
    {
        QFETCH(bool, selectAll);
        QFETCH(QString, result);
        // Shown explicitly, so the click does not depend on whether the keypad starts with this
        // key visible.
        keypad->btnMinus->show();
        field->setText(QStringLiteral("12"));
        if (selectAll)
            field->selectAll();
        press("btnMinus");
        QCOMPARE(field->text(), result);
        QVERIFY(!key("btnMinus")->isEnabled());
    }

    void clearPutsTheClearValueSelected()
    {
        keypad->SetClearValue(QStringLiteral("0"));
        field->setText(QStringLiteral("123"));
        press("btnClear");
        QCOMPARE(field->text(), QStringLiteral("0"));
        // The clear value is left selected, so the next digit replaces it instead of being
        // appended.
        QCOMPARE(field->selectedText(), QStringLiteral("0"));
        QCOMPARE(keypad->LastString(), QString());
    }

    void enterReachesTheField()
    {
        QSignalSpy enter(field, &QLineEdit::returnPressed);
        press("btnEnter");
        QTRY_COMPARE_WITH_TIMEOUT(enter.count(), 1, HangGuardMs);
    }

    void withoutFieldNothingHappens()
    {
        // Detaches the field while it stays in the window; digits, clear and quantity must then
        // all leave it alone.
        keypad->SetEditControl(nullptr);
        field->setText(QStringLiteral("5"));
        pressAll({"btn1", "btnClear", "btnAntall"});
        QCOMPARE(field->text(), QStringLiteral("5"));
    }

    void boundFieldIsEditedAndWrittenBack()
    {
        RecordingBinding binding;
        keypad->SetEditControl(field, &binding);
        pressAll({"btn4", "btn2"});
        // Each key first asks for edit mode and afterwards writes the whole text, "4" and then
        // "42", not just the added digit.
        QCOMPARE(binding.calls, QStringList({"edit", "write 4", "edit", "write 42"}));
    }

    void quantity_data()
    {
        // An empty message or question means that none is expected, and answer counts only with a
        // question. A max of 0 sets no limit: 150 passes with it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("zeroAllowed");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("caption");
        QTest::newRow("letters give 1") << "abc" << false << 0.0 << ""
                                        << "" << false << 1.0 << "Antall 1,00";
        QTest::newRow("plain") << "3,5" << false << 0.0 << ""
                               << "" << false << 3.5 << "Antall 3,50";
        QTest::newRow("150 confirmed")
            << "150" << false << 0.0 << ""
            << "Du prøver å sette antall til 150,00. Er dette korrekt ?" << true << 150.0 << "Antall 150,00";
        QTest::newRow("just below 100") << "99,99" << false << 0.0 << ""
                                        << "" << false << 99.99 << "Antall 99,99";
        QTest::newRow("exactly 100 asks")
            << "100" << false << 0.0 << ""
            << "Du prøver å sette antall til 100,00. Er dette korrekt ?" << true << 100.0 << "Antall 100,00";
        // A refused quantity ends as 0 with "(x)" in the caption, the same as one above the
        // maximum. A forbidden 0 becomes 1 instead.
        QTest::newRow("150 refused") << "150" << false << 0.0 << ""
                                     << "Du prøver å sette antall til 150,00. Er dette korrekt ?" << false
                                     << 0.0 << "Antall (x)";
        QTest::newRow("0 not allowed") << "0" << false << 0.0 << "Antall kan ikke settes mindre enn 1"
                                       << "" << false << 1.0 << "Antall 1,00";
        QTest::newRow("0 allowed") << "0" << true << 0.0 << ""
                                   << "" << false << 0.0 << "Antall 0,00";
        QTest::newRow("above the maximum") << "5" << false << 3.0 << "Antall kan ikke settes større enn 3,00"
                                           << "" << false << 0.0 << "Antall (x)";
    }

    void quantity()
    {
        QFETCH(QString, typed);
        QFETCH(bool, zeroAllowed);
        QFETCH(double, max);
        QFETCH(QString, message);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(double, qty);
        QFETCH(QString, caption);
        if (!message.isEmpty())
            prompter.expectMessage(message);
        if (!question.isEmpty())
            prompter.expectQuestion(question, answer);
        keypad->SetZeroQtyAllowed(zeroAllowed);
        keypad->SetMaxQtyAllowed(max);
        keypad->SetClearValue(QStringLiteral("1"));
        field->setText(typed);
        press("btnAntall");
        QCOMPARE(keypad->Qty(), qty);
        QCOMPARE(keypad->btnAntall->text(), caption);
        // The field returns to the clear value in every row, also when the quantity was turned
        // down.
        QCOMPARE(field->text(), QStringLiteral("1"));
    }

    void directModeTypesIntoTheFocusedControl()
    {
        // A second field takes the focus, so the keypad's attached field can prove at the end that
        // direct mode bypassed it.
        auto* other = new QLineEdit(window.get());
        window->layout()->addWidget(other);
        other->show();
        other->setText(QStringLiteral("gammel tekst"));
        other->setFocus();
        keypad->SetDirectMode(true);

        press("btnClear");
        // Polled because the typed keys may reach the control only once the event loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(other->text(), QString(), HangGuardMs);
        pressAll({"btn7", "btnComma", "btn00"});
        QTRY_COMPARE_WITH_TIMEOUT(other->text(), QStringLiteral("7,00"), HangGuardMs);
        // Backspace removes one character even though "00" typed two, hence "7,0".
        press("bBtnBackSpace");
        QTRY_COMPARE_WITH_TIMEOUT(other->text(), QStringLiteral("7,0"), HangGuardMs);
        QCOMPARE(field->text(), QString());
    }
};

LUMORA_TEST_MAIN(TestTastatur)
#include "tst_tastatur.moc"
