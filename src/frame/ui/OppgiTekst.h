#pragma once

#include "frame/ui/ModalForms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TfraTastaturFull;

// Several lines of text typed on the full keyboard.
class TfrmOppgiTekst : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmOppgiTekst(QWidget* parent = nullptr);

    // Window caption and heading.
    void SetCaption(const QString& caption);

    QLabel* pnlCaption;
    QPlainTextEdit* meText;
    TfraTastaturFull* fraTastaturFull1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
