/*
 * Turns presses on a numeric keypad into text in one edit field, or into keystrokes for the
 * focused control in direct mode. Typing keys meet in OnBButtonClick, which picks the mode; field
 * mode computes the new text itself, sets it and then tells the field's listeners and its data
 * binding. The quantity key takes another path: it reads the field as a number, runs it through
 * QuantityRule and emits QtyChanged when a quantity is taken. Initialize clears the field, so
 * SetEditControl has to come after it.
 */
#include "frame/ui/Tastatur.h"

#include "frame/ui/EditFieldBinding.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/KeySender.h"
#include "frame/ui/NumberFormat.h"
#include "frame/ui/QuantityRule.h"
#include "frame/ui/Tag.h"
#include "frame/ui/WidgetPrompter.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {
constexpr int KeyWidth = 72;
constexpr int KeyHeight = 60;

struct Selection
{
    int start;
    int length;
};

// Without a selection the result is the caret with length 0, so replacing the selection and
// inserting at the caret are the same operation.
Selection selectionOf(const QLineEdit* edit)
{
    if (edit->hasSelectedText())
        return {int(edit->selectionStart()), int(edit->selectedText().size())};
    return {edit->cursorPosition(), 0};
}

bool canTakeFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}
} // namespace

TfraTastatur::TfraTastatur(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraTastatur"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(2, 2, 2, 2);

    // It has its own click handler; connected as a typing key, it would also send its caption as
    // text in direct mode.
    btnAntall = addKey(QStringLiteral("Antall (x)"), "btnAntall", false);
    connect(btnAntall, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { btnAntallClick(); }); });
    btnClear = addKey(QStringLiteral("Clear"), "btnClear");
    bBtnBackSpace = addKey(QStringLiteral("BkSp"), "bBtnBackSpace");
    grid->addWidget(btnAntall, 0, 0, 1, 2);
    grid->addWidget(btnClear, 0, 2);
    grid->addWidget(bBtnBackSpace, 0, 3);

    const char* digitNames[] = {"btn0", "btn1", "btn2", "btn3", "btn4",
                                "btn5", "btn6", "btn7", "btn8", "btn9"};
    QPushButton* digits[10];
    for (int digit = 0; digit <= 9; ++digit)
        digits[digit] = addKey(QString::number(digit), digitNames[digit]);
    btn0 = digits[0];
    // Puts 1-2-3 at the bottom and 7-8-9 at the top: digit 1 lands in row 3, column 0 and digit 9
    // in row 1, column 2.
    for (int digit = 1; digit <= 9; ++digit)
        grid->addWidget(digits[digit], 3 - (digit - 1) / 3, (digit - 1) % 3);
    btn00 = addKey(QStringLiteral("00"), "btn00");
    btnComma = addKey(QStringLiteral(","), "btnComma");
    grid->addWidget(btn0, 4, 0);
    grid->addWidget(btn00, 4, 1);
    grid->addWidget(btnComma, 4, 2);

    btnMinus = addKey(QStringLiteral("-"), "btnMinus");
    // Hidden until a window shows it through the public member.
    btnMinus->hide();
    grid->addWidget(btnMinus, 1, 3);
    btnEnter = addKey(QStringLiteral("Enter"), "btnEnter");
    grid->addWidget(btnEnter, 2, 3, 3, 1);
}

QPushButton* TfraTastatur::addKey(const QString& caption, const char* name, bool typesKey)
{
    auto* key = new QPushButton(caption, this);
    key->setObjectName(QString::fromLatin1(name));
    key->setFocusPolicy(Qt::NoFocus);
    key->setMinimumSize(KeyWidth, KeyHeight);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font;
    font.setBold(true);
    key->setFont(font);
    if (typesKey)
        connect(key, &QPushButton::clicked, this,
                [this, key] { TfraExceptionHandler::Guard([this, key] { OnBButtonClick(key); }); });
    return key;
}

void TfraTastatur::Initialize()
{
    // Drops the binding together with the field. The quantity, its limits and the clear value are
    // left as they are.
    SetEditControl(nullptr);
    fFloatFormat = QStringLiteral("0.00");
    fDirectMode = false;
}

void TfraTastatur::SetEditControl(QLineEdit* edit, EditFieldBinding* binding)
{
    // The keypad keeps a plain pointer and does not own the field, so set another field or null
    // before this one is destroyed.
    FEditControl = edit;
    binding_ = edit ? binding : nullptr;
}

Prompter& TfraTastatur::prompter() const
{
    return prompter_ ? *prompter_ : WidgetPrompter::instance();
}

void TfraTastatur::OnBButtonClick(QPushButton* key)
{
    if (fDirectMode)
        keyInDirectMode(key);
    else
        keyInFieldMode(key);
}

void TfraTastatur::keyInDirectMode(QPushButton* key)
{
    if (key == btnClear) {
        KeySender::selectAll();
        KeySender::backspace();
    } else if (key == bBtnBackSpace) {
        KeySender::backspace();
    } else if (key == btnEnter) {
        KeySender::carriageReturn();
    } else if (key == btnComma) {
        // The key sends the separator in use, which need not be the comma on its caption.
        KeySender::typeText(NumberFormat::decimalSeparator());
    } else {
        KeySender::typeText(key->text());
    }
}

void TfraTastatur::keyInFieldMode(QPushButton* key)
{
    QLineEdit* edit = FEditControl;
    if (!edit)
        return;

    // The field's tag is 1 while a key is handled. Only the call that found 0 puts it back, so a
    // nested key press does not clear it too early.
    const bool ownsKey = Tag::of(edit) == 0;
    if (ownsKey)
        Tag::set(edit, 1);
    int caretAfterBackspace = -1;
    // Runs on leaving the method, also when a step below raises. The variables it captures by
    // reference must therefore be declared before it.
    const auto finish = qScopeGuard([&] {
        if (ownsKey)
            Tag::set(edit, 0);
        if (canTakeFocus(edit))
            edit->setFocus();
        // With the caret at 4 and nothing selected, backspace records 4 and the caret ends at 3.
        // At the start it records 1 and stays at 0.
        if (key == bBtnBackSpace && caretAfterBackspace >= 0)
            edit->setCursorPosition(qBound(0, caretAfterBackspace - 1, int(edit->text().size())));
        else
            edit->setCursorPosition(int(edit->text().size()));
        // Leaves the clear value selected, so the next digit replaces it instead of being added to
        // it.
        if (key == btnClear)
            edit->selectAll();
    });

    // Enter does not return here: the steps below leave the text alone, but LastString is emptied
    // and the binding is written.
    if (key == btnEnter) {
        if (canTakeFocus(edit))
            edit->setFocus();
        KeySender::carriageReturn();
    }

    if (binding_)
        binding_->ensureEditing();

    const QString before = edit->text();
    const Selection selection = selectionOf(edit);
    QString after = before;
    bool textUnchangedByKey = false;

    // "00" is named separately because the digit test accepts one-character captions only.
    if (key == btnComma)
        FLastString = NumberFormat::decimalSeparator();
    else if (key == btnMinus || key == btn00 || (key->text().size() == 1 && key->text().at(0).isDigit()))
        FLastString = key->text();
    else
        FLastString.clear();

    if (key == btnClear) {
        after = FClearValue;
    } else if (key == bBtnBackSpace) {
        if (selection.start > 0) {
            after.remove(selection.start - 1, 1);
            caretAfterBackspace = selection.start + selection.length;
        } else {
            caretAfterBackspace = selection.start + 1;
        }
    } else if (!FLastString.isEmpty()) {
        if (key == btnMinus) {
            // The minus goes in front wherever the caret is, so "12" becomes "-12". With
            // everything selected, or an empty field, the text becomes "-".
            after = selection.length == before.size() ? QStringLiteral("-") : QStringLiteral("-") + before;
        } else {
            after =
                before.left(selection.start) + FLastString + before.mid(selection.start + selection.length);
            // Too long a result is dropped whole: with room for 5, "00" after "1234" adds nothing
            // rather than one zero.
            if (after.size() > edit->maxLength())
                after = before;
        }
        // Typing 5 over a selected "5" leaves equal text, yet listeners are still told of the key.
        textUnchangedByKey = after == before;
    }

    if (after != before || textUnchangedByKey) {
        {
            // Silences setText so that listeners hear of the key once, from the emit below, after
            // the keys' enabled state is updated.
            const QSignalBlocker quiet(edit);
            edit->setText(after);
        }
        keypadChange();
        Q_EMIT edit->textChanged(edit->text());
    }

    if (binding_)
        binding_->writeText(edit->text());
}

void TfraTastatur::keypadChange()
{
    // Needs a field. Allows one separator and one minus, and no backspace on empty text.
    const QString text = FEditControl->text();
    btnComma->setEnabled(!text.contains(NumberFormat::decimalSeparator()));
    btnMinus->setEnabled(!text.contains(QLatin1Char('-')));
    bBtnBackSpace->setEnabled(!text.isEmpty());
}

void TfraTastatur::btnAntallClick()
{
    if (!FEditControl)
        return;
    bool ok = false;
    const double wanted = QLocale().toDouble(FEditControl->text(), &ok);
    // Empty or unreadable text counts as 1.
    SetQty(ok ? wanted : 1);
}

void TfraTastatur::SetQty(double qty)
{
    // Built for each call, so changed limits apply at once.
    QuantityRule rule(prompter());
    rule.ZeroQtyAllowed = fZeroQtyAllowed;
    rule.MaxQtyAllowed = fMaxQtyAllowed;
    const std::optional<double> taken = rule.decide(qty);
    // The field is reset before the outcome is looked at, so a refused number does not stay in it.
    if (FEditControl)
        FEditControl->setText(FClearValue);
    // A refusal keeps the old quantity and caption and emits nothing.
    if (!taken)
        return;
    FQty = *taken;
    btnAntall->setText(QStringLiteral("Antall %1").arg(NumberFormat::formatFloat(fFloatFormat, FQty)));
    Q_EMIT QtyChanged(FQty);
}

#include "moc_Tastatur.cpp"
