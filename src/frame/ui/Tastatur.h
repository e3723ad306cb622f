#pragma once

#include <QFrame>
#include <QString>

class EditFieldBinding;
class Prompter;
class QLineEdit;
class QPushButton;

// The on-screen numeric keypad. It types into one edit field chosen by its window or, in direct
// mode, sends keystrokes to whatever control has the focus; its buttons never take the focus, so the
// field keeps its caret. It also carries the quantity of the next product ("Antall (x)").
class TfraTastatur : public QFrame
{
    Q_OBJECT

public:
    explicit TfraTastatur(QWidget* parent = nullptr);

    // No field, quantity format "0.00", field mode.
    void Initialize();

    // The text of the last key pressed; empty for keys that insert nothing.
    QString LastString() const { return FLastString; }

    QLineEdit* EditControl() const { return FEditControl; }
    // A field that shows a field of a data set passes the binding that writes its text back.
    void SetEditControl(QLineEdit* edit, EditFieldBinding* binding = nullptr);

    double Qty() const { return FQty; }
    // Runs the quantity limits; may say or ask something.
    void SetQty(double qty);

    QString ClearValue() const { return FClearValue; }
    void SetClearValue(const QString& value) { FClearValue = value; }
    QString FloatFormat() const { return fFloatFormat; }
    void SetFloatFormat(const QString& format) { fFloatFormat = format; }
    bool ZeroQtyAllowed() const { return fZeroQtyAllowed; }
    void SetZeroQtyAllowed(bool allowed) { fZeroQtyAllowed = allowed; }
    double MaxQtyAllowed() const { return fMaxQtyAllowed; }
    void SetMaxQtyAllowed(double max) { fMaxQtyAllowed = max; }
    bool DirectMode() const { return fDirectMode; }
    void SetDirectMode(bool direct) { fDirectMode = direct; }

    // Where the quantity messages and questions go; the program's own dialogs unless set.
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }

    QPushButton* btnAntall;
    QPushButton* btnMinus;

Q_SIGNALS:
    // The quantity of the next product was taken.
    void QtyChanged(double qty);

private:
    void OnBButtonClick(QPushButton* key);
    void btnAntallClick();
    void keyInDirectMode(QPushButton* key);
    void keyInFieldMode(QPushButton* key);
    void keypadChange();
    QPushButton* addKey(const QString& caption, const char* name, bool typesKey = true);
    Prompter& prompter() const;

    QPushButton* btn0;
    QPushButton* btn00;
    QPushButton* btnComma;
    QPushButton* btnEnter;
    QPushButton* btnClear;
    QPushButton* bBtnBackSpace;

    QString FLastString;
    QLineEdit* FEditControl = nullptr;
    EditFieldBinding* binding_ = nullptr;
    double FQty = 0;
    QString FClearValue;
    QString fFloatFormat = QStringLiteral("0.00");
    bool fZeroQtyAllowed = false;
    double fMaxQtyAllowed = 0;
    bool fDirectMode = false;
    Prompter* prompter_ = nullptr;
};
