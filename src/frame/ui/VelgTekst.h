#pragma once

#include "frame/ui/ModalForms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;
class TfraTastaturFull;

// One line of text, typed on the numeric keypad or on the full keyboard.
class TfrmVelgTekst : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmVelgTekst(QWidget* parent = nullptr);

    // The entered text; the default when cancelled. The result is also given through AResult.
    QString Execute(const QString& ACaption, const QString& APrompt, QString& AResult, bool MinusVisible,
                    bool MustHaveValue, const QString& DefaultValue, bool UseFullKeyboard);

    bool MustHaveValue() const { return fMustHaveValue; }

    QLineEdit* edTekst;
    TfraTastatur* fraTastatur1;
    TfraTastaturFull* fraTastaturFull1;

private:
    void updateOk();

    QLabel* lblPrompt;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    bool fMustHaveValue = false;
};
