// Renders the statistics window with its chart, the report chooser, a report's preview, the form-template
// chooser and editor and the shipped shelf labels and poster as pdftoppm draws their PDF into PNG files:
// reports_screenshots <folder>.
#include "ReportRig.h"

#include "frame/ui/MainWindowLink.h"
#include "reports/CustomPreview.h"
#include "reports/FormEditor.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/LabelTable.h"
#include "reports/Rapportutvalg.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPrinters.h"
#include "reports/ShippedForms.h"
#include "reports/Sladrerull.h"
#include "reports/SladrerullQR.h"
#include "reports/Statistikk.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>

// Builds the windows one after another over a single rig and hides each before the next is shown.
// The rig, printers and form window are locals that later windows refer to; as locals are
// destroyed in reverse order, each must stay declared before its users.
int main(int argc, char** argv)
{
    // A named style keeps the pictures independent of the desktop they are made on. Qt lets it be
    // set before the application object exists.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before any window is built, because a widget takes the default locale when it is
    // created.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    // Never shown itself; it only carries a 12 point font and a size of 1024 by 768 for whoever
    // gets the window from MainWindowLink.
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
    // The same window is pictured twice, and this click is what takes it from the table to the
    // chart.
    statistics.btnShowChart->click();
    shots.save(&statistics, QStringLiteral("TfrmStatistikk_grafisk"));
    statistics.hide();

    TfrmRapportutvalg chooser(rig.services);
    chooser.AddReports();
    chooser.show();
    shots.save(&chooser, QStringLiteral("TfrmRapportutvalg"));
    chooser.hide();

    SystemReportPrinters printers;
    // The condition is true for every row, so it filters nothing out of the report.
    TfrmCustomPreview preview(
        TfrmSladrerullQR(rig.database.connection()).Build({QStringLiteral(" AND 1=1"), {}}), printers,
        rig.prompter);
    preview.resize(1024, 768);
    preview.show();
    shots.save(&preview, QStringLiteral("TfrmCustomPreview"));
    preview.hide();

    db::Connection& shop = rig.database.connection();
    // The fixture shop's products are inserted without a price, so the labels get priced products
    // of their own.
    shop.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Kaffe 500 g', 59.9), "
              "('1002', 'Lettmelk 1 l', 21.5), ('2001', 'Paraply', 199)");
    // The templates must be on disk before the form window is pointed at the Label folder and
    // before the editor opens one by its path.
    ShippedForms::writeMissing(rig.database.folder());
    // Six labels in all, 3 + 2 + 1. The last carries a price of its own, 149 against the product's
    // 199, while the others give none.
    LabelTable::fill(shop, {{QStringLiteral("1001"), 3, std::nullopt},
                            {QStringLiteral("1002"), 2, std::nullopt},
                            {QStringLiteral("2001"), 1, Money::parse(QStringLiteral("149"))}});
    TfrmFormularUtskriftDlg forms(FormPrintServices{[&shop]() -> db::Connection& { return shop; },
                                                    [] { return static_cast<db::Connection*>(nullptr); },
                                                    rig.ini,
                                                    rig.prompter,
                                                    printers,
                                                    {},
                                                    {},
                                                    rig.database.folder()});
    forms.SetFormFolder(QStringLiteral("Label"));
    forms.FormCount();
    forms.lbLabels->setCurrentRow(0);
    forms.show();
    shots.save(&forms, QStringLiteral("TfrmFormularUtskriftDlg"));
    forms.hide();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    // The picture names are tied to rows 0 and 1 of the list, so a template that lands ahead of
    // these two would be drawn under the wrong name.
    for (const auto& [row, picture] : {std::pair{0, "Hylleforkant_A4"}, std::pair{1, "Plakat_A3"}}) {
        forms.lbLabels->setCurrentRow(row);
        const QString pdf = QDir(out).filePath(QString::fromLatin1(picture) + QStringLiteral(".pdf"));
        ReportPdf::write(forms.Render(), pdf);
        // -f 1 with -singlefile draws the first page alone and adds no page number to the file
        // name. execute waits for the program to end, and the PDF stays beside the picture.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                           QDir(out).filePath(QString::fromLatin1(picture))});
    }
    // The loop left the second row selected.
    forms.lbLabels->setCurrentRow(0);
    // The editor draws through the form window, passing the template being edited instead of the
    // selected one, so forms has to outlive the editor.
    TfrmFormEditor editor(
        QDir(rig.database.folder()).filePath(QStringLiteral("Label/Hylleforkant 78x38 mm.QR2")),
        [&forms](const FormTemplate& form) { return forms.Render(form); }, rig.prompter);
    editor.show();
    // Drawn explicitly, so the picture does not depend on when the editor would do it by itself.
    editor.RefreshPreview();
    shots.save(&editor, QStringLiteral("TfrmFormEditor"));
    return shots.exitCode();
}
