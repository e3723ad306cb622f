#pragma once

#include "frame/ui/ModalForms.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shows the help text of a window: a title and the text under it.
class TfrmHjelp : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmHjelp(QWidget* parent = nullptr);

    // The first line is the title, the rest the text; true when closed with "OK".
    bool Execute(const QStringList& HelpText);

private:
    QLabel* pnlTitle;
    QPlainTextEdit* memHelpText;
    QPushButton* OKBtn;
};
