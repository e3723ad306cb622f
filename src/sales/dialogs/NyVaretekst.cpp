/*
 * Edits the text of a receipt line and, in the longer form, up to three extra lines with an
 * on-screen keyboard. Both Execute overloads end in run, which sets up all four fields, hides
 * those not used and runs the window. The keyboard writes to one field at a time, and focusChanged
 * moves it along with the focus. Functions::NyVaretekst wraps this in a window of its own;
 * CanChangeItemName and CertificationMessage must be set before Execute, because run reads them.
 */
#include "sales/dialogs/NyVaretekst.h"

#include "frame/ui/ScopedWindow.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int DesignMaxLength = 50;
}

QStringList ItemTextLines::extraLines(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            result.append(line.trimmed());
    }
    return result;
}

TfrmNyVaretekst::TfrmNyVaretekst(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmNyVaretekst"));
    setWindowTitle(QStringLiteral("Beskrivelse endring"));

    auto* heading = new QLabel(QStringLiteral("Oppgi ny beskrivelse på varen"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        lblLinje[i] = new QLabel(QStringLiteral("Linje %1:").arg(i + 1), this);
        edLinje[i] = new QLineEdit(this);
        edLinje[i]->setObjectName(QStringLiteral("edLinje%1").arg(i + 1));
        edLinje[i]->setMaxLength(DesignMaxLength);
        edLinje[i]->setMinimumHeight(40);
        grid->addWidget(lblLinje[i], i, 0);
        grid->addWidget(edLinje[i], i, 1);
    }
    lblCertification = new QLabel(this);
    lblCertification->setObjectName(QStringLiteral("lblCertification"));
    lblCertification->setWordWrap(true);
    lblCertification->hide();

    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(edLinje[0], &QLineEdit::textChanged, this,
            [this](const QString& text) { OKBtn->setEnabled(!text.trimmed().isEmpty()); });
    // The signal covers the whole application. Having this window as context ends the connection
    // when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCertification, 1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(fraTastaturFull1, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

void TfrmNyVaretekst::focusChanged(QWidget* now)
{
    // Focus on anything but a text line, or on nothing, matches no field, and the keyboard keeps
    // writing to the last one.
    for (QLineEdit* line : edLinje) {
        if (line == now)
            fraTastaturFull1->SetEditControl(line);
    }
}

QString TfrmNyVaretekst::Execute(const QString& OldText, QStringList& AdditionalLines, int MaxLen)
{
    return run(OldText, &AdditionalLines, MaxLen, 4);
}

QString TfrmNyVaretekst::Execute(const QString& OldText, int MaxLen)
{
    return run(OldText, nullptr, MaxLen, 1);
}

QString TfrmNyVaretekst::run(const QString& OldText, QStringList* AdditionalLines, int MaxLen, int lines)
{
    fraTastaturFull1->Initialize();
    for (int i = 0; i < 4; ++i) {
        // Replaces the constructor's limit with the caller's. A longer old text is cut in the
        // field, while cancel still returns it whole.
        edLinje[i]->setMaxLength(MaxLen);
        edLinje[i]->setVisible(i < lines);
        lblLinje[i]->setVisible(i < lines);
        edLinje[i]->setText(i == 0 ? OldText : AdditionalLines ? AdditionalLines->value(i - 1) : QString());
    }
    // textChanged does not fire when the text is the same as before, so the button is also set
    // here.
    OKBtn->setEnabled(!edLinje[0]->text().trimmed().isEmpty());
    edLinje[0]->setEnabled(CanChangeItemName);
    lblCertification->setText(CertificationMessage);
    lblCertification->setVisible(!CertificationMessage.trimmed().isEmpty());
    QWidget* first = CanChangeItemName || lines == 1 ? edLinje[0] : edLinje[1];
    adjustSize();
    first->setFocus();
    // The window is not shown yet, so the focus change may come later; the keyboard is tied to the
    // field at once.
    fraTastaturFull1->SetEditControl(qobject_cast<QLineEdit*>(first));
    if (exec() != QDialog::Accepted)
        return OldText;
    // The list is replaced as a whole, and only on OK. The single-line form passes null and has
    // nothing to write back.
    if (AdditionalLines)
        *AdditionalLines =
            ItemTextLines::extraLines({edLinje[1]->text(), edLinje[2]->text(), edLinje[3]->text()});
    return edLinje[0]->text();
}

namespace Functions {
QString NyVaretekst(const QString& OldText, QStringList& AdditionalLines, bool CanChangeItemName, int MaxLen,
                    const QString& CertificationMessage)
{
    ScopedWindow<TfrmNyVaretekst> window;
    window->CanChangeItemName = CanChangeItemName;
    window->CertificationMessage = CertificationMessage;
    return window->Execute(OldText, AdditionalLines, MaxLen);
}
} // namespace Functions

#include "moc_NyVaretekst.cpp"
