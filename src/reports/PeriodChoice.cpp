#include "reports/PeriodChoice.h"

#include "frame/db/SqlDialect.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QStringList& presetTexts()
{
    static const QStringList texts{QStringLiteral("ETTER SISTE OPPGJØR"),
                                   QStringLiteral("SISTE TIMEN"),
                                   QStringLiteral("I DAG"),
                                   QStringLiteral("I GÅR"),
                                   QStringLiteral("DENNE UKE"),
                                   QStringLiteral("VELG DATOINTERVALL")};
    return texts;
}

} // namespace

PeriodChoice::PeriodChoice(QWidget* parent, bool dateRangeOnly)
    : QWidget(parent)
    , dateRangeOnly_(dateRangeOnly)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Tidspunkt:"), this));
    cbTidspunkt = new QComboBox(this);
    cbTidspunkt->setObjectName(QStringLiteral("cbTidspunkt"));
    if (dateRangeOnly)
        cbTidspunkt->addItem(presetTexts().at(DateRange));
    else
        cbTidspunkt->addItems(presetTexts());
    row->addWidget(cbTidspunkt, 1);
    layout->addLayout(row);
    pnlIntervall = new QGroupBox(QStringLiteral("Intervall"), this);
    pnlIntervall->setObjectName(QStringLiteral("pnlIntervall"));
    auto* dates = new QHBoxLayout(pnlIntervall);
    dtpFra = new QDateEdit(pnlIntervall);
    dtpFra->setObjectName(QStringLiteral("dtpFra"));
    dtpTil = new QDateEdit(pnlIntervall);
    dtpTil->setObjectName(QStringLiteral("dtpTil"));
    for (QDateEdit* edit : {dtpFra, dtpTil}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    dates->addWidget(new QLabel(QStringLiteral("Fra"), pnlIntervall));
    dates->addWidget(dtpFra);
    dates->addWidget(new QLabel(QStringLiteral("Til"), pnlIntervall));
    dates->addWidget(dtpTil);
    layout->addWidget(pnlIntervall);
    pnlIntervall->setVisible(dateRangeOnly);

    connect(cbTidspunkt, &QComboBox::currentIndexChanged, this, [this] {
        pnlIntervall->setVisible(isDateRange());
        Q_EMIT startChanged();
    });
    connect(dtpFra, &QDateEdit::dateChanged, this, &PeriodChoice::startChanged);
    connect(dtpTil, &QDateEdit::dateChanged, this, &PeriodChoice::endChanged);
}

void PeriodChoice::Initialize(const QDateTime& now)
{
    cbTidspunkt->setCurrentIndex(0);
    dtpFra->setDate(now.addDays(-1).date());
    dtpTil->setDate(now.date());
    pnlIntervall->setVisible(isDateRange());
}

bool PeriodChoice::isDateRange() const
{
    return dateRangeOnly_ || cbTidspunkt->currentIndex() == DateRange;
}

QDate PeriodChoice::from() const
{
    return dtpFra->date();
}

QDate PeriodChoice::to() const
{
    return dtpTil->date();
}

QString PeriodChoice::caption() const
{
    if (isDateRange())
        return QStringLiteral("%1 - %2").arg(from().toString(QStringLiteral("dd.MM.yyyy")),
                                             to().toString(QStringLiteral("dd.MM.yyyy")));
    return cbTidspunkt->currentText();
}

SqlCondition PeriodChoice::condition(const db::SqlDialect& d, OpenPeriod open, Week week) const
{
    const QString t = QStringLiteral("OR_TIDSPUNKT");
    if (isDateRange()) {
        // The end limit is the next day's start, so the last second's milliseconds are in the range.
        return {QStringLiteral(" AND OR_TIDSPUNKT >= %1 AND OR_TIDSPUNKT < %1").arg(d.dateTimeParameter()),
                {db::SqlDialect::dateTimeText(QDateTime(from(), QTime(0, 0))),
                 db::SqlDialect::dateTimeText(QDateTime(to().addDays(1), QTime(0, 0)))}};
    }
    const QString today = d.today();
    switch (cbTidspunkt->currentIndex()) {
    case SinceLastSettlement:
        return {open == OpenPeriod::WithoutParked ? QStringLiteral(" AND OR_OP_ID IS NULL AND OR_STATUS<>2")
                                                  : QStringLiteral(" AND OR_OP_ID IS NULL"),
                {}};
    case LastHour:
        return {QStringLiteral(" AND %1 > %2").arg(t, d.addMinutes(d.now(), QStringLiteral("-60"))), {}};
    case Today:
        return {
            QStringLiteral(" AND %1 >= %2 AND %1 < %3").arg(t, today, d.addDays(today, QStringLiteral("1"))),
            {}};
    case Yesterday:
        return {
            QStringLiteral(" AND %1 >= %2 AND %1 < %3").arg(t, d.addDays(today, QStringLiteral("-1")), today),
            {}};
    case ThisWeek:
        if (week == Week::IsoWeek)
            return {QStringLiteral(" AND ISOweek(%1)=ISOweek(%2) AND %3=%4")
                        .arg(t, d.now(), d.yearOf(t), d.yearOf(d.now())),
                    {}};
        return {QStringLiteral(" AND %1 > %2").arg(t, d.addDays(d.now(), QStringLiteral("-7"))), {}};
    default:
        return {};
    }
}

#include "moc_PeriodChoice.cpp"
