/*
 * Shows how many bookings wait and lets a clerk settle them one by one. A timer makes the button
 * read the store of waiting bookings and turn the count into its text and visibility. A press
 * opens a modal list that reads the same store for itself and keeps the rows it read, so a grid
 * row leads back to its booking. The button owns the store and the list only borrows it while it
 * runs.
 */
#include "frame/mainwindow/LumoraWaitingIndicator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The store is held by reference and must outlive the dialog. The constructor already reads it
// through fill, so what Waiting throws reaches the caller.
TfrmLumoraVenter::TfrmLumoraVenter(IWaitingBookings& bookings, std::function<bool()> loggedIn,
                                   QWidget* parent)
    : TModalForm(parent)
    , bookings_(bookings)
    , loggedIn_(std::move(loggedIn))
{
    setObjectName(QStringLiteral("TfrmLumoraVenter"));
    setWindowTitle(QStringLiteral("Venter på Lumora"));
    grdVenter = new QTableWidget(0, 4, this);
    grdVenter->setObjectName(QStringLiteral("grdVenter"));
    grdVenter->setHorizontalHeaderLabels(
        {QStringLiteral("Type"), QStringLiteral("Nummer"), QStringLiteral("Siden"), QStringLiteral("Svar")});
    grdVenter->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVenter->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVenter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVenter->horizontalHeader()->setStretchLastSection(true);
    btnRegistrert = new QPushButton(QStringLiteral("Registrert"), this);
    btnRegistrert->setObjectName(QStringLiteral("btnRegistrert"));
    btnSendIgjen = new QPushButton(QStringLiteral("Send igjen"), this);
    btnSendIgjen->setObjectName(QStringLiteral("btnSendIgjen"));
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRegistrert);
    buttons->addWidget(btnSendIgjen);
    buttons->addStretch();
    buttons->addWidget(btnLukk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdVenter);
    layout->addLayout(buttons);
    connect(btnRegistrert, &QPushButton::clicked, this,
            [this] { decide([this](const WaitingBooking& b) { bookings_.MarkRegistered(b); }); });
    connect(btnSendIgjen, &QPushButton::clicked, this,
            [this] { decide([this](const WaitingBooking& b) { bookings_.SendAgain(b); }); });
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

void TfrmLumoraVenter::fill()
{
    // The grid and shown_ are replaced together, because decide uses the grid's row number as the
    // index into shown_.
    shown_ = bookings_.Waiting();
    grdVenter->setRowCount(int(shown_.size()));
    const QLocale locale;
    for (int row = 0; row < shown_.size(); ++row) {
        const WaitingBooking& booking = shown_.at(row);
        const QStringList cells{booking.Kind, booking.Number,
                                locale.toString(booking.Since, QStringLiteral("dd.MM.yyyy HH:mm")),
                                booking.Answer};
        for (int column = 0; column < cells.size(); ++column)
            grdVenter->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    if (!shown_.isEmpty())
        grdVenter->selectRow(0);
}

void TfrmLumoraVenter::decide(const std::function<void(const WaitingBooking&)>& decision)
{
    const int row = grdVenter->currentRow();
    // The login comes last in the test: with an empty grid the row is -1 and nobody is asked to
    // log in.
    if (row < 0 || row >= shown_.size() || !loggedIn_())
        return;
    // The decision gets a reference into shown_, so fill may replace that list only after it has
    // returned.
    decision(shown_.at(row));
    fill();
}

LumoraWaitingIndicator::LumoraWaitingIndicator(std::unique_ptr<IWaitingBookings> bookings,
                                               std::function<bool()> loggedIn, QWidget* parent)
    : QPushButton(parent)
    , bookings_(std::move(bookings))
    , loggedIn_(std::move(loggedIn))
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("btnLumoraVenter"));
    setFlat(true);
    // The timer's first look comes a full interval after the start, so the owner calls Refresh
    // itself to show the item at once.
    hide();
    connect(this, &QPushButton::clicked, this, &LumoraWaitingIndicator::ShowList);
    timer_->setInterval(RefreshMs);
    connect(timer_, &QTimer::timeout, this, &LumoraWaitingIndicator::Refresh);
    timer_->start();
}

void LumoraWaitingIndicator::Refresh()
{
    // A database that does not answer now leaves the item as it was; the next minute looks again.
    try {
        const int waiting = int(bookings_->Waiting().size());
        setText(QStringLiteral("Lumora: %1 venter").arg(waiting));
        setVisible(waiting > 0);
    } catch (const std::exception&) {
    }
}

void LumoraWaitingIndicator::ShowList()
{
    // The dialog hangs on the top-level window, not on this button, which may be hidden.
    TfrmLumoraVenter list(*bookings_, loggedIn_, window());
    list.exec();
    Refresh();
}
