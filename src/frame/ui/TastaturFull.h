#pragma once

#include "frame/ui/KeyCollection.h"

#include <QFrame>
#include <QList>

#include <memory>

class IniAccess;
class KeyboardLayoutSource;
class QLabel;
class QPushButton;

// The layouts of the full keyboard; the ordinal is the layout's id in the shop database.
enum class TKeyboardLayout
{
    NO = 0,
    SE = 1,
    FI = 2,
    EE = 3,
    UK = 4
};

// The full on-screen keyboard. Its keys come from the layout chosen in the ini file; Shift, Alt and
// AltGr act once and release after the next key, and Shift starts pressed so a text begins with a
// capital. It types into one edit field or, in direct mode, sends keystrokes to the focused control.
class TfraTastaturFull : public QFrame
{
    Q_OBJECT

public:
    explicit TfraTastaturFull(QWidget* parent = nullptr);
    ~TfraTastaturFull() override;

    // What a keyboard that is not handed its own reads its layout name and keys from; the program sets
    // these once at start.
    static void setDefaultServices(const IniAccess* configuration, KeyboardLayoutSource* layouts);
    void setConfiguration(const IniAccess* configuration) { configuration_ = configuration; }
    void setLayoutSource(KeyboardLayoutSource* layouts) { layouts_ = layouts; }

    // Loads the layout named by "General"/"KeyboardLayout" and its keys, once. Raises with the tag of
    // the last key row read when that fails; the keyboard then stays uninitialised.
    void Initialize();
    bool Initialized() const { return fInitialized; }

    TKeyboardLayout KeyboardLayout() const { return FKeyboardLayout; }
    void SetKeyboardLayout(TKeyboardLayout layout);

    // A one-line or a multi-line edit field.
    QWidget* EditControl() const { return FEditControl; }
    void SetEditControl(QWidget* edit) { FEditControl = edit; }
    // Held for the window; the keyboard itself does not use it.
    QWidget* KeyMessageControl() const { return FKeyMessageControl; }
    void SetKeyMessageControl(QWidget* control) { FKeyMessageControl = control; }

    bool NumericOnly() const { return fNumericOnly; }
    void SetNumericOnly(bool numericOnly);
    // The ".NO" and ".COM" keys, for typing addresses.
    void ShowDomainKeys();
    bool DirectMode() const { return fDirectMode; }
    void SetDirectMode(bool direct) { fDirectMode = direct; }

    bool ShiftState() const { return fShiftState; }
    void SetShiftState(bool on);
    bool AltState() const { return fAltState; }
    void SetAltState(bool on);
    bool AltGrState() const { return fAltGrState; }
    void SetAltGrState(bool on);

    const TKeyCollection* KeyCollection() const { return keyCollection_.get(); }

    // The button of a key tag; null for a tag the keyboard has no button for.
    QPushButton* keyButton(int tag) const;

    // A key as a tap on it would press it; raises what the key raises.
    void OnButtonClick(QPushButton* button);

private:
    void clicked(QPushButton* button);
    void btnShiftClick();
    void btnAltClick();
    void btnAltGrClick();
    void keyInFieldMode(QPushButton* button);
    void keyInDirectMode(QPushButton* button);
    void applyLayout();
    void showModifiers();
    void loadLayout();
    QPushButton* addKey(const QString& caption, int tag, const char* name = nullptr);
    QPushButton* addControlKey(const QString& caption, const char* name);

    std::unique_ptr<TKeyCollection> keyCollection_;
    TKeyboardLayout FKeyboardLayout = TKeyboardLayout::NO;
    QWidget* FEditControl = nullptr;
    QWidget* FKeyMessageControl = nullptr;
    bool fInitialized = false;
    bool fNumericOnly = false;
    bool fDirectMode = false;
    bool fShiftState = true;
    bool fAltState = false;
    bool fAltGrState = false;
    const IniAccess* configuration_ = nullptr;
    KeyboardLayoutSource* layouts_ = nullptr;

    QList<QPushButton*> keys_;
    QPushButton* btnSpace;
    QPushButton* btnEnter;
    QPushButton* btnClear;
    QPushButton* btnBkSp;
    QPushButton* btnShift;
    QPushButton* btnAlt;
    QPushButton* btnAltGr;
    QLabel* lblShift;
    QLabel* lblAlt;
    QLabel* lblAltGr;
};
