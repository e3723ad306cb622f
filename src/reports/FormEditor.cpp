/*
 * Edits a form template in a dialog with a live preview. form_ is the working copy: showForm() and
 * showField() copy it into the controls, takeForm() and takeField() copy the controls back, and
 * showing_ keeps the first pair from setting off the second. Each edit ends in changed(), which
 * delays RefreshPreview() until typing pauses. The file is read once in the constructor and
 * written only by btnSaveClick(); cancelling leaves it as it was.
 */
#include "reports/FormEditor.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/PagePainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Texts and values are paired by position, and so are the two pairs below; the combo box index is
// used in both lists. A new kind needs an entry at the same place in each.
const QStringList KindTexts{QStringLiteral("Felt"), QStringLiteral("Tekst"), QStringLiteral("EAN-13"),
                            QStringLiteral("Bilde")};
const QList<FormFieldKind> Kinds{FormFieldKind::Text, FormFieldKind::Label, FormFieldKind::Ean13,
                                 FormFieldKind::Image};
const QStringList AlignTexts{QStringLiteral("Venstre"), QStringLiteral("Midten"), QStringLiteral("Høyre")};
const QList<Qt::Alignment> Aligns{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
// These texts are typed by hand in the grid, so takeForm() must find them exactly, upper and lower
// case included.
const QStringList ConnectionTexts{QStringLiteral("Utvalg"), QStringLiteral("LumoraPOS"),
                                  QStringLiteral("Lumora")};
const QList<FormConnection> Connections{FormConnection::Selection, FormConnection::Shop,
                                        FormConnection::BackOffice};

// One decimal is kept, so 12.34 is shown and read back as 12.3.
QDoubleSpinBox* millimetres(QWidget* parent, qreal maximum = 1000)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// A kind missing from the list has index -1, and value() then gives an empty text instead of
// failing.
QString fieldCaption(const FormField& field)
{
    return QStringLiteral("%1: %2").arg(KindTexts.value(int(Kinds.indexOf(field.kind))), field.expression);
}

} // namespace

// fileName_ must be declared before form_, since the parameter is already moved from and the
// template is read through the member. An exception from read() leaves the constructor and no
// dialog exists.
TfrmFormEditor::TfrmFormEditor(QString fileName, Renderer render, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , fileName_(std::move(fileName))
    , render_(std::move(render))
    , prompter_(prompter)
    , form_(FormTemplate::read(fileName_))
{
    setObjectName(QStringLiteral("frmFormEditor"));
    setWindowTitle(QStringLiteral("Rediger formular - %1").arg(form_.title));
    edPageWidth = millimetres(this);
    edPageHeight = millimetres(this);
    edMargin = millimetres(this, 100);
    edColumns = new QSpinBox(this);
    edColumns->setRange(1, 20);
    edBandWidth = millimetres(this);
    edBandHeight = millimetres(this);
    gridDataSets = new QTableWidget(0, 4, this);
    gridDataSets->setHorizontalHeaderLabels({QStringLiteral("Navn"), QStringLiteral("Tilkobling"),
                                             QStringLiteral("Hoved"), QStringLiteral("SQL")});
    gridDataSets->horizontalHeader()->setStretchLastSection(true);
    lbFields = new QListWidget(this);
    cbKind = new QComboBox(this);
    cbKind->addItems(KindTexts);
    edLeft = millimetres(this);
    edTop = millimetres(this);
    edWidth = millimetres(this);
    edHeight = millimetres(this);
    edValue = new QLineEdit(this);
    edFontSize = new QDoubleSpinBox(this);
    edFontSize->setRange(1, 400);
    cbBold = new QCheckBox(QStringLiteral("Fet"), this);
    edColor = new QLineEdit(this);
    cbAlign = new QComboBox(this);
    cbAlign->addItems(AlignTexts);
    btnNewField = new QPushButton(QStringLiteral("Nytt felt"), this);
    btnDeleteField = new QPushButton(QStringLiteral("Slett felt"), this);
    btnNewDataSet = new QPushButton(QStringLiteral("Nytt datasett"), this);
    btnSave = new QPushButton(QStringLiteral("Lagre"), this);
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    lblPreview = new QLabel(this);
    // This minimum is also the box RefreshPreview() fits the page into.
    lblPreview->setMinimumSize(420, 594);
    lblPreview->setAlignment(Qt::AlignCenter);
    lblPreview->setWordWrap(true);
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(300);

    auto* page = new QGroupBox(QStringLiteral("Side"), this);
    auto* pageForm = new QFormLayout(page);
    pageForm->addRow(QStringLiteral("Bredde"), edPageWidth);
    pageForm->addRow(QStringLiteral("Høyde"), edPageHeight);
    pageForm->addRow(QStringLiteral("Marger"), edMargin);
    pageForm->addRow(QStringLiteral("Kolonner"), edColumns);
    pageForm->addRow(QStringLiteral("Båndets bredde"), edBandWidth);
    pageForm->addRow(QStringLiteral("Båndets høyde"), edBandHeight);
    auto* field = new QGroupBox(QStringLiteral("Felt"), this);
    auto* fieldForm = new QFormLayout(field);
    fieldForm->addRow(QStringLiteral("Type"), cbKind);
    fieldForm->addRow(QStringLiteral("Venstre"), edLeft);
    fieldForm->addRow(QStringLiteral("Topp"), edTop);
    fieldForm->addRow(QStringLiteral("Bredde"), edWidth);
    fieldForm->addRow(QStringLiteral("Høyde"), edHeight);
    fieldForm->addRow(QStringLiteral("Verdi"), edValue);
    fieldForm->addRow(QStringLiteral("Skriftstørrelse"), edFontSize);
    fieldForm->addRow(QString(), cbBold);
    fieldForm->addRow(QStringLiteral("Farge"), edColor);
    fieldForm->addRow(QStringLiteral("Justering"), cbAlign);
    auto* left = new QVBoxLayout;
    left->addWidget(page);
    left->addWidget(new QLabel(QStringLiteral("Datasett"), this));
    left->addWidget(gridDataSets);
    left->addWidget(btnNewDataSet);
    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Felter i båndet"), this));
    middle->addWidget(lbFields);
    auto* fieldButtons = new QHBoxLayout;
    fieldButtons->addWidget(btnNewField);
    fieldButtons->addWidget(btnDeleteField);
    middle->addLayout(fieldButtons);
    middle->addWidget(field);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(lblPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // The controls are filled before they are connected, so opening the dialog does not count as
    // an edit.
    showForm();
    for (QDoubleSpinBox* box : {edPageWidth, edPageHeight, edMargin, edBandWidth, edBandHeight})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { takeForm(); });
    connect(edColumns, &QSpinBox::valueChanged, this, [this] { takeForm(); });
    connect(gridDataSets, &QTableWidget::cellChanged, this, [this] { takeForm(); });
    for (QDoubleSpinBox* box : {edLeft, edTop, edWidth, edHeight, edFontSize})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { takeField(); });
    connect(edValue, &QLineEdit::textChanged, this, [this] { takeField(); });
    connect(edColor, &QLineEdit::textChanged, this, [this] { takeField(); });
    connect(cbBold, &QCheckBox::toggled, this, [this] { takeField(); });
    connect(cbKind, &QComboBox::currentIndexChanged, this, [this] { takeField(); });
    connect(cbAlign, &QComboBox::currentIndexChanged, this, [this] { takeField(); });
    // The rows of lbFields and form_.detail.fields match one to one; the selected row is the index
    // of the field being edited.
    connect(lbFields, &QListWidget::currentRowChanged, this, [this] { showField(); });
    connect(btnNewField, &QPushButton::clicked, this, [this] {
        FormField added;
        added.expression = QStringLiteral("VA_NAVN");
        // The field goes into form_ before the row is selected, because selecting calls
        // showField(), which looks it up there.
        form_.detail.fields.append(added);
        lbFields->addItem(fieldCaption(added));
        lbFields->setCurrentRow(lbFields->count() - 1);
        changed();
    });
    connect(btnDeleteField, &QPushButton::clicked, this, [this] {
        const int row = lbFields->currentRow();
        if (row < 0)
            return;
        form_.detail.fields.removeAt(row);
        // takeItem() only detaches the item and leaves deleting it to the caller.
        delete lbFields->takeItem(row);
        changed();
    });
    connect(btnNewDataSet, &QPushButton::clicked, this, [this] {
        // With two data sets the new one is called Datasett3. The grid is then filled anew, which
        // also moves the field selection to the first field.
        form_.dataSets.append(FormDataSet{
            QStringLiteral("Datasett%1").arg(form_.dataSets.size() + 1), FormConnection::Shop, {}, {}});
        showForm();
        changed();
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(previewTimer_, &QTimer::timeout, this, [this] { RefreshPreview(); });
    RefreshPreview();
}

void TfrmFormEditor::showForm()
{
    // Without the flag the first setValue() would call takeForm(), which would write the other
    // boxes' former values over form_.
    showing_ = true;
    edPageWidth->setValue(form_.pageSize.width());
    edPageHeight->setValue(form_.pageSize.height());
    edMargin->setValue(form_.margins.left());
    edColumns->setValue(form_.columns);
    edBandWidth->setValue(form_.detail.width);
    edBandHeight->setValue(form_.detail.height);
    gridDataSets->setRowCount(int(form_.dataSets.size()));
    for (int row = 0; row < form_.dataSets.size(); ++row) {
        const FormDataSet& set = form_.dataSets.at(row);
        const QStringList cells{set.name, ConnectionTexts.value(int(Connections.indexOf(set.connection))),
                                set.master, set.sql};
        for (int column = 0; column < cells.size(); ++column)
            gridDataSets->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    lbFields->clear();
    for (const FormField& field : form_.detail.fields)
        lbFields->addItem(fieldCaption(field));
    showing_ = false;
    lbFields->setCurrentRow(form_.detail.fields.isEmpty() ? -1 : 0);
    // The signal is not connected during the constructor's call and does not fire when the row
    // stays the same, so showField() is also called directly.
    showField();
}

void TfrmFormEditor::showField()
{
    const int row = lbFields->currentRow();
    showing_ = true;
    // With no row selected the boxes keep their contents, which takeField() then ignores; only the
    // delete button is turned off.
    if (row >= 0 && row < form_.detail.fields.size()) {
        const FormField& field = form_.detail.fields.at(row);
        cbKind->setCurrentIndex(int(Kinds.indexOf(field.kind)));
        edLeft->setValue(field.left);
        edTop->setValue(field.top);
        edWidth->setValue(field.width);
        edHeight->setValue(field.height);
        edValue->setText(field.expression);
        edFontSize->setValue(field.pointSize);
        cbBold->setChecked(field.bold);
        edColor->setText(field.color.name());
        cbAlign->setCurrentIndex(int(Aligns.indexOf(field.align)));
    }
    btnDeleteField->setEnabled(row >= 0);
    showing_ = false;
}

// Copies all form controls back whichever one changed. Data sets are matched to grid rows by
// position, and the fields of the detail band are left alone since takeField() handles them.
void TfrmFormEditor::takeForm()
{
    if (showing_)
        return;
    form_.pageSize = QSizeF(edPageWidth->value(), edPageHeight->value());
    const qreal m = edMargin->value();
    form_.margins = QMarginsF(m, m, m, m);
    form_.columns = edColumns->value();
    form_.detail.width = edBandWidth->value();
    form_.detail.height = edBandHeight->value();
    for (int row = 0; row < gridDataSets->rowCount() && row < form_.dataSets.size(); ++row) {
        FormDataSet& set = form_.dataSets[row];
        const auto text = [&](int column) {
            const QTableWidgetItem* item = gridDataSets->item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        set.name = text(0);
        // An unknown text leaves the connection as it was, while the cell keeps what was typed.
        const qsizetype connection = ConnectionTexts.indexOf(text(1));
        if (connection >= 0)
            set.connection = Connections.at(connection);
        set.master = text(2);
        set.sql = text(3);
    }
    changed();
}

void TfrmFormEditor::takeField()
{
    const int row = lbFields->currentRow();
    // Stops while showField() is filling the boxes, since a half-filled field would otherwise be
    // stored, and when no field is selected.
    if (showing_ || row < 0 || row >= form_.detail.fields.size())
        return;
    FormField& field = form_.detail.fields[row];
    // A combo box without a choice has index -1 and gives Text here, as align below gives left.
    field.kind = Kinds.value(cbKind->currentIndex(), FormFieldKind::Text);
    field.left = edLeft->value();
    field.top = edTop->value();
    field.width = edWidth->value();
    field.height = edHeight->value();
    field.expression = edValue->text().trimmed();
    field.pointSize = edFontSize->value();
    field.bold = cbBold->isChecked();
    // Runs for each keystroke: "#12" is no colour, so the former one stays until the text can be
    // read, as with "#112233".
    if (const QColor color = QColor::fromString(edColor->text()); color.isValid())
        field.color = color;
    field.align = Aligns.value(cbAlign->currentIndex(), Qt::AlignLeft);
    lbFields->item(row)->setText(fieldCaption(field));
    changed();
}

// Starting a running timer begins the 300 ms again: edits at 0, 100 and 200 ms give one preview at
// about 500 ms.
void TfrmFormEditor::changed()
{
    previewTimer_->start();
}

// Renders the unsaved form_. A failure shows its message in place of the page and leaves the
// dialog usable, so a half-written SQL text can be finished; the next successful run puts the page
// back.
void TfrmFormEditor::RefreshPreview()
{
    try {
        const ReportDocument document = render_(form_);
        previewProblem_.clear();
        // The proportions are kept: a square page becomes 420 by 420 in the 420 by 594 box.
        const QSizeF page = document.pageSize().scaled(lblPreview->minimumSize(), Qt::KeepAspectRatio);
        QImage image(page.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // A document without pages gives a blank sheet; the painter must end before the image is
        // converted.
        if (document.pageCount() > 0) {
            QPainter painter(&image);
            PagePainter::paint(painter, document, 0, QRectF(QPointF(0, 0), page));
        }
        lblPreview->setPixmap(QPixmap::fromImage(image));
    } catch (const Exception& e) {
        previewProblem_ = e.message();
        lblPreview->setText(previewProblem_);
    }
}

// The dialog closes only after the write has succeeded; if it raises, the message is shown and the
// edits remain. The preview is not consulted, so a form that cannot be rendered yet can still be
// saved.
void TfrmFormEditor::btnSaveClick()
{
    try {
        form_.write(fileName_);
        accept();
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

#include "moc_FormEditor.cpp"
