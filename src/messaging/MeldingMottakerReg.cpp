/*
 * Maintains the MELDINGPERSON table through a list of addresses and a set of fields for the
 * current row. editing_ decides what is possible: outside an edit the fields follow the list, and
 * during one the list is locked until save() or cancel(). Both of these set editing_ back to None
 * before they reload, because refreshStates() derives the button states from it. editedKey_
 * carries the stored address of the row shown, which the UPDATE and DELETE statements use as their
 * key.
 */
#include "messaging/MeldingMottakerReg.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The most characters the input fields accept; NameLength serves both the name and the position.
constexpr int AddressLength = 100;
constexpr int NameLength = 50;

} // namespace

TfrmMeldingMottakerReg::TfrmMeldingMottakerReg(MailboxServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmMeldingMottakerReg"));
    setWindowTitle(QStringLiteral("Register over meldingsmottakere"));
    grdMottakere = new QTableWidget(0, 1, this);
    grdMottakere->setObjectName(QStringLiteral("grdMottakere"));
    grdMottakere->setHorizontalHeaderLabels({QStringLiteral("E-post")});
    grdMottakere->horizontalHeader()->setStretchLastSection(true);
    grdMottakere->verticalHeader()->hide();
    grdMottakere->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMottakere->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMottakere->setEditTriggers(QAbstractItemView::NoEditTriggers);
    edtEpost = new QLineEdit(this);
    edtEpost->setObjectName(QStringLiteral("edtEpost"));
    edtEpost->setMaxLength(AddressLength);
    edtNavn = new QLineEdit(this);
    edtNavn->setMaxLength(NameLength);
    edtStilling = new QLineEdit(this);
    edtStilling->setMaxLength(NameLength);
    chkSynlig = new QCheckBox(QStringLiteral("Synlig"), this);
    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setConfiguration(&services_.ini);
    fraTastaturFull->Initialize();
    btnPunktum = new QPushButton(QStringLiteral("."), this);
    btnAlfa = new QPushButton(QStringLiteral("@"), this);
    btnRegistrerNy = new QPushButton(QStringLiteral("Registrer ny"), this);
    btnEndre = new QPushButton(QStringLiteral("Endre"), this);
    btnSlett = new QPushButton(QStringLiteral("Slett"), this);
    btnLagre = new QPushButton(QStringLiteral("Lagre"), this);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("E-post"), edtEpost);
    fields->addRow(QStringLiteral("Navn"), edtNavn);
    fields->addRow(QStringLiteral("Stilling"), edtStilling);
    fields->addRow(QString(), chkSynlig);
    auto* characters = new QHBoxLayout;
    characters->addWidget(btnPunktum);
    characters->addWidget(btnAlfa);
    characters->addStretch(1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnRegistrerNy, btnEndre, btnSlett, btnLagre, btnAvbryt})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btnLukk);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(characters);
    right->addWidget(fraTastaturFull, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(grdMottakere, 1);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Only these three fields report their focus, so a click on a button leaves lastField_ at the
    // field last typed in.
    for (QWidget* field : {static_cast<QWidget*>(edtEpost), static_cast<QWidget*>(edtNavn),
                           static_cast<QWidget*>(edtStilling)})
        field->installEventFilter(this);
    lastField_ = edtEpost;
    fraTastaturFull->SetEditControl(edtEpost);
    // The check for a running edit keeps a change of row from overwriting what the user has typed.
    connect(grdMottakere, &QTableWidget::currentCellChanged, this, [this] {
        if (!Editing())
            showCurrent();
    });
    connect(edtEpost, &QLineEdit::textEdited, this, &TfrmMeldingMottakerReg::addressEdited);
    connect(btnPunktum, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral(".")); });
    connect(btnAlfa, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral("@")); });
    connect(btnRegistrerNy, &QPushButton::clicked, this, &TfrmMeldingMottakerReg::add);
    connect(btnEndre, &QPushButton::clicked, this, &TfrmMeldingMottakerReg::change);
    connect(btnLagre, &QPushButton::clicked, this, &TfrmMeldingMottakerReg::save);
    connect(btnAvbryt, &QPushButton::clicked, this, &TfrmMeldingMottakerReg::cancel);
    connect(btnSlett, &QPushButton::clicked, this, &TfrmMeldingMottakerReg::remove);
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::accept);
    // Fills the list and the fields, so it comes after all widgets, the keyboard's target and the
    // connections are in place.
    openList();
    FormCreate();
}

// Every object with this filter is a line edit, so the cast to QWidget holds.
bool TfrmMeldingMottakerReg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        lastField_ = static_cast<QWidget*>(watched);
        fraTastaturFull->SetEditControl(lastField_);
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// Reloads the list and makes the row whose address equals moveTo current; without a match the
// first row is taken.
void TfrmMeldingMottakerReg::openList(const QString& moveTo)
{
    const db::Rows rows =
        services_.connection.query(QStringLiteral("SELECT MP_EPOST FROM MELDINGPERSON ORDER BY MP_EPOST"));
    // Filling the table and setting the current cell would otherwise emit currentCellChanged and
    // query the details along the way. The single showCurrent() at the end does that once, and
    // also clears the fields when the list is empty.
    QSignalBlocker block(grdMottakere);
    grdMottakere->setRowCount(rows.size());
    int current = 0;
    for (int row = 0; row < rows.size(); ++row) {
        // The address goes into the cell untrimmed, because showCurrent() uses the cell's text as
        // the key for its query.
        const QString address = rows.value(row, 0).toString();
        grdMottakere->setItem(row, 0, new QTableWidgetItem(address));
        if (address == moveTo)
            current = row;
    }
    if (rows.size() > 0)
        grdMottakere->setCurrentCell(current, 0);
    showCurrent();
}

// Reads the current row afresh from the database, so cancel() can use it to throw away typed
// changes. Without a current row, or when the row has since been deleted, the fields and
// editedKey_ become empty.
void TfrmMeldingMottakerReg::showCurrent()
{
    showing_ = true;
    const int row = grdMottakere->currentRow();
    db::Rows rows;
    if (row >= 0)
        rows = services_.connection.query(
            QStringLiteral(
                "SELECT MP_EPOST, MP_NAVN, MP_STILLING, MP_AKTIV FROM MELDINGPERSON WHERE MP_EPOST = ?"),
            {grdMottakere->item(row, 0)->text()});
    const bool found = !rows.isEmpty();
    edtEpost->setText(found ? rows.value(0, 0).toString().trimmed() : QString());
    edtNavn->setText(found ? rows.value(0, 1).toString().trimmed() : QString());
    edtStilling->setText(found ? rows.value(0, 2).toString().trimmed() : QString());
    // Only the value 1 counts as visible; a NULL converts to 0 and leaves the box unchecked.
    chkSynlig->setChecked(found && rows.value(0, 3).toInt() == 1);
    // Kept exactly as stored, with any trailing blanks the field display trims off, so that the
    // WHERE clauses of save() and remove() match the row.
    editedKey_ = found ? rows.value(0, 0).toString() : QString();
    showing_ = false;
    refreshStates();
}

// Save and cancel are enabled only during an edit, the other actions and the list only outside
// one. Changing and deleting also need at least one row.
void TfrmMeldingMottakerReg::refreshStates()
{
    const bool empty = grdMottakere->rowCount() == 0;
    btnRegistrerNy->setEnabled(!Editing());
    btnEndre->setEnabled(!Editing() && !empty);
    btnSlett->setEnabled(!Editing() && !empty);
    btnLagre->setEnabled(Editing());
    btnAvbryt->setEnabled(Editing());
    grdMottakere->setEnabled(!Editing());
}

// Starts a new row with empty fields and the visible box checked. editedKey_ keeps its old value,
// which does no harm since an insert does not use it.
void TfrmMeldingMottakerReg::add()
{
    editing_ = Edit::Adding;
    showing_ = true;
    edtEpost->clear();
    edtNavn->clear();
    edtStilling->clear();
    chkSynlig->setChecked(true);
    showing_ = false;
    refreshStates();
    edtEpost->setFocus();
}

// The fields already show the current row and editedKey_ already holds its key, so only the state
// changes. Text typed before this call is kept.
void TfrmMeldingMottakerReg::change()
{
    if (grdMottakere->rowCount() == 0)
        return;
    editing_ = Edit::Changing;
    refreshStates();
    edtEpost->setFocus();
}

// Returns at once during an edit, so only the first character typed starts one.
void TfrmMeldingMottakerReg::addressEdited()
{
    if (showing_ || Editing())
        return;
    // Typing starts an edit of the row shown, or a new row in an empty register.
    const QString typed = edtEpost->text();
    // add() clears the fields, so the typed text is saved before the call and put back after it.
    // change() leaves the fields alone and needs no such step.
    if (grdMottakere->rowCount() == 0) {
        add();
        edtEpost->setText(typed);
    } else {
        change();
    }
}

void TfrmMeldingMottakerReg::typeCharacter(const QString& character)
{
    if (auto* field = qobject_cast<QLineEdit*>(lastField_)) {
        field->insert(character);
        // Makes a character from the buttons start an edit just as one from the keyboard does;
        // when an edit is already running the call has no effect.
        if (field == edtEpost)
            addressEdited();
        field->setFocus();
    }
}

// Checks the address, writes the row and reloads the list at the saved address. A refused address
// returns with editing_ unchanged, so the user can correct it and save again.
void TfrmMeldingMottakerReg::save()
{
    const QString address = edtEpost->text().trimmed();
    if (address.isEmpty()) {
        services_.prompter.showMessage(QStringLiteral("E-post må fylles ut"), TMsgDlgType::mtWarning);
        return;
    }
    // Both sides are compared trimmed, so a stored address padded with blanks is still found.
    const db::Rows existing = services_.connection.query(
        QStringLiteral("SELECT MP_EPOST FROM MELDINGPERSON WHERE TRIM(MP_EPOST) = ?"), {address});
    // When adding, any match is a duplicate. When changing, a row may find itself: with key "A"
    // and address "A" the match is the row being edited and passes, while changing it to an
    // existing "B" is refused.
    const bool taken =
        !existing.isEmpty() &&
        (editing_ == Edit::Adding || existing.value(0, 0).toString().trimmed() != editedKey_.trimmed());
    if (taken) {
        services_.prompter.showMessage(QStringLiteral("E-postadressen %1 er registrert fra før").arg(address),
                                       TMsgDlgType::mtWarning);
        return;
    }
    // The order follows the column order of both statements. The UPDATE has five placeholders:
    // these four and then the old key, so the address itself can be changed.
    const QVariantList values = {address, edtNavn->text().trimmed(), edtStilling->text().trimmed(),
                                 chkSynlig->isChecked() ? 1 : 0};
    if (editing_ == Edit::Adding)
        services_.connection.exec(QStringLiteral("INSERT INTO MELDINGPERSON (MP_EPOST, MP_NAVN, MP_STILLING, "
                                                 "MP_AKTIV) VALUES (?, ?, ?, ?)"),
                                  values);
    else
        services_.connection.exec(QStringLiteral("UPDATE MELDINGPERSON SET MP_EPOST = ?, MP_NAVN = ?, "
                                                 "MP_STILLING = ?, MP_AKTIV = ? WHERE MP_EPOST = ?"),
                                  values + QVariantList{editedKey_});
    editing_ = Edit::None;
    openList(address);
}

void TfrmMeldingMottakerReg::cancel()
{
    editing_ = Edit::None;
    showCurrent();
}

// Relies on the delete button being disabled during an edit: editedKey_ is then the key of the row
// marked in the list.
void TfrmMeldingMottakerReg::remove()
{
    if (grdMottakere->rowCount() == 0 ||
        !services_.prompter.confirm(QStringLiteral("Slett medlingsmottaker"),
                                    QStringLiteral("Vil du slette markert meldingsmottaker?")))
        return;
    services_.connection.exec(QStringLiteral("DELETE FROM MELDINGPERSON WHERE MP_EPOST = ?"), {editedKey_});
    openList();
}

#include "moc_MeldingMottakerReg.cpp"
