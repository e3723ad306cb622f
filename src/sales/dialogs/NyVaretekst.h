#pragma once

#include "frame/ui/ModalForms.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastaturFull;

// What the text editor gives back: line 1 is the product text, the further lines go on the receipt under it.
struct ItemTextLines
{
    // The trimmed lines that are not blank, in order.
    static QStringList extraLines(const QStringList& lines);
};

// "Beskrivelse endring": the text of a receipt line and up to three extra lines, on the full keyboard.
class TfrmNyVaretekst : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmNyVaretekst(QWidget* parent = nullptr);

    // The new text on OK, with AdditionalLines refilled from lines 2 to 4; the old text on cancel, with
    // AdditionalLines untouched.
    QString Execute(const QString& OldText, QStringList& AdditionalLines, int MaxLen);
    QString Execute(const QString& OldText, int MaxLen);

    bool CanChangeItemName = true;
    QString CertificationMessage;

    QLineEdit* edLinje[4];
    QLabel* lblCertification;
    TfraTastaturFull* fraTastaturFull1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QString run(const QString& OldText, QStringList* AdditionalLines, int MaxLen, int lines);
    void focusChanged(QWidget* now);

    QLabel* lblLinje[4];
};

namespace Functions {
// The text editor for a receipt line; the result starts as the old text.
QString NyVaretekst(const QString& OldText, QStringList& AdditionalLines, bool CanChangeItemName, int MaxLen,
                    const QString& CertificationMessage);
} // namespace Functions
