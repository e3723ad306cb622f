/*
 * Lists the employees of one department in a grid and lets one be added or changed, behind a
 * login. Execute loads the department, the profiles and the settings before openList fills the
 * grid, because showRecord and refreshStates read them. From then on editing_ steers the window:
 * add and change set it, refreshStates derives from it which controls can be used, and save and
 * cancel set it back to None. save checks the fields and leaves the storing to write, which puts
 * the row in the shop's database and, where a back office file was found, in that one too.
 */
#include "timeclock/TfrmAnsatt.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/login/Login.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/ReportedAction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The date picker's value for no employment date.
const QDate NoDate(1900, 1, 1);

} // namespace

TfrmAnsatt::TfrmAnsatt(TimeApprovalServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmAnsatt"));
    setWindowTitle(QStringLiteral("Ansatt register"));
    auto* layout = new QHBoxLayout(this);
    grdAnsatt = new QTableWidget(0, 2, this);
    grdAnsatt->setObjectName(QStringLiteral("grdAnsatt"));
    grdAnsatt->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Navn")});
    grdAnsatt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnsatt->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAnsatt->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAnsatt->verticalHeader()->hide();
    grdAnsatt->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdAnsatt, 1);

    auto* right = new QVBoxLayout;
    pnlEdit = new QWidget(this);
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    auto* fields = new QFormLayout(pnlEdit);
    edtNavn = new QLineEdit(pnlEdit);
    edtNavn->setObjectName(QStringLiteral("edtNavn"));
    edtNavn->setMaxLength(50);
    dtpAnsattDato = new QDateEdit(pnlEdit);
    dtpAnsattDato->setObjectName(QStringLiteral("dtpAnsattDato"));
    dtpAnsattDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpAnsattDato->setMinimumDate(NoDate);
    // Qt shows this text instead of the date when the picker stands at its minimum, so NoDate
    // looks blank. It has to be a space, since an empty text switches the feature off.
    dtpAnsattDato->setSpecialValueText(QStringLiteral(" "));
    dtpAnsattDato->setCalendarPopup(true);
    edtLonnskonto = new QLineEdit(pnlEdit);
    edtLonnskonto->setObjectName(QStringLiteral("edtLonnskonto"));
    edtLonnskonto->setMaxLength(20);
    edtPersonnr = new QLineEdit(pnlEdit);
    edtPersonnr->setObjectName(QStringLiteral("edtPersonnr"));
    edtPersonnr->setMaxLength(15);
    edtId = new QLineEdit(pnlEdit);
    edtId->setObjectName(QStringLiteral("edtId"));
    edtId->setMaxLength(10);
    cbLonnsprofil = new QComboBox(pnlEdit);
    cbLonnsprofil->setObjectName(QStringLiteral("cbLonnsprofil"));
    fields->addRow(QStringLiteral("Navn"), edtNavn);
    fields->addRow(QStringLiteral("Ansatt dato"), dtpAnsattDato);
    fields->addRow(QStringLiteral("Lønnskonto"), edtLonnskonto);
    fields->addRow(QStringLiteral("Personnummer"), edtPersonnr);
    fields->addRow(QStringLiteral("Id"), edtId);
    fields->addRow(QStringLiteral("Lønnsprofil"), cbLonnsprofil);
    right->addWidget(pnlEdit);
    // eventFilter casts the watched object to QLineEdit and uses it at once, so only line edits
    // may be given this filter. The date picker and the profile list are left out.
    for (QLineEdit* field : {edtNavn, edtLonnskonto, edtPersonnr, edtId})
        field->installEventFilter(this);
    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setConfiguration(&services_.ini);
    fraTastaturFull->Initialize();
    right->addWidget(fraTastaturFull, 1);

    auto* buttons = new QHBoxLayout;
    btnRegistrerNy =
        TouchControls::button(QStringLiteral("Registrer ny"), QStringLiteral("btnRegistrerNy"), this);
    btnEndre = TouchControls::button(QStringLiteral("Endre"), QStringLiteral("btnEndre"), this);
    btnLagre = TouchControls::button(QStringLiteral("Lagre"), QStringLiteral("btnLagre"), this);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    btnLukk = TouchControls::button(QStringLiteral("Lukk"), QStringLiteral("btnLukk"), this);
    for (QPushButton* button : {btnRegistrerNy, btnEndre, btnLagre, btnAvbryt, btnLukk})
        buttons->addWidget(button);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    Prompter& prompter = services_.prompter;
    // Builds the click handler for a member function. The steps refuse by throwing, and an
    // exception must not escape from a Qt slot, so each step runs through RunReported.
    const auto reported = [this, &prompter](void (TfrmAnsatt::*step)()) {
        return [this, &prompter, step] { RunReported(prompter, [this, step] { (this->*step)(); }); };
    };
    connect(btnRegistrerNy, &QPushButton::clicked, this, reported(&TfrmAnsatt::add));
    connect(btnEndre, &QPushButton::clicked, this, reported(&TfrmAnsatt::change));
    connect(btnLagre, &QPushButton::clicked, this, reported(&TfrmAnsatt::save));
    connect(btnAvbryt, &QPushButton::clicked, this, reported(&TfrmAnsatt::cancel));
    connect(btnLukk, &QPushButton::clicked, this, reported(&TfrmAnsatt::close));
    // A new selection reloads the fields from the database, which would overwrite typed text, so
    // it is ignored while a record is being edited.
    connect(grdAnsatt, &QTableWidget::itemSelectionChanged, this, [this] {
        if (editing_ == Editing::None)
            RunReported(services_.prompter, [this] { showRecord(); });
    });
    FormCreate();
}

// The login comes first and nothing is read when it is cancelled. After it the order matters:
// openList needs department_ for its query, the filled profile list for showRecord, and both
// settings and backOfficeSync_ for refreshStates.
bool TfrmAnsatt::Execute()
{
    TfrmLogin login(services_.login, this);
    const int level =
        services_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("EditClerkLevel"), 1);
    if (!login.Login(level, services_.login.identity.An_Id()))
        return false;
    department_ = services_.connection.query(QStringLiteral("SELECT MIN(IN_AVDNR) AS AVD FROM INNSTILLINGER"))
                      .first(QStringLiteral("AVD"))
                      .toString()
                      .trimmed();
    loadProfiles();
    backOfficeFile_ = BackOfficeDatabase::File();
    backOfficeSync_ = !backOfficeFile_.isEmpty();
    AutoAssignClerkNumber =
        services_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("AutoAssignClerkNumber"), false);
    // A bit mask: 1 opens for new employees and 2 for changes. refreshStates lets btnEndre follow
    // btnRegistrerNy, so changing needs both bits: 3 gives both buttons, 1 only the new one, and 2
    // gives neither.
    AllowClerkEdits =
        services_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("AllowClerkEdits"), 3);
    fraTastaturFull->SetEditControl(edtId);
    openList();
    return exec() == QDialog::Accepted;
}

// Each entry carries its TP_ID as data. showRecord finds the entry by that id and write stores it,
// so the order of the list has no meaning for what is saved.
void TfrmAnsatt::loadProfiles()
{
    const db::Rows profiles =
        services_.connection.query(QStringLiteral("SELECT TP_ID, TP_NAVN FROM TIMEPROFIL ORDER BY TP_ID"));
    cbLonnsprofil->clear();
    for (int r = 0; r < profiles.size(); ++r)
        cbLonnsprofil->addItem(profiles.value(r, QStringLiteral("TP_NAVN")).toString().trimmed(),
                               profiles.value(r, QStringLiteral("TP_ID")).toInt());
}

// Refills the grid and chooses the row whose id is moveTo. An empty or unknown id falls back to
// the first row, which also happens after saving a name that begins with "Ekstra", since the query
// leaves such names out.
void TfrmAnsatt::openList(const QString& moveTo)
{
    const db::Rows rows = services_.connection.query(
        QStringLiteral("SELECT AN_ID, AN_NAVN FROM ANSATT WHERE AN_AVDNR = ? AND AN_AKTIV = 1 "
                       "AND AN_NAVN NOT LIKE 'Ekstra%' ORDER BY AN_ID"),
        {department_});
    {
        // Filling and selecting would otherwise fire itemSelectionChanged and run showRecord in
        // the middle of the work. The inner block ends the silence before showRecord is called
        // once below.
        const QSignalBlocker quiet(grdAnsatt);
        grdAnsatt->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            grdAnsatt->setItem(
                r, 0, new QTableWidgetItem(rows.value(r, QStringLiteral("AN_ID")).toString().trimmed()));
            grdAnsatt->setItem(
                r, 1, new QTableWidgetItem(rows.value(r, QStringLiteral("AN_NAVN")).toString().trimmed()));
        }
        // -1 stands for an empty grid, where no row can be selected.
        int row = rows.isEmpty() ? -1 : 0;
        for (int r = 0; r < rows.size(); ++r) {
            if (grdAnsatt->item(r, 0)->text() == moveTo.trimmed())
                row = r;
        }
        if (row >= 0)
            grdAnsatt->selectRow(row);
    }
    showRecord();
    refreshStates();
}

// Reads the chosen row from the database again instead of trusting the grid, which holds only id
// and name. When no record comes back, every field is emptied, the date becomes NoDate and no
// profile is chosen.
void TfrmAnsatt::showRecord()
{
    const QList<QTableWidgetItem*> chosen = grdAnsatt->selectedItems();
    const QString id = chosen.isEmpty() ? QString() : grdAnsatt->item(chosen.first()->row(), 0)->text();
    const db::Rows record = services_.connection.query(
        QStringLiteral(
            "SELECT AN_ID, AN_NAVN, AN_ANSATTDATO, AN_LONNSKONTO, AN_PERSONNR, AN_TP_ID FROM ANSATT "
            "WHERE AN_ID = ?"),
        {id});
    const auto text = [&record](const char* column) {
        return record.isEmpty() ? QString()
                                : record.value(0, QString::fromLatin1(column)).toString().trimmed();
    };
    edtId->setText(text("AN_ID"));
    edtNavn->setText(text("AN_NAVN"));
    const QDateTime employed =
        record.isEmpty() ? QDateTime() : record.dateTime(0, QStringLiteral("AN_ANSATTDATO"));
    // NoDate is the picker's minimum and shows as blank. write turns it back into a null, so a
    // missing date survives a round of editing.
    dtpAnsattDato->setDate(employed.isValid() ? employed.date() : NoDate);
    edtLonnskonto->setText(text("AN_LONNSKONTO"));
    edtPersonnr->setText(text("AN_PERSONNR"));
    // findData answers -1 for an id that is not in the list, and index -1 leaves the list without
    // a choice. write stores -1 as the profile in that case.
    cbLonnsprofil->setCurrentIndex(
        record.isEmpty() ? -1 : cbLonnsprofil->findData(record.value(0, QStringLiteral("AN_TP_ID")).toInt()));
}

// Has to run after each change of editing_ and after the grid is refilled, because nothing else
// updates the buttons. While editing, the grid and btnLukk are locked, so the record cannot be
// switched or the window closed under unsaved text.
void TfrmAnsatt::refreshStates()
{
    const bool editing = editing_ != Editing::None;
    btnLagre->setEnabled(editing);
    btnAvbryt->setEnabled(editing);
    btnRegistrerNy->setEnabled(!editing && (AllowClerkEdits & 1));
    btnEndre->setEnabled(btnRegistrerNy->isEnabled() && grdAnsatt->rowCount() > 0 && (AllowClerkEdits & 2));
    grdAnsatt->setEnabled(!editing);
    btnLukk->setEnabled(!editing);
    fraTastaturFull->setVisible(editing);
    pnlEdit->setEnabled(editing);
    // The id can be typed for a new employee only. For a change it is the key in the WHERE of
    // write's UPDATE and must stay as it was read.
    edtId->setEnabled(editing_ == Editing::Adding);
    // The back office gives the id only where it is reached; without it the id is typed as always.
    edtId->setVisible(!(editing_ == Editing::Adding && AutoAssignClerkNumber && backOfficeSync_));
}

// Starts from empty fields, today's date and the first profile. Nothing reaches the database
// before save, so cancel only has to show the selected row again.
void TfrmAnsatt::add()
{
    if (editing_ != Editing::None)
        return;
    // Set before refreshStates, which decides from it whether the id field is enabled and visible.
    // The focus is chosen from that visibility afterwards.
    editing_ = Editing::Adding;
    edtId->clear();
    edtNavn->clear();
    edtLonnskonto->clear();
    edtPersonnr->clear();
    dtpAnsattDato->setDate(services_.clock.now().date());
    cbLonnsprofil->setCurrentIndex(cbLonnsprofil->count() > 0 ? 0 : -1);
    refreshStates();
    (edtId->isVisible() && !AutoAssignClerkNumber ? edtId : edtNavn)->setFocus();
}

// The fields already hold the chosen record from showRecord, so only the mode changes here.
void TfrmAnsatt::change()
{
    if (editing_ != Editing::None || grdAnsatt->selectedItems().isEmpty())
        return;
    // Kept so that save can tell whether the profile was changed; -1 means none was chosen.
    profileBefore_ = cbLonnsprofil->currentData().isValid() ? cbLonnsprofil->currentData().toInt() : -1;
    editing_ = Editing::Changing;
    refreshStates();
    edtNavn->setFocus();
}

// showRecord overwrites what was typed with the stored record, which is all the undoing needed.
void TfrmAnsatt::cancel()
{
    editing_ = Editing::None;
    showRecord();
    refreshStates();
}

// Hides QWidget::close, so inside this class the name means this step. It reports by throwing
// because it runs through the handler built in the constructor.
void TfrmAnsatt::close()
{
    if (editing_ != Editing::None)
        throw Exception(QStringLiteral("Du må lagre eller avbryte endringene før du lukker vinduet"));
    accept();
}

// Qt comes here for Escape and for the window's own close button, outside RunReported. The refusal
// is therefore shown directly rather than thrown.
void TfrmAnsatt::reject()
{
    if (editing_ != Editing::None) {
        services_.prompter.showMessage(
            QStringLiteral("Du må lagre eller avbryte endringene før du lukker vinduet"));
        return;
    }
    TfrmGeneric::reject();
}

// Spaces alone count as empty. The focus is moved before the throw, so the user is already in the
// field when the message has been closed.
void TfrmAnsatt::requireValue(QLineEdit* field) const
{
    if (!field->text().trimmed().isEmpty())
        return;
    field->setFocus();
    throw Exception(QStringLiteral("Du må fylle inn en verdi i feltet"));
}

// Checks run before the question and the question before any writing. A failed check or a no
// leaves editing_ as it is, so the typed text stays and can be corrected.
void TfrmAnsatt::save()
{
    if (editing_ == Editing::None)
        return;
    // The field is hidden when the back office is to give the number. There is nothing to require
    // then, and the id goes to write empty.
    if (edtId->isVisible())
        requireValue(edtId);
    requireValue(edtNavn);
    requireValue(edtLonnskonto);
    requireValue(edtPersonnr);
    // Today itself is accepted; tomorrow is refused.
    if (dtpAnsattDato->date() > services_.clock.now().date()) {
        dtpAnsattDato->setFocus();
        throw Exception(QStringLiteral("Ansatt dato kan ikke være fremover i tid"));
    }
    const QString id = edtId->isVisible() ? edtId->text().trimmed() : QString();
    if (!services_.prompter.confirm(
            QStringLiteral("Lagre ny ansatt"),
            QStringLiteral("Vil du registrere %1 med ansatt id %2 ?").arg(edtNavn->text().trimmed(), id)))
        return;
    const int profile = cbLonnsprofil->currentData().isValid() ? cbLonnsprofil->currentData().toInt() : -1;
    if (editing_ == Editing::Changing && profile != profileBefore_)
        services_.prompter.showMessage(
            QStringLiteral("Timer som godkjennes fra nå av, behandles med ny lønnsprofil."),
            TMsgDlgType::mtInformation);
    QString saved;
    try {
        // write reports failure by throwing. saved is then still empty, and openList goes to the
        // first row.
        saved = write(id);
    } catch (const std::exception& error) {
        services_.prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    // Must not be reset earlier: write and writeToBackOffice read editing_ to tell a new employee
    // from a change.
    editing_ = Editing::None;
    openList(saved);
}

// Stores the fields under one transaction in each database. The back office is asked first because
// its answer can supply the id that the shop's row needs.
QString TfrmAnsatt::write(const QString& typedId)
{
    QString id = typedId;
    db::Connection& shop = services_.connection;
    std::unique_ptr<db::Connection> backOffice;
    // Stands outside the try, so if it fails there is no transaction to roll back.
    shop.beginTransaction();
    try {
        if (backOfficeSync_) {
            backOffice = std::make_unique<db::Connection>(db::DataLink::read(backOfficeFile_));
            backOffice->beginTransaction();
            id = writeToBackOffice(*backOffice, id);
        }
        // Reached with an empty id when none was typed and the back office gave none. The throw
        // undoes what was begun in both databases.
        if (id.isEmpty())
            throw Exception(QStringLiteral("Du må fylle inn en verdi i feltet"));
        const QDate employed = dtpAnsattDato->date();
        // A missing date is sent as a null that still has the date-time type. A real date gets the
        // time 00:00.
        const QVariant employedValue = employed <= NoDate ? QVariant(QMetaType::fromType<QDateTime>())
                                                          : QVariant(QDateTime(employed, QTime(0, 0)));
        const int profile =
            cbLonnsprofil->currentData().isValid() ? cbLonnsprofil->currentData().toInt() : -1;
        // One list serves both statements, so its order is fixed: id is sixth, which is AN_ID in
        // the INSERT and the WHERE value in the UPDATE. The INSERT appends department_ as its
        // seventh value.
        const QVariantList values{
            edtNavn->text().trimmed(),     employedValue, edtLonnskonto->text().trimmed(),
            edtPersonnr->text().trimmed(), profile,       id};
        if (editing_ == Editing::Adding)
            shop.exec(QStringLiteral(
                          "INSERT INTO ANSATT (AN_NAVN, AN_ANSATTDATO, AN_LONNSKONTO, AN_PERSONNR, AN_TP_ID, "
                          "AN_ID, AN_AVDNR, AN_AKTIV) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                      values + QVariantList{department_});
        else
            shop.exec(QStringLiteral("UPDATE ANSATT SET AN_NAVN = ?, AN_ANSATTDATO = ?, AN_LONNSKONTO = ?, "
                                     "AN_PERSONNR = ?, AN_TP_ID = ? WHERE AN_ID = ?"),
                      values);
        shop.commit();
        if (backOffice)
            backOffice->commit();
    } catch (...) {
        // The exception can come from any step above, even before the back office is opened or its
        // transaction begun, so each side is asked whether there is something to roll back.
        if (shop.inTransaction())
            shop.rollback();
        if (backOffice && backOffice->inTransaction())
            backOffice->rollback();
        // Passed on so that save can show the message.
        throw;
    }
    return id;
}

// Sends the fields to a stored routine and returns the id to use in the shop. A change keeps the
// id it came with, while a new employee takes the one in the reply when there is one.
QString TfrmAnsatt::writeToBackOffice(db::Connection& backOffice, const QString& id)
{
    const bool adding = editing_ == Editing::Adding;
    const QVariant nothing;
    const QDate employed = dtpAnsattDato->date();
    const QVariant employedValue =
        employed <= NoDate ? QVariant(QMetaType::fromType<QDate>()) : QVariant(employed);
    const int profile = cbLonnsprofil->currentData().isValid() ? cbLonnsprofil->currentData().toInt() : -1;
    const QString name = edtNavn->text().trimmed();
    const QVariant givenId = (adding && id.isEmpty()) ? nothing : QVariant(id);
    // The fifteen values go by position. The name fills two of them, and parameters that this
    // window has no field for are sent as nulls.
    const db::Rows reply = backOffice.query(
        QStringLiteral(
            "SELECT * FROM OpprettEndreInternkundeAnsatt(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {adding, givenId, department_, nothing, name, name, nothing, nothing, nothing, nothing, nothing,
         employedValue, edtLonnskonto->text().trimmed(), edtPersonnr->text().trimmed(), profile});
    // The id is read from the first column of the first row, so a reply without rows or columns,
    // or with a null there, falls back to the id passed in.
    if (adding && !reply.isEmpty() && !reply.columns().isEmpty() && !reply.value(0, 0).isNull())
        return reply.value(0, 0).toString().trimmed();
    return id;
}

// Points the on-screen keyboard at the line edit that gets the focus, with digits only for
// edtPersonnr. The text is selected so that the first key replaces it, and the event is passed on
// so the field still takes the focus.
bool TfrmAnsatt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        fraTastaturFull->SetEditControl(field);
        fraTastaturFull->SetNumericOnly(field == edtPersonnr);
        field->selectAll();
    }
    return TfrmGeneric::eventFilter(watched, event);
}

#include "moc_TfrmAnsatt.cpp"
