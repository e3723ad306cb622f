/*
 * A modal dialog for choosing the pages to print and, on request, the printer. Execute stores the
 * page count, refills the controls and runs the window; OK checks the range and leaves it in
 * public fields, which the caller reads afterwards. Meanwhile the event filter keeps the on-screen
 * keyboard aimed at whichever page field has the focus. Whether the printer list is hidden is
 * itself part of the answer, since a hidden list means the default printer.
 */
#include "reports/SelectPrinter.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "reports/ReportPrinters.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Spaces around the number are allowed, so " 3 " gives 3. Empty text is refused like any other
// non-number, and the message quotes the text as it was typed.
int pageNumberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' er ikke et gyldig heltall").arg(text));
    return value;
}

} // namespace

TfrmSelectPrinter::TfrmSelectPrinter(IReportPrinters& printers, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , printers_(printers)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("TfrmSelectPrinter"));
    setWindowTitle(QStringLiteral("Velg hvilke sider som skal skrives ut"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Utvalg av sider: "), this);
    auto* grid = new QGridLayout(group);
    AllPagesRb = new QRadioButton(QStringLiteral("&Alle sider"), group);
    AllPagesRb->setObjectName(QStringLiteral("AllPagesRb"));
    AllPagesRb->setChecked(true);
    RangeRb = new QRadioButton(QStringLiteral("Sider"), group);
    RangeRb->setObjectName(QStringLiteral("RangeRb"));
    edFrom = new QLineEdit(group);
    edFrom->setObjectName(QStringLiteral("edFrom"));
    edTo = new QLineEdit(group);
    edTo->setObjectName(QStringLiteral("edTo"));
    grid->addWidget(AllPagesRb, 0, 0, 1, 5);
    grid->addWidget(RangeRb, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("&fra:"), group), 1, 1);
    grid->addWidget(edFrom, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("&til:"), group), 1, 3);
    grid->addWidget(edTo, 1, 4);
    layout->addWidget(group);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&prompter_);
    fraTastatur->btnAntall->hide();
    // Gives the keyboard a target before either field has had the focus.
    fraTastatur->SetEditControl(edFrom);
    layout->addWidget(fraTastatur);
    cbPrinters = new QComboBox(this);
    cbPrinters->setObjectName(QStringLiteral("cbPrinters"));
    cbPrinters->hide();
    layout->addWidget(cbPrinters);
    auto* buttons = new QHBoxLayout;
    btnVelgSkriver = new QPushButton(QStringLiteral("Velg skriver"), this);
    btnVelgSkriver->setObjectName(QStringLiteral("btnVelgSkriver"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnVelgSkriver, btnOK, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    sbBottom = new QStatusBar(this);
    layout->addWidget(sbBottom);

    edFrom->installEventFilter(this);
    edTo->installEventFilter(this);
    // Both buttons share this handler, which acts only when the range is the one checked.
    connect(AllPagesRb, &QRadioButton::clicked, this, &TfrmSelectPrinter::focusFrom);
    connect(RangeRb, &QRadioButton::clicked, this, &TfrmSelectPrinter::focusFrom);
    // textEdited is not sent for setText, so filling the field in FormShow does not switch the
    // choice to a range.
    connect(edTo, &QLineEdit::textEdited, this, [this] { RangeRb->setChecked(true); });
    // One character other than 0 to 9 empties the whole field, so "12a" leaves nothing. Clearing
    // sends this signal again, but with empty text the loop has nothing to do.
    connect(edFrom, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (const QChar c : text)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                edFrom->clear();
                return;
            }
    });
    connect(btnVelgSkriver, &QPushButton::clicked, this, &TfrmSelectPrinter::btnVelgSkriverClick);
    // The error is caught here because exceptions must not pass through Qt's signal handling. The
    // window stays open, as accept() was not reached, and the user can correct the range.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        try {
            btnOKClick();
        } catch (const Exception& e) {
            prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmSelectPrinter::Execute(int pageCount)
{
    // Must be set before FormShow, which shows the count and uses it as the last page.
    PageCount = pageCount;
    NumCopies = 1;
    FormShow();
    return exec() == QDialog::Accepted;
}

QString TfrmSelectPrinter::ChosenPrinter() const
{
    // isHidden tells whether the list itself was hidden, so the answer still holds after the
    // window has closed; isVisible would then be false in either case.
    return cbPrinters->isHidden() ? QString() : cbPrinters->currentText();
}

bool TfrmSelectPrinter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == edFrom || watched == edTo)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // With the text selected, the next digit typed replaces the old number. The event is still
        // passed on below, so the field takes the focus as usual.
        edit->selectAll();
        fraTastatur->SetEditControl(edit);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSelectPrinter::FormShow()
{
    sbBottom->showMessage(QStringLiteral("Oppgi sideutvalg..."));
    cbPrinters->clear();
    cbPrinters->addItems(printers_.names());
    // Negative when the default printer is not among the names; the list then keeps the selection
    // it got when it was filled.
    const int preferred = cbPrinters->findText(printers_.defaultName());
    if (preferred >= 0)
        cbPrinters->setCurrentIndex(preferred);
    AllPagesRb->setText(QStringLiteral("Alle %1 sider").arg(PageCount));
    edFrom->setText(QStringLiteral("1"));
    edTo->setText(QString::number(PageCount));
    // An earlier run may have left the range checked.
    AllPagesRb->setChecked(true);
}

void TfrmSelectPrinter::focusFrom()
{
    if (RangeRb->isChecked() && edFrom->isEnabled()) {
        edFrom->setFocus();
        edFrom->selectAll();
    }
}

void TfrmSelectPrinter::btnVelgSkriverClick()
{
    // The button works as a switch: hiding the list again also drops the choice made in it, as
    // ChosenPrinter then gives an empty name.
    const bool show = cbPrinters->isHidden();
    cbPrinters->setVisible(show);
    btnVelgSkriver->setText(show ? QStringLiteral("Ikke velg skriver") : QStringLiteral("Velg skriver"));
    if (show) {
        cbPrinters->setFocus();
        cbPrinters->showPopup();
    }
}

void TfrmSelectPrinter::btnOKClick()
{
    // Zeroed first, so that with all pages chosen no range from an earlier OK is left behind.
    FromPage = 0;
    ToPage = 0;
    NumCopies = 1;
    if (RangeRb->isChecked()) {
        // Done before the numbers are read, so that after an error the user is back in a page
        // field.
        edTo->setFocus();
        FromPage = pageNumberOf(edFrom->text());
        ToPage = pageNumberOf(edTo->text());
        // With 5 pages, 2 to 4 is accepted, while 4 to 2 and 3 to 6 are refused, and the fields go
        // back to zero before the error is raised.
        if (FromPage > ToPage || ToPage > PageCount) {
            FromPage = 0;
            ToPage = 0;
            throw Exception(QStringLiteral("Du må taste et gyldig sidenummer intervall"));
        }
    }
    accept();
}

#include "moc_SelectPrinter.cpp"
