/*
 * Shows how one employee's hours of one day spread over the time codes. Execute calls Load and
 * then runs the window modally; Load also works alone, to fill the table without showing it. Load
 * takes the employee from the approval screen and the day from the given panel, sums the rows per
 * code in memory and rebuilds the table from those sums. Nothing is written back, so OK just
 * closes the window.
 */
#include "timeclock/TfrmTimekorrigeringPrDag.h"

#include "frame/db/Connection.h"
#include "frame/routines/TimeParts.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/TfrmTimeGodkjenning.h"

#include <map>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmTimekorrigeringPrDag::TfrmTimekorrigeringPrDag(TfrmTimeGodkjenning& screen, QWidget* parent)
    : TfrmGeneric(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("frmTimekorrigeringPrDag"));
    setWindowTitle(QStringLiteral("Oversikt over arbeidstid fordelt på tidskoder"));
    auto* layout = new QVBoxLayout(this);
    lblAnsatt = new QLabel(this);
    lblAnsatt->setObjectName(QStringLiteral("lblAnsatt"));
    layout->addWidget(lblAnsatt);
    auto* explanation = new QLabel(
        QStringLiteral("På skjermen ser du timene for den aktuelle dagen, fordelt på forskjellige tidskoder. "
                       "Fordelingen på normal arbeidstid, overtid osv. er bestemt utfra gitte regler."),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    grdTimekoder = new QTableWidget(0, 3, this);
    grdTimekoder->setObjectName(QStringLiteral("grdTimekoder"));
    grdTimekoder->setHorizontalHeaderLabels(
        {QStringLiteral("Kode"), QStringLiteral("Beskrivelse"), QStringLiteral("Tid")});
    grdTimekoder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTimekoder->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdTimekoder, 1);
    auto* buttons = new QHBoxLayout;
    auto* help = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHjelp"), this);
    auto* ok = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmTimekorrigeringPrDag")); });
    FormCreate();
}

void TfrmTimekorrigeringPrDag::Load(TTimePanelParent* ATimePanelParent)
{
    lblAnsatt->setText(
        QStringLiteral("%1  %2  , %3")
            .arg(screen_.SelectedAn_Id(), screen_.SelectedAn_Navn(),
                 QLocale().toString(ATimePanelParent->StartDate.date(), QStringLiteral("dddd d. MMM"))));
    // A shift is picked by its start: the corrected clock-in if there is one, otherwise the
    // stamped one, with both ends of the range included. A shift that starts inside the range
    // therefore counts whole, even when it runs past the end. The inner joins leave out shifts
    // that have no rows per code.
    const db::Rows rows = screen_.Services().connection.query(
        QStringLiteral(
            "SELECT TPK_TK_ID, TK_NAVN, TPK_TID FROM TIMER JOIN TIMERPRKODE ON (TPK_TI_ID = TI_ID) "
            "JOIN TIMEKODE ON (TK_ID = TPK_TK_ID) WHERE TI_AN_ID = ? "
            "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) BETWEEN ? AND ?"),
        {screen_.SelectedAn_Id(), ATimePanelParent->StartDate, ATimePanelParent->EndDate});
    // The hours are summed here, since the database keeps each as a moment.
    struct Code
    {
        QString name;
        routines::Duration time{0};
    };
    // The map is ordered by code id, and that becomes the row order of the table. The first row of
    // a code creates its entry with zero time, so 4:00 and 3:30 under one code end as one line of
    // 7 hours 30 minutes.
    std::map<int, Code> codes;
    for (int r = 0; r < rows.size(); ++r) {
        Code& code = codes[rows.value(r, QStringLiteral("TPK_TK_ID")).toInt()];
        const QString name = rows.value(r, QStringLiteral("TK_NAVN")).toString().trimmed();
        // Should rows of one code carry different names, a name that sorts earlier replaces the
        // one held.
        if (code.name.isEmpty() || name < code.name)
            code.name = name;
        code.time += routines::DurationOf(rows.dateTime(r, QStringLiteral("TPK_TID")));
    }
    // Setting the count first removes lines left by an earlier Load and makes room for setItem,
    // which hands each item over to the table.
    grdTimekoder->setRowCount(int(codes.size()));
    int row = 0;
    for (const auto& [id, code] : codes) {
        grdTimekoder->setItem(row, 0, new QTableWidgetItem(QString::number(id)));
        grdTimekoder->setItem(row, 1, new QTableWidgetItem(code.name));
        grdTimekoder->setItem(row, 2, new QTableWidgetItem(screen_.Rules().HoursText(code.time)));
        ++row;
    }
}

bool TfrmTimekorrigeringPrDag::Execute(TTimePanelParent* ATimePanelParent)
{
    Load(ATimePanelParent);
    return exec() == QDialog::Accepted;
}

#include "moc_TfrmTimekorrigeringPrDag.cpp"
