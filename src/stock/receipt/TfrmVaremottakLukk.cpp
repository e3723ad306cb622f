/*
 * Asks how a stock document is to be closed and returns the answer as a number from 0 to 3. Each
 * Execute variant sets the state the buttons need, resets ReturnResult to 0, runs the dialog and
 * returns ReturnResult, not the dialog's own result code. The buttons set that field before they
 * close the dialog, and the two that lose data may ask for confirmation first.
 * CurrentFrmVaremottak, or displayLines_ when that pointer is null, decides whether dropping
 * changes needs the question.
 */
#include "stock/receipt/TfrmVaremottakLukk.h"

#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "stock/receipt/GoodsReceiptTables.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVaremottakLukk::TfrmVaremottakLukk(Prompter& prompter, QWidget* parent)
    : TModalForm(parent)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmVaremottakLukk"));
    setWindowTitle(QStringLiteral("Lukk varemottak"));
    // These flags give a title bar without a close button, so the user answers with the buttons.
    // Escape still rejects the dialog, and ReturnResult is then the 0 set before exec.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(frame);
    lblGrunn = new QLabel(QStringLiteral("Hva vil du gjøre med varemottaket?"), frame);
    lblGrunn->setObjectName(QStringLiteral("lblGrunn"));
    inner->addWidget(lblGrunn);
    auto* pnlButtons = new QWidget(frame);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* choices = new QVBoxLayout(pnlButtons);
    // Makes one of the three large choice buttons and adds it to the panel's layout, so the order
    // of the calls below is the order on screen.
    auto button = [this, choices](const QString& caption, const char* name) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setMinimumHeight(56);
        choices->addWidget(made);
        return made;
    };
    btnSave = button(QStringLiteral("Lagre og lukk (du kan fortsette senere)"), "btnSave");
    btnCloseDoNotSave = button(QStringLiteral("Lukk uten å lagre endringer"), "btnCloseDoNotSave");
    btnCloseAndDelete = button(QStringLiteral("Lukk og slett alle registrerte data"), "btnCloseAndDelete");
    inner->addWidget(pnlButtons);
    layout->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnHelp = new QPushButton(QStringLiteral("Hjelp"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    bottom->addWidget(btnHelp);
    bottom->addStretch();
    bottom->addWidget(CancelBtn);
    layout->addLayout(bottom);
    connect(btnSave, &QPushButton::clicked, this, [this] { answer(1); });
    connect(btnCloseDoNotSave, &QPushButton::clicked, this, [this] { btnCloseDoNotSaveClick(); });
    connect(btnCloseAndDelete, &QPushButton::clicked, this, [this] { btnCloseAndDeleteClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        ReturnResult = 0;
        reject();
    });
    connect(btnHelp, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmVaremottakLukk")); });
    FormCreate();
}

// Keeps the address of the tables while the dialog runs, so they must live until it returns. Texts
// and documentWord_ are not set here; the ones from the constructor and the header apply.
int TfrmVaremottakLukk::Execute(const GoodsReceiptTables& AfrmVaremottak)
{
    CurrentFrmVaremottak = &AfrmVaremottak;
    ReturnResult = 0;
    exec();
    return ReturnResult;
}

// The null pointer makes btnCloseDoNotSaveClick use displayLines_ in place of the receipt's
// tables.
int TfrmVaremottakLukk::ExecuteForDisplayOrder(int lineCount)
{
    CurrentFrmVaremottak = nullptr;
    displayLines_ = lineCount;
    documentWord_ = QStringLiteral("visningsvarene");
    setWindowTitle(QStringLiteral("Lukk visningsvarer"));
    lblGrunn->setText(QStringLiteral("Hva vil du gjøre med visningsvarene?"));
    btnSave->setText(QStringLiteral("Lagre og lukk"));
    btnCloseAndDelete->hide();
    ReturnResult = 0;
    exec();
    return ReturnResult;
}

int TfrmVaremottakLukk::ExecuteForPurchaseOrder()
{
    CurrentFrmVaremottak = nullptr;
    // With 0 lines, closing without saving is never questioned; deleting still is.
    displayLines_ = 0;
    documentWord_ = QStringLiteral("varebestillingen");
    setWindowTitle(QStringLiteral("Lukk varebestilling"));
    lblGrunn->setText(QStringLiteral("Hva vil du gjøre med varebestillingen?"));
    ReturnResult = 0;
    exec();
    return ReturnResult;
}

int TfrmVaremottakLukk::ExecuteForStockAdjustment(const QString& caption, const QString& text,
                                                  const QString& saveCaption, const QString& documentWord,
                                                  int lineCount, bool dropAsks)
{
    CurrentFrmVaremottak = nullptr;
    // Folds both conditions into one number: 5 lines with dropAsks give 5 and a question, 5 lines
    // without it give 0 and none.
    displayLines_ = dropAsks ? lineCount : 0;
    documentWord_ = documentWord;
    setWindowTitle(caption);
    lblGrunn->setText(text);
    // An empty caption keeps the text the button already has.
    if (!saveCaption.isEmpty())
        btnSave->setText(saveCaption);
    ReturnResult = 0;
    exec();
    return ReturnResult;
}

// The result is stored before accept(), which ends the exec() that the Execute variants wait in.
void TfrmVaremottakLukk::answer(int result)
{
    ReturnResult = result;
    accept();
}

void TfrmVaremottakLukk::btnCloseDoNotSaveClick()
{
    // Counted at the click. A document without lines has nothing to lose and closes without a
    // question.
    const int lines = CurrentFrmVaremottak ? CurrentFrmVaremottak->LineCount() : displayLines_;
    if (lines > 0 &&
        !prompter_.confirm(QStringLiteral("Bekreft"),
                           QStringLiteral("Du vil miste endringene som er lagt inn. Avbryte likevel?")))
        return;
    answer(2);
}

// Asks whatever the number of lines, with documentWord_ put in for %1. A refusal returns without
// an answer, so the dialog stays open for another choice.
void TfrmVaremottakLukk::btnCloseAndDeleteClick()
{
    if (!prompter_.confirm(
            QStringLiteral("Bekreft"),
            QStringLiteral("Du vil miste dataene som er lagt inn (%1 slettes). Avbryte likevel?")
                .arg(documentWord_)))
        return;
    answer(3);
}

#include "moc_TfrmVaremottakLukk.cpp"
