/*
 * Asks the active surveys one after another and stores the chosen options for an order. Execute
 * builds the pages from the database, runs the dialog and writes the answers when it was accepted.
 * In between, each button press goes through answer(), which moves to the next page or closes the
 * dialog. The question collection holds the pages and the choices, and the title label follows the
 * page shown.
 */
#include "customers/UndersokelseDlg.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmUndersokelseDlg::TfrmUndersokelseDlg(db::Connection& shop, const IniAccess& ini, QWidget* parent)
    : TfrmGeneric(parent)
    , shop_(shop)
    , ini_(ini)
{
    setWindowTitle(QStringLiteral("Undersøkelse"));
    // Only an answer or "Avbryt" closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pcQuestions = new QStackedWidget(this);
    pcQuestions->setObjectName(QStringLiteral("pcQuestions"));
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Trykk på en av knappene nedenfor for å gå videre."), this),
                       1);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addWidget(pcQuestions, 1);
    layout->addLayout(buttons);
    FormCreate();
}

TfrmUndersokelseDlg::~TfrmUndersokelseDlg() = default;

// Created on the first call, by which time the constructor has made pcQuestions, which the
// collection is given by reference.
TQuestionCollection& TfrmUndersokelseDlg::QuestionCollection()
{
    if (!questions_)
        questions_ = std::make_unique<TQuestionCollection>(*pcQuestions);
    return *questions_;
}

// Turns the flat rows of the join into tabs, panels and buttons by watching for a change of survey
// or category from one row to the next. Rows that belong together must therefore come in one run.
void TfrmUndersokelseDlg::build()
{
    const db::Rows rows = shop_.query(
        QStringLiteral("SELECT US_ID, US_NAVN, USL_ID, USL_KATEGORI, USL_TEKST, USL_FARGE FROM UNDERSOKELSE "
                       "JOIN UNDERSOKELSELINJE ON US_ID = USL_US_ID WHERE US_AKTIV = 1 AND USL_AKTIV = 1 "
                       "ORDER BY COALESCE(US_SORTERING, US_ID), USL_KATEGORI, USL_SORTERING"));
    TQuestionCollection& questions = QuestionCollection();
    QVariant survey;
    QString category;
    for (int row = 0; row < rows.size(); ++row) {
        const QString rowCategory = rows.value(row, QStringLiteral("USL_KATEGORI")).toString().trimmed();
        // A new survey starts a panel even when the category is the same as in the row before.
        // Rows (1, A), (1, A), (1, B), (2, B) give a tab with panels A and B, then a tab with its
        // own panel B.
        if (row == 0 || rows.value(row, QStringLiteral("US_ID")) != survey) {
            survey = rows.value(row, QStringLiteral("US_ID"));
            questions.AddTabsheet(rows.value(row, QStringLiteral("US_NAVN")).toString().trimmed());
            questions.AddPanel(rowCategory);
        } else if (rowCategory != category) {
            questions.AddPanel(rowCategory);
        }
        category = rowCategory;
        QPushButton* button =
            questions.AddItem(rows.value(row, QStringLiteral("USL_ID")).toLongLong(),
                              rows.value(row, QStringLiteral("USL_TEKST")).toString().trimmed(),
                              rows.value(row, QStringLiteral("USL_FARGE")));
        connect(button, &QPushButton::clicked, this, [this, button] { answer(button); });
    }
    pnlTitle->setText(questions.SetFirstTabAndPanel());
}

// The choice is recorded before moving on. When there is no next page, accept() ends the exec() in
// Execute, and the answers are stored there.
void TfrmUndersokelseDlg::answer(QPushButton* button)
{
    QuestionCollection().Select(button);
    if (const std::optional<QString> next = QuestionCollection().SetNextTabAndPanel())
        pnlTitle->setText(*next);
    else
        accept();
}

void TfrmUndersokelseDlg::Execute(qint64 AOr_Id)
{
    Or_Id = AOr_Id;
    build();
    CanCancel = ini_.ReadBool(QStringLiteral("Survey"), QStringLiteral("CancelEnabled"), true);
    // Without questions there is no answer button to press, so "Avbryt" is enabled then whatever
    // the setting says.
    CancelBtn->setEnabled(CanCancel || QuestionCollection().QuestionCount() == 0);
    // A cancelled dialog stores nothing, not even the answers already pressed.
    if (exec() != QDialog::Accepted)
        return;
    // One transaction around the loop, so the answers of an order are stored together or not at
    // all.
    db::Transaction batch(shop_);
    for (const qint64 option : QuestionCollection().SelectedOptions())
        shop_.exec(
            QStringLiteral("INSERT INTO ORDREUNDERSOKELSELINJE (OUSL_USL_ID, OUSL_OR_ID) VALUES (?, ?)"),
            {option, Or_Id});
    batch.commit();
}

#include "moc_UndersokelseDlg.cpp"
