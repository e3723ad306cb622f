/*
 * Shows a full on-screen keyboard whose letter captions and typed values come from a keyboard
 * layout read through a KeyboardLayoutSource. Initialize chooses the layout from the configuration
 * and loads it into the key collection; applyLayout then writes captions and visibility for the
 * current Shift, Alt and Alt Gr states. Typing presses, Enter, Clear and BkSp go through clicked
 * to OnButtonClick, which either sends keystrokes or edits the assigned field. Buttons and layout
 * rows are matched by tag, so a tag given in the constructor must agree with the layout data.
 */
#include "frame/ui/TastaturFull.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/KeyboardLayoutSource.h"
#include "frame/ui/KeySender.h"
#include "frame/ui/Tag.h"
#include "frame/ui/TextFieldAccess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int KeySize = 56;
constexpr int DotNoTag = 45;
constexpr int DotComTag = 46;

// Shared by the keyboards that have no services of their own. They are not owned and must outlive
// their use.
const IniAccess* defaultConfiguration = nullptr;
KeyboardLayoutSource* defaultLayouts = nullptr;

// Keys whose caption and visibility follow the layout.
bool followsLayout(int tag)
{
    return (tag >= 10 && tag <= 38) || tag >= 44;
}

bool lettersOrFirstDash(int tag)
{
    return tag >= 10 && tag <= 39;
}

// Ignores case; an unknown or empty name gives the Norwegian layout.
TKeyboardLayout layoutNamed(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("SE"))
        return TKeyboardLayout::SE;
    if (upper == QLatin1String("FI"))
        return TKeyboardLayout::FI;
    if (upper == QLatin1String("EE"))
        return TKeyboardLayout::EE;
    if (upper == QLatin1String("UK"))
        return TKeyboardLayout::UK;
    return TKeyboardLayout::NO;
}

// A button shows "&" as a mnemonic marker unless it is doubled.
QString captionOf(const QString& value)
{
    QString caption = value;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool fullKeyboardCanTakeFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}
} // namespace

void TfraTastaturFull::setDefaultServices(const IniAccess* configuration, KeyboardLayoutSource* layouts)
{
    // Must be called before the first Initialize, which reads these once and does nothing after it
    // has succeeded.
    defaultConfiguration = configuration;
    defaultLayouts = layouts;
}

TfraTastaturFull::TfraTastaturFull(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraTastaturFull"));
    auto* rows = new QVBoxLayout(this);
    rows->setSpacing(4);
    rows->setContentsMargins(2, 2, 2, 2);
    auto row = [rows] {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        rows->addLayout(line);
        return line;
    };

    QHBoxLayout* row1 = row();
    const QString digits = QStringLiteral("1234567890");
    // The tag is the position in the row, not the digit: tag 0 is "1" and tag 9 is "0".
    for (int tag = 0; tag <= 9; ++tag)
        row1->addWidget(addKey(digits.mid(tag, 1), tag), 2);
    btnBkSp = addControlKey(QStringLiteral("BkSp"), "btnBkSp");
    row1->addWidget(btnBkSp, 3);

    QHBoxLayout* row2 = row();
    const QString top = QStringLiteral("QWERTYUIOPÅ");
    for (int tag = 10; tag <= 20; ++tag)
        row2->addWidget(addKey(top.mid(tag - 10, 1), tag), 2);
    // Sits outside the letters' tag run but still follows the layout, which decides whether it is
    // shown.
    QPushButton* otilde = addKey(QStringLiteral("Õ"), 44);
    otilde->hide();
    row2->addWidget(otilde, 2);
    btnEnter = addControlKey(QStringLiteral("Enter"), "btnEnter");
    row2->addWidget(btnEnter, 3);

    QHBoxLayout* row3 = row();
    const QString home = QStringLiteral("ASDFGHJKL");
    for (int tag = 21; tag <= 29; ++tag)
        row3->addWidget(addKey(home.mid(tag - 21, 1), tag), 2);
    // This caption and the next are replaced when the layout is applied, since tags 30 and 31
    // follow it.
    row3->addWidget(addKey(QStringLiteral("ÆØ Ö"), 30), 2);
    row3->addWidget(addKey(QStringLiteral("ØÆ Ä"), 31), 2);
    row3->addSpacing(KeySize / 2);

    QHBoxLayout* row4 = row();
    row4->addWidget(addKey(QStringLiteral("-"), 39), 2);
    row4->addWidget(addKey(QStringLiteral("."), 41), 2);
    const QString bottom = QStringLiteral("ZXCVBNM");
    for (int tag = 32; tag <= 38; ++tag)
        row4->addWidget(addKey(bottom.mid(tag - 32, 1), tag), 2);
    btnClear = addControlKey(QStringLiteral("Clear"), "btnClear");
    row4->addWidget(btnClear, 3);
    btnShift = addControlKey(QStringLiteral("Shift"), "btnShift");
    row4->addWidget(btnShift, 3);

    QHBoxLayout* row5 = row();
    row5->addWidget(addKey(QStringLiteral("@"), 42), 2);
    row5->addWidget(addKey(QStringLiteral("-"), 43), 2);
    btnAlt = addControlKey(QStringLiteral("Alt"), "btnAlt");
    row5->addWidget(btnAlt, 2);
    btnSpace = addKey(QStringLiteral("MELLOMROM"), 40, "btnSpace");
    row5->addWidget(btnSpace, 10);
    btnAltGr = addControlKey(QStringLiteral("Alt Gr"), "btnAltGr");
    row5->addWidget(btnAltGr, 2);
    QPushButton* dotNo = addKey(QStringLiteral(".NO"), DotNoTag);
    dotNo->hide();
    row5->addWidget(dotNo, 3);
    QPushButton* dotCom = addKey(QStringLiteral(".COM"), DotComTag);
    dotCom->hide();
    row5->addWidget(dotCom, 3);

    auto* indicators = new QVBoxLayout;
    indicators->setSpacing(0);
    // Each entry carries the address of a label member, so the loop creates the label and stores
    // it. showModifiers uses all three and has to come later.
    for (auto [label, text, name] :
         {std::tuple{&lblShift, "Shift", "lblShift"}, std::tuple{&lblAlt, "Alt", "lblAlt"},
          std::tuple{&lblAltGr, "AltGr", "lblAltGr"}}) {
        *label = new QLabel(QString::fromLatin1(text), this);
        (*label)->setObjectName(QString::fromLatin1(name));
        QFont small;
        small.setPixelSize(11);
        small.setBold(true);
        (*label)->setFont(small);
        indicators->addWidget(*label);
    }
    row5->addLayout(indicators);

    btnShift->setCheckable(true);
    btnAlt->setCheckable(true);
    btnAltGr->setCheckable(true);
    connect(btnShift, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { btnShiftClick(); }); });
    connect(btnAlt, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { btnAltClick(); }); });
    connect(btnAltGr, &QPushButton::clicked, this,
            [this] { TfraExceptionHandler::Guard([this] { btnAltGrClick(); }); });
    // addControlKey connects nothing. These three join the common path here, while the modifiers
    // above have handlers of their own.
    for (QPushButton* key : {btnEnter, btnClear, btnBkSp})
        connect(key, &QPushButton::clicked, this, [this, key] { clicked(key); });
    showModifiers();
}

TfraTastaturFull::~TfraTastaturFull() = default;

QPushButton* TfraTastaturFull::addKey(const QString& caption, int tag, const char* name)
{
    auto* key = new QPushButton(caption, this);
    // Keys without a given name are named after their tag, such as btnKey10 for Q.
    key->setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("btnKey%1").arg(tag));
    Tag::set(key, tag);
    key->setFocusPolicy(Qt::NoFocus);
    key->setMinimumSize(KeySize, KeySize);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font;
    font.setBold(true);
    key->setFont(font);
    connect(key, &QPushButton::clicked, this, [this, key] { clicked(key); });
    // Being in this list is what lets the layout, the numeric-only setting and keyButton reach a
    // key.
    keys_.append(key);
    return key;
}

// Makes a key without a tag and outside keys_, so the layout and the numeric-only setting leave it
// alone. An untagged button reads as tag 0, the same as the "1" key, so control keys must be told
// apart by pointer.
QPushButton* TfraTastaturFull::addControlKey(const QString& caption, const char* name)
{
    auto* key = new QPushButton(caption, this);
    key->setObjectName(QString::fromLatin1(name));
    key->setFocusPolicy(Qt::NoFocus);
    key->setMinimumSize(KeySize, KeySize);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return key;
}

void TfraTastaturFull::ShowDomainKeys()
{
    // The constructor creates both keys, so the lookup finds them.
    keyButton(DotNoTag)->show();
    keyButton(DotComTag)->show();
}

QPushButton* TfraTastaturFull::keyButton(int tag) const
{
    for (QPushButton* key : keys_) {
        if (Tag::of(key) == tag)
            return key;
    }
    return nullptr;
}

void TfraTastaturFull::Initialize()
{
    // Set only at the end, so a load that raised can be tried again by another call.
    if (fInitialized)
        return;
    const IniAccess* configuration = configuration_ ? configuration_ : defaultConfiguration;
    const QString name =
        configuration ? configuration->ReadString(QStringLiteral("General"), QStringLiteral("KeyboardLayout"),
                                                  QStringLiteral("NO"))
                      : QStringLiteral("NO");
    FKeyboardLayout = layoutNamed(name);
    fDirectMode = false;
    FKeyMessageControl = nullptr;
    // Starts with Shift on, so the first character typed uses its shifted value. The three states
    // must be set before loadLayout, which writes the captions from them.
    fShiftState = true;
    fAltState = false;
    fAltGrState = false;
    showModifiers();
    loadLayout();
    fInitialized = true;
}

void TfraTastaturFull::loadLayout()
{
    // Stays -1 until a key row arrives, so an error with index -1 happened before any key was
    // read.
    int lastTag = -1;
    try {
        keyCollection_ = std::make_unique<TKeyCollection>();
        KeyboardLayoutSource* layouts = layouts_ ? layouts_ : defaultLayouts;
        if (!layouts)
            throw Exception(QStringLiteral("Ingen tastaturoppsett er tilgjengelig"));
        const int keyboardId = int(FKeyboardLayout);
        const std::optional<QString> spaceCaption = layouts->spaceKeyCaption(keyboardId);
        // No space caption means that the layout does not exist.
        if (!spaceCaption)
            throw Exception(QStringLiteral("Tastaturoppsett %1 finnes ikke").arg(keyboardId));
        btnSpace->setText(captionOf(*spaceCaption));
        layouts->readKeys(keyboardId, [&](const KeyboardKeyRow& row) {
            lastTag = row.tag;
            TKeyItem& item = keyCollection_->Add();
            item.Tag = row.tag;
            item.Value = row.value;
            item.ValueShift = row.valueShift;
            item.ValueAlt = row.valueAlt;
            item.ValueShiftAlt = row.valueShiftAlt;
            item.ValueAltGr = row.valueAltGr;
            item.ValueShiftAltGr = row.valueShiftAltGr;
            item.Visible = row.visible;
        });
        // Inside the try, so a key that the layout lacks fails the whole load. The index reported
        // is then the last row read, not the missing tag.
        applyLayout();
    } catch (const std::exception& error) {
        // A half-read layout is thrown away; with no collection, applyLayout does nothing and
        // character keys insert nothing.
        keyCollection_.reset();
        // An Exception carries its own text; other standard exceptions give theirs through what(),
        // read as UTF-8.
        const QString text = dynamic_cast<const Exception*>(&error)
                                 ? static_cast<const Exception&>(error).message()
                                 : QString::fromUtf8(error.what());
        throw Exception(QStringLiteral("En feil oppstod ved initialisering av tastatur, indeks %1. %2")
                            .arg(lastTag)
                            .arg(text));
    }
}

void TfraTastaturFull::SetKeyboardLayout(TKeyboardLayout layout)
{
    FKeyboardLayout = layout;
    applyLayout();
}

void TfraTastaturFull::applyLayout()
{
    // Modifiers may be changed before a layout is loaded; the captions then wait for loadLayout.
    if (!keyCollection_)
        return;
    for (QPushButton* key : keys_) {
        const int tag = Tag::of(key);
        if (!followsLayout(tag))
            continue;
        const TKeyItem* item = keyCollection_->GetKeyItemByTag(tag);
        // Every key that follows the layout needs a row, also one that is hidden.
        if (!item)
            throw Exception(QStringLiteral("Tastatur problem"));
        key->setText(captionOf(item->GetKeyValue(fShiftState, fAltState, fAltGrState)));
        key->setVisible(item->Visible);
    }
}

void TfraTastaturFull::showModifiers()
{
    lblShift->setVisible(fShiftState);
    lblAlt->setVisible(fAltState);
    lblAltGr->setVisible(fAltGrState);
    // A click has already toggled the checkable button. Setting it from the state keeps button and
    // label in step, also when code changes the state, and setChecked does not raise clicked
    // again.
    btnShift->setChecked(fShiftState);
    btnAlt->setChecked(fAltState);
    btnAltGr->setChecked(fAltGrState);
}

void TfraTastaturFull::SetShiftState(bool on)
{
    // The state is stored first, because both calls below read it. The Alt and Alt Gr setters work
    // the same way, and the three states are independent, so several can be on together.
    fShiftState = on;
    showModifiers();
    applyLayout();
}

void TfraTastaturFull::SetAltState(bool on)
{
    fAltState = on;
    showModifiers();
    applyLayout();
}

void TfraTastaturFull::SetAltGrState(bool on)
{
    fAltGrState = on;
    showModifiers();
    applyLayout();
}

void TfraTastaturFull::btnShiftClick()
{
    SetShiftState(!fShiftState);
}

void TfraTastaturFull::btnAltClick()
{
    SetAltState(!fAltState);
}

void TfraTastaturFull::btnAltGrClick()
{
    SetAltGrState(!fAltGrState);
}

void TfraTastaturFull::SetNumericOnly(bool numericOnly)
{
    fNumericOnly = numericOnly;
    for (QPushButton* key : keys_) {
        // Digits, space, dot, @ and the dash with tag 43 lie outside this range and keep their
        // state.
        if (lettersOrFirstDash(Tag::of(key)))
            key->setEnabled(!numericOnly);
    }
}

void TfraTastaturFull::clicked(QPushButton* button)
{
    TfraExceptionHandler::Guard([this, button] { OnButtonClick(button); });
}

void TfraTastaturFull::OnButtonClick(QPushButton* button)
{
    if (fDirectMode)
        keyInDirectMode(button);
    else
        keyInFieldMode(button);
}

void TfraTastaturFull::keyInDirectMode(QPushButton* button)
{
    if (button == btnEnter) {
        KeySender::carriageReturn(KeySender::Delivery::Wait);
    } else if (button == btnClear) {
        // Clearing is done as select all and one backspace, since the focused control is reached
        // by keystrokes only.
        KeySender::selectAll();
        KeySender::backspace();
    } else if (button == btnBkSp) {
        // The control with the focus decides what is removed.
        KeySender::backspace();
    } else if (keyCollection_) {
        KeySender::typeText(
            keyCollection_->GetValueByTag(Tag::of(button), fShiftState, fAltState, fAltGrState));
    }
}

// Edits the assigned field directly: reads caret and selection, works out the new text and caret
// for the key, then restores focus and caret and releases the modifiers.
void TfraTastaturFull::keyInFieldMode(QPushButton* button)
{
    TextFieldAccess field(FEditControl);
    const int tag = Tag::of(button);
    const bool characterKey = button != btnEnter && button != btnClear && button != btnBkSp;
    // Enter, Clear and BkSp work without a field; a key that inserts text raises instead of losing
    // the character.
    if (characterKey && !field.isValid())
        throw Exception(QStringLiteral("Du må tilordne EditControl en verdi"));

    const int caret = field.isValid() ? field.selectionStart() : 0;
    const int selectionLength = field.isValid() ? field.selectionLength() : 0;
    // Fits a one-character value; backspace and the domain keys set their own.
    int caretAfter = caret + 1;

    if (button == btnEnter) {
        KeySender::carriageReturn(KeySender::Delivery::Wait);
    } else if (button == btnClear) {
        if (field.isValid())
            field.setText(QString());
    } else if (button == btnBkSp) {
        caretAfter = caret;
        // With "abcd", the caret at 3 and nothing selected, "c" is removed and the caret goes to
        // 2. At the start nothing is removed and the caret stays at 0.
        if (field.isValid() && caret > 0) {
            QString text = field.text();
            text.remove(caret - 1, 1);
            field.setText(text);
            caretAfter = caret + selectionLength - 1;
        }
    } else {
        const QString value = keyCollection_
                                  ? keyCollection_->GetValueByTag(tag, fShiftState, fAltState, fAltGrState)
                                  : QString();
        if (!value.isEmpty()) {
            const QString text = field.text();
            // A selection is replaced; with length 0 this inserts at the caret.
            const QString after = text.left(caret) + value + text.mid(caret + selectionLength);
            // A result over the field's limit is dropped whole, not cut.
            if (after.size() <= field.maxLength())
                field.setText(after);
        }
        // These keys insert several characters, so the caret moves by the caption's length with
        // doubled "&" counted once: ".NO" at caret 4 ends at 7. It must be read before the
        // modifiers are released, which may rewrite the caption.
        if (tag == DotNoTag || tag == DotComTag)
            caretAfter =
                caret + int(button->text().replace(QStringLiteral("&&"), QStringLiteral("&")).size());
    }

    if (field.isValid()) {
        if (fullKeyboardCanTakeFocus(field.widget()))
            field.widget()->setFocus();
        // Comes after the text and the focus are set, so that neither moves the caret afterwards.
        field.setCursorPosition(caretAfter);
    }

    // A modifier holds for one key, Enter, Clear and BkSp included. It is released last, because
    // the value typed depends on it, and only when on, which spares rewriting the captions.
    if (fShiftState)
        SetShiftState(false);
    if (fAltState)
        SetAltState(false);
    if (fAltGrState)
        SetAltGrState(false);
}

#include "moc_TastaturFull.cpp"
