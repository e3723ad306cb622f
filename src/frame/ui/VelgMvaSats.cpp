/*
 * Asks for a VAT rate and applies it to the current receipt line or to all lines. Execute checks
 * the field it is given, fills the panel through loadRates and runs the dialog. A rate button
 * stores its rate in Selected_VatRate and accepts, and only then does Execute change the data set
 * through VatRateChange. Cancelling leaves the lines as they were.
 */
#include "frame/ui/VelgMvaSats.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/LineDataSet.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/NumberFormat.h"
#include "frame/ui/Tag.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/VatRateChange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int VatPanelMargin = 5;
const QString VatPriceField = QStringLiteral("Ol_Salgspris");
const QString NameField = QStringLiteral("Ol_Navn");
} // namespace

TfrmVelgMvaSats::TfrmVelgMvaSats(db::Connection& connection, QWidget* parent)
    : TModalForm(parent)
    , connection_(connection)
{
    setObjectName(QStringLiteral("frmVelgMvaSats"));
    setWindowTitle(QStringLiteral("Velg mva. sats"));

    lblVatInfo = new QLabel(QStringLiteral("Oppgi mva. sats til %s"), this);
    lblVatInfo->setObjectName(QStringLiteral("lblVatInfo"));
    // The label later shows a line's name; plain text keeps characters such as < from being read
    // as markup.
    lblVatInfo->setTextFormat(Qt::PlainText);
    lblVatInfo->setWordWrap(true);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));

    sBtnGjelderAlle = new QPushButton(QStringLiteral("Mva. satsen som velges skal gjelde alle varene"), this);
    sBtnGjelderAlle->setObjectName(QStringLiteral("sBtnGjelderAlle"));
    // Stays pressed after a tap, so Execute can read it as an on/off choice once the dialog has
    // closed.
    sBtnGjelderAlle->setCheckable(true);
    sBtnGjelderAlle->setMinimumHeight(TouchControls::ButtonHeight);

    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblVatInfo);
    layout->addWidget(pnlButtons, 1);
    layout->addWidget(sBtnGjelderAlle);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    resize(440, height());
}

// Expects pnlButtons without a layout and VatCollection empty, since it installs the layout and
// uses the query's row numbers as indexes into the collection.
void TfrmVelgMvaSats::loadRates()
{
    const db::Rows rows = connection_.query(QStringLiteral("select MVA_SATS from Mvakode"));
    const MainWindowLink::ButtonGeometry& geometry = MainWindowLink::buttonGeometry();
    auto* column = new QVBoxLayout(pnlButtons);
    column->setContentsMargins(VatPanelMargin, VatPanelMargin, VatPanelMargin, 0);
    column->setSpacing(geometry.stdButtonVertSpace);
    for (int row = 0; row < rows.size(); ++row) {
        TVATItem item;
        item.VatRate = Percent::fromSqlValue(rows.value(row, 0));
        VatCollection.append(item);
        // The double serves the caption only; the exact Percent stays in VatCollection and is what
        // gets applied.
        const QString caption =
            NumberFormat::formatFloat(MainWindowLink::floatFormat(), item.VatRate.toDouble()) +
            QStringLiteral(" %");
        auto* button = new QPushButton(caption, pnlButtons);
        button->setObjectName(QStringLiteral("btnVat%1").arg(row));
        Tag::set(button, row);
        TfrmGeneric::prepareButton(button);
        button->setFixedHeight(geometry.stdButtonHeight);
        // The lambda captures row by value, so each button keeps its own index. rateButtonClick
        // can throw, and an exception must not pass from a slot into Qt's event loop, so the call
        // runs inside Guard.
        connect(button, &QPushButton::clicked, this,
                [this, row] { TfraExceptionHandler::Guard([this, row] { rateButtonClick(row); }); });
        column->addWidget(button);
    }
    // Takes up the spare height below the last button, so the rates stay together at the top.
    column->addStretch();
}

bool TfrmVelgMvaSats::Execute(const DataSetField* VatField)
{
    // The checks come before the dialog is shown or a line is touched, so a wrong field raises
    // with the data unchanged.
    if (!VatField || VatField->name.isEmpty())
        throw Exception(QStringLiteral("Funksjonen VelgMvaSats.Execute må kalles med feltet Ol_Mvasats"));
    LineDataSet* lines = VatField->dataSet;
    if (!lines)
        throw Exception(QStringLiteral("Ol_Mvasats tilhører ikke noe datasett"));
    if (!lines->hasField(VatPriceField))
        throw Exception(QStringLiteral("Finner ikke salgspris feltet."));

    if (lines->hasField(NameField))
        lblVatInfo->setText(
            QStringLiteral("Oppgi mva. sats til %1").arg(lines->value(NameField).toString().trimmed()));
    Current_VatRate = VatRateChange::rateValue(lines->value(VatField->name));
    loadRates();
    // The rate buttons did not exist when the constructor set the size, so the dialog is fitted
    // again to their number.
    adjustSize();

    if (exec() != QDialog::Accepted)
        return false;
    VatRateChange::apply(*lines, VatField->name, Selected_VatRate, sBtnGjelderAlle->isChecked());
    return true;
}

void TfrmVelgMvaSats::rateButtonClick(int index)
{
    if (index < 0 || index >= VatCollection.size())
        throw Exception(QStringLiteral("En feil oppstod når mva sats skulle velges."));
    // Stored before accept(), because Execute reads it as soon as exec() returns.
    Selected_VatRate = VatCollection.at(index).VatRate;
    accept();
}

#include "moc_VelgMvaSats.cpp"
