/*
 * Asks the clerk for an invoice reference and a buyer's name for a credit sale, and can also let
 * them pick a requisition from a list. RequisitionDialogWindow::Execute builds the dialog, sets
 * the order amount and, when asked for, the list source, and only then runs it. Run fills the
 * grid, after which signals from the check boxes and fields drive what is visible and whether OK
 * is enabled. The entry rules lie in RequisitionEntry; the dialog feeds it the field texts and
 * shows its exceptions as warnings.
 */
#include "payment/OppgiRekvisisjonsnummer.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmOppgiRekvisisjonsnummer::TfrmOppgiRekvisisjonsnummer(Prompter& prompter, const Clock& clock,
                                                         QWidget* parent)
    : TfrmGeneric(parent)
    , prompter_(prompter)
    , clock_(clock)
{
    setObjectName(QStringLiteral("frmOppgiRekvisisjonsnummer"));
    setWindowTitle(QStringLiteral("Oppgi rekvisisjonsnummer"));

    pnlSelectFromBackOffice = new QWidget(this);
    pnlSelectFromBackOffice->setObjectName(QStringLiteral("pnlSelectFromBackOffice"));
    grdRekvisisjon = new QTableWidget(0, 5, pnlSelectFromBackOffice);
    grdRekvisisjon->setObjectName(QStringLiteral("grdRekvisisjon"));
    grdRekvisisjon->setHorizontalHeaderLabels(
        {QStringLiteral("Navn"), QStringLiteral("Legitimasjon"), QStringLiteral("Gyldig til"),
         QStringLiteral("Ant. kjøp igjen"), QStringLiteral("Beløp igjen")});
    grdRekvisisjon->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRekvisisjon->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRekvisisjon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRekvisisjon->verticalHeader()->hide();
    grdRekvisisjon->verticalHeader()->setDefaultSectionSize(TouchControls::ButtonHeight - 16);
    grdRekvisisjon->horizontalHeader()->setStretchLastSection(true);
    auto* navigation = new QVBoxLayout;
    const std::pair<const char*, int> moves[] = {{"Opp", -1}, {"Side opp", -8}, {"Side ned", 8}, {"Ned", 1}};
    for (const auto& [caption, rows] : moves) {
        QPushButton* button = TouchControls::button(
            QString::fromUtf8(caption), QStringLiteral("btn%1").arg(QString::fromUtf8(caption).remove(' ')),
            pnlSelectFromBackOffice);
        // Qt makes push buttons in a dialog auto-default, so Enter in a text field could otherwise
        // click one of them. OK and Avbryt have it turned off below for the same reason.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, rows = rows] { move(rows); });
        navigation->addWidget(button);
    }
    navigation->addStretch();
    auto* list = new QHBoxLayout(pnlSelectFromBackOffice);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(grdRekvisisjon, 1);
    list->addLayout(navigation);

    pnlInfo = new QWidget(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    lblInfo = new QLabel(pnlInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    auto* info = new QVBoxLayout(pnlInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(lblInfo);

    meRekvisisjonsnummer = new QLineEdit(this);
    meRekvisisjonsnummer->setObjectName(QStringLiteral("meRekvisisjonsnummer"));
    meRekvisisjonsnummer->setMaxLength(255);
    meRekvisisjonsnummer->setPlaceholderText(
        QStringLiteral("Eksempelvis: Rekvisisjonsnr, ordre-, best. nr. , avd. nr./  navn"));
    meKundenavn = new QLineEdit(this);
    meKundenavn->setObjectName(QStringLiteral("meKundenavn"));
    meKundenavn->setMaxLength(255);
    meKundenavn->setPlaceholderText(QStringLiteral("Navnet til den som handler på vegne av bedriften."));
    for (QLineEdit* field : {meRekvisisjonsnummer, meKundenavn}) {
        field->setMinimumHeight(TouchControls::ButtonHeight - 16);
        field->installEventFilter(this);
    }
    cbManual = new QCheckBox(QStringLiteral("Manuell rekvisisjon"), this);
    cbManual->setObjectName(QStringLiteral("cbManual"));
    cbVisTastatur = new QCheckBox(QStringLiteral("Vis tastatur"), this);
    cbVisTastatur->setObjectName(QStringLiteral("cbVisTastatur"));
    for (QCheckBox* box : {cbManual, cbVisTastatur})
        box->setMinimumHeight(TouchControls::ButtonHeight - 16);
    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Obligatorisk merking av faktura:"), this), 0, 0);
    entry->addWidget(meRekvisisjonsnummer, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Fornavn og etternavn til kunde:"), this), 1, 0);
    entry->addWidget(meKundenavn, 1, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbManual);
    boxes->addWidget(cbVisTastatur);
    boxes->addStretch();
    boxes->addWidget(OKBtn);
    boxes->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlSelectFromBackOffice, 1);
    layout->addWidget(pnlInfo);
    layout->addLayout(entry);
    layout->addWidget(fraTastaturFull1, 0, Qt::AlignHCenter);
    layout->addLayout(boxes);

    const auto fieldsChanged = [this] {
        OKBtn->setEnabled(RequisitionEntry::OkEnabled(meRekvisisjonsnummer->text(), meKundenavn->text()));
    };
    connect(meRekvisisjonsnummer, &QLineEdit::textChanged, this, fieldsChanged);
    connect(meKundenavn, &QLineEdit::textChanged, this, fieldsChanged);
    connect(cbManual, &QCheckBox::toggled, this, [this] { applyMode(); });
    connect(cbVisTastatur, &QCheckBox::toggled, this, [this](bool on) {
        // The keyboard has to be on screen before the number field takes the focus; that focus
        // change then aims the keyboard at the field through eventFilter.
        applyMode();
        if (on)
            meRekvisisjonsnummer->setFocus();
    });
    connect(grdRekvisisjon, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(OKBtn, &QPushButton::clicked, this, &TfrmOppgiRekvisisjonsnummer::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedSize(true);
    FormCreate();
    try {
        fraTastaturFull1->Initialize();
        fraTastaturFull1->SetEditControl(meRekvisisjonsnummer);
    } catch (const Exception& error) {
        // The fields still take a physical keyboard.
        Logger().LogError(error, QStringLiteral("The requisition dialog's keyboard could not be set up"));
    }
    OKBtn->setEnabled(false);
    applyMode();
}

// Call this before Run, which reads the list; here the source is only stored and the panels are
// switched. Without a callable source Run leaves the grid empty, even with the mode on.
void TfrmOppgiRekvisisjonsnummer::SetSelectFromBackOffice(bool on,
                                                          std::function<QList<RequisitionRow>()> requisitions)
{
    fSelectFromBackOffice = on;
    source_ = std::move(requisitions);
    applyMode();
}

bool TfrmOppgiRekvisisjonsnummer::Run()
{
    if (fSelectFromBackOffice && source_) {
        rows_ = source_();
        // QTableWidget does not take items outside its row count, so the rows must exist before
        // the cells are filled. Grid row r stands for element r of rows_, which current() depends
        // on; sorting the grid alone would break that.
        grdRekvisisjon->setRowCount(int(rows_.size()));
        for (int r = 0; r < rows_.size(); ++r) {
            const RequisitionRow& row = rows_.at(r);
            // A missing date, purchase count or amount gives a blank cell, which keeps it apart
            // from a real 0.
            const QStringList cells{row.Navn, row.Legitimasjon,
                                    row.GyldigTil.isValid()
                                        ? locale().toString(row.GyldigTil.date(), QLocale::ShortFormat)
                                        : QString(),
                                    row.AntKjopIgjen ? QString::number(*row.AntKjopIgjen) : QString(),
                                    row.BelopIgjen ? row.BelopIgjen->toString(locale()) : QString()};
            for (int c = 0; c < cells.size(); ++c)
                grdRekvisisjon->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
        // With the first row made current, OK returns a Rekv_Id in list mode even if the clerk
        // never touches the grid.
        if (!rows_.isEmpty())
            grdRekvisisjon->setCurrentCell(0, 0);
    }
    // Needed for an empty list, where no cell change has fired to set the info line.
    showCurrent();
    meRekvisisjonsnummer->setFocus();
    return exec() == QDialog::Accepted;
}

QString TfrmOppgiRekvisisjonsnummer::GetRekvisisjonsnummer() const
{
    return meRekvisisjonsnummer->text().trimmed();
}

QString TfrmOppgiRekvisisjonsnummer::GetRekvisisjonsnavn() const
{
    return meKundenavn->text().trimmed();
}

std::optional<qint64> TfrmOppgiRekvisisjonsnummer::ChosenRekv_Id() const
{
    const std::optional<RequisitionRow> row = current();
    // A row stays current in the grid while manual entry hides it, so its id has to be held back
    // here.
    if (!fSelectFromBackOffice || cbManual->isChecked() || !row)
        return std::nullopt;
    return row->Rekv_Id;
}

std::optional<RequisitionRow> TfrmOppgiRekvisisjonsnummer::current() const
{
    const int row = grdRekvisisjon->currentRow();
    if (row < 0 || row >= rows_.size())
        return std::nullopt;
    return rows_.at(row);
}

// Derives what is visible from the mode and the two check boxes, so it has to run after a change
// to any of them. In back-office mode with both boxes clear, the list and the info line show and
// the keyboard is hidden. Ticking "Vis tastatur" swaps the list for the keyboard but keeps the
// info line. Outside back-office mode only the keyboard of these three shows.
void TfrmOppgiRekvisisjonsnummer::applyMode()
{
    const bool list = fSelectFromBackOffice && !cbVisTastatur->isChecked();
    pnlSelectFromBackOffice->setVisible(list);
    grdRekvisisjon->setVisible(!cbManual->isChecked());
    pnlInfo->setVisible(fSelectFromBackOffice && !cbManual->isChecked());
    fraTastaturFull1->setVisible(cbVisTastatur->isChecked() || !list);
    OKBtn->setEnabled(RequisitionEntry::OkEnabled(meRekvisisjonsnummer->text(), meKundenavn->text()));
}

void TfrmOppgiRekvisisjonsnummer::showCurrent()
{
    const std::optional<RequisitionRow> row = current();
    // The four-argument arg fills the markers in one pass, so a percent sign followed by a digit
    // in the customer's data is not taken for a marker.
    lblInfo->setText(row ? QStringLiteral("Navn: %1   Legitimasjon: %2   Mobil: %3   E-post: %4")
                               .arg(row->Rekv_Navn, row->Legitimasjon, row->Mobil, row->Epost)
                         : QString());
}

// Moves the current row by a signed step and stops at the ends: with 10 rows and row 5 current,
// "Side ned" asks for 13 and lands on 9, while "Side opp" asks for -3 and lands on 0.
void TfrmOppgiRekvisisjonsnummer::move(int rows)
{
    // With no rows the upper bound would be -1, below the lower one, which qBound does not allow.
    if (rows_.isEmpty())
        return;
    grdRekvisisjon->setCurrentCell(qBound(0, grdRekvisisjon->currentRow() + rows, int(rows_.size()) - 1), 0);
}

void TfrmOppgiRekvisisjonsnummer::OKBtnClick()
{
    try {
        // The focus moves before the check, so if Confirm throws, the clerk comes back to the
        // empty field after the warning.
        if (cbManual->isChecked() && meRekvisisjonsnummer->text().trimmed().isEmpty())
            meRekvisisjonsnummer->setFocus();
        else if (cbManual->isChecked() && meKundenavn->text().trimmed().isEmpty())
            meKundenavn->setFocus();
        // When this throws, the message is shown and the dialog stays open with its input kept;
        // only a normal return reaches accept. The time is taken at this press, not when the
        // dialog opened.
        RequisitionEntry::Confirm(meRekvisisjonsnummer->text(), meKundenavn->text(), fSelectFromBackOffice,
                                  cbManual->isChecked(), current(), Ordrebelop, clock_.now());
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
        return;
    }
    accept();
}

// Points the on-screen keyboard at the field that has just taken the focus. The cast holds because
// the constructor installs the filter on the two line edits only.
bool TfrmOppgiRekvisisjonsnummer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        fraTastaturFull1->SetEditControl(static_cast<QWidget*>(watched));
    return TfrmGeneric::eventFilter(watched, event);
}

std::optional<RequisitionAnswer> RequisitionDialogWindow::Execute(const RequisitionRequest& request)
{
    ScopedWindow<TfrmOppgiRekvisisjonsnummer> window(prompter_, clock_, parent_);
    window->Ordrebelop = request.fOrdrebelop;
    if (request.SelectFromBackOffice) {
        // Held as a shared_ptr because std::function needs a copyable callable, which a lambda
        // owning a unique_ptr is not. The copy in the window's source keeps the connection alive
        // for as long as that source exists.
        std::shared_ptr<db::Connection> backOffice = backOffice_ ? backOffice_() : nullptr;
        if (!backOffice)
            throw Exception(
                QStringLiteral("Du kan ikke velge rekvisisjoner, fordi filen Lumora.UDL mangler"));
        const qint64 kuId = request.Ku_Id;
        window->SetSelectFromBackOffice(
            true, [backOffice, kuId] { return RequisitionEntry::Requisitions(*backOffice, kuId); });
    }
    if (!window->Run())
        return std::nullopt;
    return RequisitionAnswer{window->GetRekvisisjonsnummer(), window->GetRekvisisjonsnavn(),
                             window->ChosenRekv_Id()};
}

#include "moc_OppgiRekvisisjonsnummer.cpp"
