/*
 * Lets the user choose a form template from a folder and prints it, previews it or writes it to
 * PDF, and also creates, edits and deletes templates. The folder must be set before the list is
 * used; buildList then reads it when first needed. Choosing a row stores the template's path in
 * chosenFile_, which printing, editing and deleting work on, while followChoice enables their
 * buttons. Rendering joins the template with the shop database, an optional back office connection
 * and the caller's selection in Utvalg. The same rendering serves the template editor.
 */
#include "reports/FormularUtskriftDlg.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/FormEditor.h"
#include "reports/FormRenderer.h"
#include "reports/FormTemplate.h"
#include "reports/PagePainter.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Matched without regard to case when files are listed, cut off for display, and added again when
// a path is built from a list entry.
const QString Extension = QStringLiteral(".QR2");

// A template made from nothing: one label field with the product's name, so the editor shows something.
FormTemplate newTemplate(const QString& title)
{
    FormTemplate form;
    form.title = title;
    // The product name field below needs a data set to read from, so the new form gets one bound
    // to the caller's selection.
    form.dataSets.append(FormDataSet{QStringLiteral("Utvalg"), FormConnection::Selection, {}, {}});
    FormField name;
    name.expression = QStringLiteral("VA_NAVN");
    name.width = 180;
    form.detail.fields.append(name);
    return form;
}

} // namespace

TfrmFormularUtskriftDlg::TfrmFormularUtskriftDlg(FormPrintServices services, QWidget* parent)
    : QDialog(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmFormularUtskriftDlg"));
    setWindowTitle(QStringLiteral("Utskrift av etiketter, plakater og lignende"));
    lbLabels = new QListWidget(this);
    cbPrinter = new QComboBox(this);
    cbPrinter->addItems(services_.printers.names());
    // No printer is chosen until the user or SetPrinterName picks one; otherwise the combo box
    // would start on its first entry.
    cbPrinter->setCurrentIndex(-1);
    cbPreview = new QCheckBox(QStringLiteral("Forhåndsvis på skjerm"), this);
    cbPreview->setChecked(
        services_.ini.ReadBool(QStringLiteral("Labels"), QStringLiteral("PreviewDefault"), true));
    OKBtn = new QPushButton(QStringLiteral("Skriv ut"), this);
    OKBtn->setDefault(true);
    btnRediger = new QPushButton(QStringLiteral("Rediger"), this);
    btnNytt = new QPushButton(QStringLiteral("Nytt"), this);
    btnSlett = new QPushButton(QStringLiteral("Slett"), this);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    followChoice();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Velg et formular fra listen nedenfor som du vil skrive ut"), this));
    layout->addWidget(lbLabels);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Skriver:"), this));
    printerRow->addWidget(cbPrinter, 1);
    layout->addLayout(printerRow);
    layout->addWidget(cbPreview);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {OKBtn, btnRediger, btnNytt, btnSlett, CancelBtn})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // A click on the row that is already current raises no row change, and moving with the
    // keyboard raises no click, so both signals are needed. When both arrive, the second only sets
    // the same path again.
    connect(lbLabels, &QListWidget::itemClicked, this, [this] { lbLabelsClick(); });
    connect(lbLabels, &QListWidget::currentRowChanged, this, [this] { lbLabelsClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(btnNytt, &QPushButton::clicked, this, [this] { btnNyttClick(); });
    connect(btnRediger, &QPushButton::clicked, this, [this] { btnRedigerClick(); });
    connect(btnSlett, &QPushButton::clicked, this, [this] { btnSlettClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Saved on destruction, so the preview choice is kept however the dialog was closed and becomes
// the starting value next time.
TfrmFormularUtskriftDlg::~TfrmFormularUtskriftDlg()
{
    services_.ini.WriteBool(QStringLiteral("Labels"), QStringLiteral("PreviewDefault"),
                            cbPreview->isChecked());
}

// Only marks the list as outdated; the folder is read when the list is next needed.
void TfrmFormularUtskriftDlg::SetFormFolder(const QString& subFolder)
{
    formFolder_ = QDir(services_.programFolder).filePath(subFolder);
    listBuilt_ = false;
}

void TfrmFormularUtskriftDlg::SetPrinterName(const QString& printerName)
{
    // A name that is not among the printers gives index -1, which leaves no printer selected.
    cbPrinter->setCurrentIndex(cbPrinter->findText(printerName));
}

bool TfrmFormularUtskriftDlg::PrintWithoutPreview() const
{
    return !cbPreview->isChecked();
}

void TfrmFormularUtskriftDlg::SetPrintWithoutPreview(bool value)
{
    cbPreview->setChecked(!value);
}

// Usable without showing the dialog, since it builds the list itself.
int TfrmFormularUtskriftDlg::FormCount()
{
    buildList();
    return lbLabels->count();
}

// Fills the list with the template names of the folder, sorted and without extension: "Hylle.QR2"
// is shown as "Hylle". Does nothing while the list is still valid. A folder that does not exist
// gives an empty list.
void TfrmFormularUtskriftDlg::buildList()
{
    if (listBuilt_)
        return;
    listBuilt_ = true;
    // Clearing the list would otherwise report a row change and run the selection handling halfway
    // through the rebuild.
    const QSignalBlocker quiet(lbLabels);
    lbLabels->clear();
    QStringList names;
    const QFileInfoList files = QDir(formFolder_).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files)
        if (file.fileName().endsWith(Extension, Qt::CaseInsensitive))
            names.append(file.fileName().chopped(Extension.size()));
    names.sort();
    lbLabels->addItems(names);
}

// Selects the template named in the settings, without regard to case. With no stored name, or when
// that template is gone, nothing new is selected.
void TfrmFormularUtskriftDlg::preselect(const QString& section, const QString& key)
{
    buildList();
    const QString name = services_.ini.ReadString(section, key, QString());
    if (name.isEmpty())
        return;
    for (int row = 0; row < lbLabels->count(); ++row)
        if (lbLabels->item(row)->text().compare(name, Qt::CaseInsensitive) == 0) {
            lbLabels->setCurrentRow(row);
            // Called directly because no signal comes when the row was already current.
            lbLabelsClick();
        }
}

void TfrmFormularUtskriftDlg::lbLabelsClick()
{
    // Without a selected row the stored path is left alone, and followChoice disables the buttons
    // that would use it.
    if (QListWidgetItem* item = lbLabels->currentItem(); item && item->isSelected())
        chosenFile_ = QDir(formFolder_).filePath(item->text() + Extension);
    followChoice();
}

void TfrmFormularUtskriftDlg::followChoice()
{
    const bool chosen = lbLabels->currentItem() && lbLabels->currentItem()->isSelected();
    OKBtn->setEnabled(chosen);
    btnRediger->setEnabled(chosen);
    btnSlett->setEnabled(chosen);
}

// The caller sets the template folder first, as the label window does; unlike ExecuteQuote, this
// method does not choose one. The paper size setting is read here, before printing can start.
void TfrmFormularUtskriftDlg::ExecuteLabels()
{
    useDefaultPaperSize_ =
        services_.ini.ReadBool(QStringLiteral("Labels"), QStringLiteral("UseDefaultPaperSize"), false);
    preselect(QStringLiteral("Labels"), QStringLiteral("RecentLabel"));
    exec();
}

void TfrmFormularUtskriftDlg::ExecuteQuote()
{
    SetFormFolder(QStringLiteral("Quote"));
    preselect(QStringLiteral("Quote"), QStringLiteral("RecentQuote"));
    exec();
}

// Picks a template by name, then either opens the dialog with it selected or prints at once. An
// unknown name ends the call without a dialog or a message.
bool TfrmFormularUtskriftDlg::ExecuteNamed(const QString& AFormName, const QString& AFormFolder,
                                           const QString& APrinterName, bool AShowDialog)
{
    SetFormFolder(AFormFolder);
    buildList();
    // Compares the whole name without regard to case, so "hylle" finds "Hylle" but not "Hylle
    // stor".
    const QList<QListWidgetItem*> found = lbLabels->findItems(AFormName, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    lbLabels->setCurrentItem(found.first());
    lbLabelsClick();
    SetPrinterName(APrinterName);
    if (AShowDialog) {
        exec();
        return false;
    }
    SetPrintWithoutPreview(true);
    // Takes the same path as the button, so an error while printing is shown to the user and does
    // not reach the caller as an exception.
    OKBtnClick();
    return false;
}

ReportDocument TfrmFormularUtskriftDlg::Render() const
{
    // The template is read from disk each time, so a change saved in the editor takes effect at
    // the next print.
    return Render(FormTemplate::read(chosenFile_));
}

// Takes the form as an object, which lets the editor render what it is working on without going
// through chosenFile_. The back office is passed as null when the program has none.
ReportDocument TfrmFormularUtskriftDlg::Render(const FormTemplate& form) const
{
    FormSources sources{services_.shop(), services_.backOffice ? services_.backOffice() : nullptr, Utvalg,
                        formFolder_};
    return FormRenderer::render(form, sources);
}

// Does not close the dialog, so several templates can be printed in a row, and after an error
// another choice can be tried.
void TfrmFormularUtskriftDlg::OKBtnClick()
{
    try {
        printChosen();
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

void TfrmFormularUtskriftDlg::printChosen()
{
    if (chosenFile_.isEmpty())
        return;
    // Rendered before any output is opened, so a template that fails gives neither a PDF nor a
    // printed page.
    const ReportDocument document = Render();
    // The PDF comes in addition to the print or preview, not instead of it.
    if (!PdfFileName.trimmed().isEmpty())
        ReportPdf::write(document, PdfFileName);
    if (PrintWithoutPreview()) {
        const std::unique_ptr<QPagedPaintDevice> device = services_.printers.open(cbPrinter->currentText());
        // The page size has to be in place before the first page is painted. With the default
        // paper size setting the printer keeps its own.
        if (!useDefaultPaperSize_)
            device->setPageSize(QPageSize(document.pageSize(), QPageSize::Point));
        // An empty document has no page 1, so the range 1 to 0 is never asked for.
        if (document.pageCount() > 0)
            PagePainter::print(document, *device, 1, document.pageCount());
    } else {
        services_.preview(document);
    }
    // Reached only when the output succeeded. Only the last extension is removed, so
    // "Hylle.stor.QR2" is stored as "Hylle.stor", the same name the list shows and preselect looks
    // for.
    services_.ini.WriteString(QStringLiteral("Labels"), QStringLiteral("RecentLabel"),
                              QFileInfo(chosenFile_).completeBaseName());
}

void TfrmFormularUtskriftDlg::btnNyttClick()
{
    const std::optional<QString> typed =
        services_.askText(QStringLiteral("Nytt formular"), QStringLiteral("Formular navn"),
                          QStringLiteral("Oppgi navn på formularet"));
    if (!typed)
        return;
    // The name is joined to the folder, so it may not lead out of it.
    const QString name = typed->trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral(".."))) {
        services_.prompter.showMessage(
            QStringLiteral("Navnet på formularet kan ikke inneholde «/», «\\» eller «..»"),
            TMsgDlgType::mtError);
        return;
    }
    // "Hylle" becomes "Hylle.QR2", while a name typed with the extension is used as it is.
    const QString fileName =
        QDir(formFolder_).filePath(name.endsWith(Extension, Qt::CaseInsensitive) ? name : name + Extension);
    // Noted before the file is written, because later it would exist in both cases. An existing
    // template is opened for editing and not overwritten, and must not be removed if the editor is
    // cancelled.
    const bool existed = QFile::exists(fileName);
    try {
        QDir().mkpath(formFolder_);
        if (!existed)
            newTemplate(QFileInfo(fileName).completeBaseName()).write(fileName);
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        return;
    }
    // A new template whose editor was cancelled or failed to open is removed again, so no
    // unfinished form stays in the list.
    if (!design(fileName) && !existed) {
        QFile::remove(fileName);
        return;
    }
    listBuilt_ = false;
    buildList();
    // The rebuild ran with signals blocked and left no row current, so the buttons must be updated
    // by hand.
    followChoice();
}

void TfrmFormularUtskriftDlg::btnRedigerClick()
{
    if (!chosenFile_.isEmpty())
        design(chosenFile_);
}

// True only when the editor was accepted. An error is shown here and counts as not accepted, which
// btnNyttClick relies on to clean up.
bool TfrmFormularUtskriftDlg::design(const QString& fileName)
{
    try {
        TfrmFormEditor editor(
            fileName, [this](const FormTemplate& form) { return Render(form); }, services_.prompter, this);
        return editor.exec() == QDialog::Accepted;
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        return false;
    }
}

void TfrmFormularUtskriftDlg::btnSlettClick()
{
    if (chosenFile_.isEmpty() ||
        !services_.prompter.confirm(QStringLiteral("Bekreft sletting av formular"),
                                    QStringLiteral("Vil du slette formularet: %1 ?").arg(chosenFile_)))
        return;
    const QString file = chosenFile_;
    // Removing the current row makes the list move to a neighbour; with signals let through,
    // chosenFile_ would then point to a template the user did not choose.
    const QSignalBlocker quiet(lbLabels);
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    delete lbLabels->takeItem(lbLabels->currentRow());
    QFile::remove(file);
    // With an empty path, printing, editing and deleting do nothing until a new row is chosen.
    chosenFile_.clear();
    lbLabels->setCurrentRow(-1);
    followChoice();
}

#include "moc_FormularUtskriftDlg.cpp"
