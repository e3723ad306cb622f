// Renders the statistics window with its chart, the report chooser and a report's preview into PNG files:
// reports_screenshots <folder>.
#include "ReportRig.h"

#include "frame/ui/MainWindowLink.h"
#include "reports/CustomPreview.h"
#include "reports/Rapportutvalg.h"
#include "reports/ReportPrinters.h"
#include "reports/Sladrerull.h"
#include "reports/SladrerullQR.h"
#include "reports/Statistikk.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QWidget mainWindow;
    QFont font = QApplication::font();
    font.setPointSize(12);
    mainWindow.setFont(font);
    mainWindow.resize(1024, 768);
    MainWindowLink::setWindow(&mainWindow);

    ReportRig rig;
    TfrmStatistikk statistics(StatisticsServices{
        [&rig]() -> db::Connection& { return rig.database.connection(); }, rig.ini, rig.prompter, {}, {}});
    statistics.show();
    shots.save(&statistics, QStringLiteral("TfrmStatistikk_tabell"));
    statistics.btnShowChart->click();
    shots.save(&statistics, QStringLiteral("TfrmStatistikk_grafisk"));
    statistics.hide();

    TfrmRapportutvalg chooser(rig.services);
    chooser.AddReports();
    chooser.show();
    shots.save(&chooser, QStringLiteral("TfrmRapportutvalg"));
    chooser.hide();

    SystemReportPrinters printers;
    TfrmCustomPreview preview(
        TfrmSladrerullQR(rig.database.connection()).Build({QStringLiteral(" AND 1=1"), {}}), printers,
        rig.prompter);
    preview.resize(1024, 768);
    preview.show();
    shots.save(&preview, QStringLiteral("TfrmCustomPreview"));
    return shots.exitCode();
}
