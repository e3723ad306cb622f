#include "reports/FormularUtskrift.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/LabelProductLookup.h"
#include "reports/VareUtvalgFraLumoraDlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QLocale Norwegian(QLocale::NorwegianBokmal, QLocale::Norway);

std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double value = Norwegian.toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    const double plain = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(plain) : std::nullopt;
}

} // namespace

TfrmFormularUtskrift::TfrmFormularUtskrift(LabelWindowServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmFormularUtskrift"));
    setWindowTitle(QStringLiteral("Utskrift av etiketter, plakater og lignende"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    edVa_Id = new QLineEdit(this);
    const auto button = [this](const QString& text) { return new QPushButton(text, this); };
    btnAntall = button(QStringLiteral("Antall"));
    btnNyLinje = button(QStringLiteral("Ny linje"));
    btnSlettLinje = button(QStringLiteral("Slett linje"));
    btnUtskrift = button(QStringLiteral("Utskrift"));
    btnLesTerminal = button(QStringLiteral("Les terminal"));
    btnEndreAntall = button(QStringLiteral("Endre antall"));
    btnEndrePris = button(QStringLiteral("Endre pris"));
    btnOppdaterTerminal = button(QStringLiteral("Oppdater terminal med varer"));
    btnOpp = button(QStringLiteral("Opp"));
    btnNed = button(QStringLiteral("Ned"));
    btnTilbake = button(QStringLiteral("Tilbake"));
    btnVelgVarer = button(QStringLiteral("Velg varer"));
    btnVelgVarer->setVisible(services_.hasBackOffice);
    grid = new QTableWidget(0, 4, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Navn"),
                                     QStringLiteral("Antall"), QStringLiteral("Overstyr pris")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    StatusBar = new QStatusBar(this);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Scan eller tast"), this));
    entry->addWidget(edVa_Id, 1);
    entry->addWidget(btnAntall);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnNyLinje, btnVelgVarer, btnSlettLinje, btnEndreAntall, btnEndrePris, btnOpp,
                           btnNed, btnUtskrift, btnLesTerminal, btnOppdaterTerminal, btnTilbake})
        side->addWidget(b);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(body);
    layout->addWidget(StatusBar);

    connect(edVa_Id, &QLineEdit::returnPressed, this, [this] { FindItem(edVa_Id->text()); });
    connect(btnAntall, &QPushButton::clicked, this, [this] {
        if (const std::optional<double> typed = numberOf(edVa_Id->text()))
            keypadQuantity_ = *typed;
        edVa_Id->clear();
    });
    connect(btnNyLinje, &QPushButton::clicked, this, [this] { actiVaresokExecute(); });
    connect(btnSlettLinje, &QPushButton::clicked, this, [this] { actiDeleteExecute(); });
    connect(btnEndreAntall, &QPushButton::clicked, this, [this] { changeQuantity(); });
    connect(btnEndrePris, &QPushButton::clicked, this, [this] { changePrice(); });
    connect(btnOpp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnNed, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnVelgVarer, &QPushButton::clicked, this, [this] { actiHentVarerFraUtvalgExecute(); });
    connect(btnUtskrift, &QPushButton::clicked, this, [this] { actiPrintExecute(); });
    connect(btnLesTerminal, &QPushButton::clicked, this, [this] { unavailable(); });
    connect(btnOppdaterTerminal, &QPushButton::clicked, this, [this] { unavailable(); });
    connect(btnTilbake, &QPushButton::clicked, this, &QWidget::close);
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { showLines(grid->currentRow()); });
    FormCreate();
    showLines(-1);
}

bool TfrmFormularUtskrift::Execute(const QString& An_Id)
{
    const int level =
        services_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("LabelPrintLevel"), 0);
    const std::optional<std::pair<QString, QString>> employee = services_.login(level, An_Id);
    if (!employee) {
        close();
        return false;
    }
    if (!anId_.isEmpty() && employee->first != anId_) {
        services_.prompter.showMessage(QStringLiteral("Denne funksjonen krever et høyere adgangsnivå"),
                                       TMsgDlgType::mtError);
        return false;
    }
    anId_ = employee->first;
    anNavn_ = employee->second;
    show();
    raise();
    activateWindow();
    return true;
}

void TfrmFormularUtskrift::FindItem(const QString& Va_Id)
{
    const QString number = LabelProductLookup::numberOf(Va_Id);
    if (!number.isEmpty()) {
        try {
            const std::optional<LabelProductLookup::Product> product =
                LabelProductLookup::find(services_.shop(), number);
            if (!product) {
                edVa_Id->clear();
                services_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                               TMsgDlgType::mtInformation);
            } else if (const std::optional<double> quantity = quantityToAdd()) {
                int row = 0;
                while (row < lines_.size() &&
                       lines_.at(row).label.productId.compare(product->id, Qt::CaseInsensitive) != 0)
                    ++row;
                if (row < lines_.size())
                    lines_[row].label.quantity += *quantity;
                else
                    lines_.append(Line{LabelLine{product->id, *quantity, std::nullopt}, product->name});
                edVa_Id->clear();
                showLines(int(row));
            }
        } catch (const Exception& e) {
            services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        }
    }
    keypadQuantity_ = 0;
    resetLineButtons();
}

// The keypad's quantity when it is at least 1, else the one the clerk types; nothing ends the scan.
std::optional<double> TfrmFormularUtskrift::quantityToAdd()
{
    if (keypadQuantity_ >= 1)
        return keypadQuantity_;
    const std::optional<QString> typed =
        services_.askText(QStringLiteral("Oppgi mottatt antall"), QStringLiteral("Antall"), QString());
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> quantity = numberOf(*typed);
    if (!quantity) {
        services_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"), TMsgDlgType::mtError);
        return std::nullopt;
    }
    if (*quantity < 0)
        return std::nullopt;
    return quantity;
}

void TfrmFormularUtskrift::actiVaresokExecute()
{
    const std::optional<QString> chosen = services_.productSearch();
    if (!chosen) {
        resetLineButtons();
        return;
    }
    edVa_Id->setText(chosen->trimmed());
    edVa_Id->setFocus();
    FindItem(edVa_Id->text());
}

void TfrmFormularUtskrift::actiDeleteExecute()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    if (services_.prompter.confirm(
            QStringLiteral("Slett varelinje"),
            QStringLiteral("Vil du slette linje med varenummer %1 ?").arg(lines_.at(row).label.productId))) {
        lines_.removeAt(row);
        showLines(qMin(row, int(lines_.size()) - 1));
    }
    resetLineButtons();
}

void TfrmFormularUtskrift::changeQuantity()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    const std::optional<QString> typed =
        services_.askText(QStringLiteral("Endre antall"), QStringLiteral("Antall"),
                          Norwegian.toString(lines_.at(row).label.quantity, 'f', 2));
    if (typed) {
        if (const std::optional<double> quantity = numberOf(*typed))
            lines_[row].label.quantity = *quantity;
        else
            services_.prompter.showMessage(QStringLiteral("Du må oppgi et gyldig antall"),
                                           TMsgDlgType::mtError);
    }
    showLines(row);
    resetLineButtons();
}

void TfrmFormularUtskrift::changePrice()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    const std::optional<Money>& price = lines_.at(row).label.price;
    const std::optional<QString> typed = services_.askText(
        QStringLiteral("Endre pris"), QStringLiteral("Pris"), price ? price->toString(Norwegian) : QString());
    if (typed) {
        if (const std::optional<Money> entered = Money::tryParse(*typed, Norwegian))
            lines_[row].label.price = entered->isZero() ? std::nullopt : std::optional<Money>(*entered);
        else
            services_.prompter.showMessage(QStringLiteral("Du må oppgi en gyldig pris"),
                                           TMsgDlgType::mtError);
    }
    showLines(row);
    resetLineButtons();
}

void TfrmFormularUtskrift::move(int step)
{
    const int row = grid->currentRow() + step;
    if (row >= 0 && row < lines_.size())
        grid->setCurrentCell(row, 0);
    grid->setFocus();
}

void TfrmFormularUtskrift::actiPrintExecute()
{
    try {
        const std::unique_ptr<TfrmFormularUtskriftDlg> chooser = services_.chooser(this);
        chooser->SetFormFolder(QStringLiteral("Label"));
        QList<LabelLine> labels;
        for (const Line& line : std::as_const(lines_))
            labels.append(line.label);
        LabelTable::fill(services_.shop(), labels);
        if (!PrinterName.isEmpty())
            chooser->SetPrinterName(PrinterName);
        chooser->Utvalg = LabelTable::selection();
        chooser->ExecuteLabels();
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

void TfrmFormularUtskrift::actiHentVarerFraUtvalgExecute()
{
    try {
        const std::unique_ptr<db::Connection> backOffice = services_.backOffice();
        if (!backOffice)
            return;
        const QString avdNr = services_.shop()
                                  .query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
                                  .first(QStringLiteral("IN_AVDNR"))
                                  .toString()
                                  .trimmed();
        TfrmVareUtvalgFraLumoraDlg offer(*backOffice, avdNr, services_.prompter, this);
        if (!offer.Execute())
            return;
        lines_.clear();
        for (const TfrmVareUtvalgFraLumoraDlg::OfferLine& line : offer.Lines())
            lines_.append(Line{LabelLine{line.productId, 1, line.price}, line.name});
        showLines(0);
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

void TfrmFormularUtskrift::showLines(int current)
{
    const QSignalBlocker quiet(grid);
    grid->setRowCount(int(lines_.size()));
    for (int row = 0; row < lines_.size(); ++row) {
        const Line& line = lines_.at(row);
        const QStringList cells{line.label.productId, line.name,
                                Norwegian.toString(line.label.quantity, 'f', 2),
                                line.label.price ? line.label.price->toString(Norwegian) : QString()};
        for (int column = 0; column < cells.size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    if (current >= 0 && current < lines_.size())
        grid->setCurrentCell(current, 0);
    const int row = grid->currentRow();
    const bool hasLine = row >= 0 && row < lines_.size();
    btnSlettLinje->setEnabled(hasLine);
    btnEndreAntall->setEnabled(hasLine);
    btnEndrePris->setEnabled(hasLine);
    btnOpp->setEnabled(lines_.size() > 1 && row > 0);
    btnNed->setEnabled(lines_.size() >= 2 && row < lines_.size() - 1);
}

void TfrmFormularUtskrift::resetLineButtons()
{
    if (edVa_Id->isVisible())
        edVa_Id->setFocus();
}

void TfrmFormularUtskrift::unavailable()
{
    services_.prompter.showMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"),
                                   TMsgDlgType::mtInformation);
}

void TfrmFormularUtskrift::closeEvent(QCloseEvent* event)
{
    if (!lines_.isEmpty() &&
        !services_.prompter.confirm(QStringLiteral("Bekreft"),
                                    QStringLiteral("Vil du lukke vinduet (dataene slettes)?"))) {
        event->ignore();
        return;
    }
    TfrmGeneric::closeEvent(event);
}

#include "moc_FormularUtskrift.cpp"
