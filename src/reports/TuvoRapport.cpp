/*
 * Offers a month and one of three years, then has a TTuvoReport read that month's purchases and
 * write them to a text file in the program folder. Afterwards the file can be opened and the same
 * figures shown as pages. One report object serves both outputs within Execute, so the pages show
 * the figures that were written. An exception while configuring, reading or writing leaves Execute
 * before anything is opened or previewed.
 */
#include "reports/TuvoRapport.h"

#include "frame/config/IniAccess.h"
#include "reports/ReportServices.h"
#include "reports/TuvoRapportQR.h"
#include "reports/TuvoReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QLabel>

TfraTuvoRapport::TfraTuvoRapport(ReportServices& services, QWidget* parent)
    : TfraGenericReport(QStringLiteral("TfraTuvoRapport"), services, parent)
{
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel(QStringLiteral("Produksjon av kjøpsdata fil til Tuvo."), this));
    cbMonth = new QComboBox(this);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    layout->addRow(QStringLiteral("Måned"), cbMonth);
    cbAar = new QComboBox(this);
    cbAar->setObjectName(QStringLiteral("cbAar"));
    layout->addRow(QStringLiteral("Årstall"), cbAar);
    lblFilnavn = new QLabel(this);
    layout->addRow(lblFilnavn);
    cbOpenFile = new QCheckBox(QStringLiteral("Åpne filen når den er laget"), this);
    cbOpenFile->setObjectName(QStringLiteral("cbOpenFile"));
    cbShowReport = new QCheckBox(QStringLiteral("Vis rapport"), this);
    cbShowReport->setObjectName(QStringLiteral("cbShowReport"));
    cbShowReport->setChecked(true);
    layout->addRow(cbOpenFile);
    layout->addRow(cbShowReport);
    FrameCreate();
}

void TfraTuvoRapport::Initialize()
{
    ReportName = QStringLiteral("Tuvo kjøpsdata fil");
    const QDate today = QDate::currentDate();
    cbMonth->clear();
    // The item for month m lands at index m-1, so Execute adds 1 to get the month number back.
    // Both boxes are cleared first, so running Initialize again does not double their items.
    for (int m = 1; m <= 12; ++m)
        cbMonth->addItem(services_.locale.monthName(m, QLocale::ShortFormat));
    cbMonth->setCurrentIndex(today.month() - 1);
    cbAar->clear();
    for (int y = today.year() - 2; y <= today.year(); ++y)
        cbAar->addItem(QString::number(y));
    // Index 2 is the current year: in 2024 the items are 2022, 2023 and 2024.
    cbAar->setCurrentIndex(2);
    filePath_ = QDir(services_.programFolder).filePath(QStringLiteral("TuvoKjopdata.txt"));
    lblFilnavn->setText(QStringLiteral("Filen heter: %1").arg(QDir::toNativeSeparators(filePath_)));
}

void TfraTuvoRapport::Execute()
{
    TfraGenericReport::Execute();
    TTuvoReport report(services_.connection());
    // Both setters raise on a number of the wrong length, which stops the export before the
    // database is read.
    report.SetDepartmentNumber(
        services_.ini.ReadString(QStringLiteral("Tuvo"), QStringLiteral("DepartmentNumber"), QString()));
    report.SetSenderCustomerNumber(
        services_.ini.ReadString(QStringLiteral("Tuvo"), QStringLiteral("SenderCustomerNumber"), QString()));
    report.Year = cbAar->currentText().toInt();
    report.Month = cbMonth->currentIndex() + 1;
    report.FileName = filePath_;
    // Must come before CreateFile, which formats the figures that this call stores in the report.
    report.PrepareData();
    report.CreateFile();
    // The handler may be unset, in which case the box has no effect.
    if (cbOpenFile->isChecked() && services_.openFile)
        services_.openFile(filePath_);
    if (cbShowReport->isChecked())
        services_.preview(TfrmTuvoRapportQR::Build(services_.connection(), report));
}

#include "moc_TuvoRapport.cpp"
