// Saves receipts until it is killed: the crash test's victim. Arguments: the data link file, the signing
// key file, the first receipt number and the recovery folder. Each pair of receipts is saved out of number
// order; "saved <Or_Id>" follows each commit.
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/db/NumberSeries.h"
#include "frame/Prompter.h"
#include "sales/OrderSaver.h"
#include "sales/ReceiptTables.h"
#include "sales/SaleServices.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDateTime>

namespace {

struct LoopNumbers final : IReceiptNumberSeries
{
    explicit LoopNumbers(db::Connection& connection)
        : series(connection)
    {}
    db::NumberSeries series;
    qint64 GetID(const QString& name) override { return series.GetID(name); }
};

// Answers each question with yes, so no save waits for a person. Texts go to stderr because stdout
// carries the ready and saved lines.
struct StderrPrompter final : Prompter
{
    bool showMessage(const QString& text, TMsgDlgType) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return true;
    }
    bool confirm(const QString&, const QString& text, TModalResult, TMsgDlgType, bool*) override
    {
        return showMessage(text, TMsgDlgType::mtConfirmation);
    }
};

void fillLoopReceipt(ReceiptTables& t, qint64 orId)
{
    t.resetAll();
    t.memOrdre.append();
    t.memOrdre.setValue("Or_Id", orId);
    t.memOrdre.setValue("Or_Ku_Id", 1);
    t.memOrdre.setValue("Or_Ku_Navn", "Kontantkunde");
    t.memOrdre.setValue("Or_An_Id", "7");
    // The time follows the receipt number and not the order of saving: receipt 57 gets 09:08:00,
    // which is 57 seconds after 09:07:03.
    t.memOrdre.setValue("Or_Tidspunkt", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)).addSecs(orId));
    t.memOrdre.setValue("Or_Status", 0);
    // The amounts agree with the rows below: three lines of 10 and two payments of 15 both make
    // 30, and 30 / 1.25 is 24 without VAT.
    t.memOrdre.setValue("Or_TotalInklMva", QVariant::fromValue(Money::fromUnits(30)));
    t.memOrdre.setValue("Or_TotalEksMva", QVariant::fromValue(Money::fromUnits(24)));
    t.memOrdre.post();
    for (int i = 0; i < 3; ++i) {
        t.memOrdrelinje.append();
        // Receipt 57 gets the line ids 570 to 572. The factor 10 leaves room for at most ten rows
        // per receipt before ids collide with the next one's.
        t.memOrdrelinje.setValue("Ol_Id", orId * 10 + i);
        t.memOrdrelinje.setValue("Ol_Or_Id", orId);
        t.memOrdrelinje.setValue("Ol_Va_Id", QStringLiteral("V%1").arg(i));
        t.memOrdrelinje.setValue("Ol_Navn", QStringLiteral("Vare %1").arg(i));
        t.memOrdrelinje.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(1)));
        t.memOrdrelinje.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromUnits(10)));
        t.memOrdrelinje.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(25)));
        t.memOrdrelinje.post();
    }
    for (int i = 0; i < 2; ++i) {
        t.memBetalingTransaksjon.append();
        t.memBetalingTransaksjon.setValue("Bt_Id", orId * 10 + i);
        t.memBetalingTransaksjon.setValue("Bf_Id", 1);
        t.memBetalingTransaksjon.setValue("Belop", QVariant::fromValue(Money::fromUnits(15)));
        t.memBetalingTransaksjon.setValue("Vu_Id", "NOK");
        t.memBetalingTransaksjon.setValue("Kurs", QVariant::fromValue(Money::fromUnits(1)));
        t.memBetalingTransaksjon.post();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four arguments plus the program name.
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s <udl> <key file> <first Or_Id> <recovery folder>\n", argv[0]);
        return 2;
    }
    db::Connection connection(db::DataLink::read(args[1]));
    connection.open();
    LoopNumbers numbers(connection);
    StderrPrompter prompter;
    SaveOrderSettings settings;
    settings.departmentNumber = QStringLiteral("12");
    settings.tillNumber = QStringLiteral("3");
    settings.signingKeyFile = args[2];
    settings.recoveryFolder = args[4];
    OrderSaver saver(connection, numbers, prompter, settings);
    const qint64 first = args[3].toLongLong();
    // Printed only once the connection is open and the saver is built, and flushed at once because
    // output to a pipe is otherwise held back in a buffer.
    std::printf("ready\n");
    std::fflush(stdout);
    ReceiptTables tables;
    for (qint64 i = 0;; ++i) {
        // Flipping the lowest bit swaps each pair: i = 0, 1, 2, 3 gives 1, 0, 3, 2, so from 100
        // the receipts are saved as 101, 100, 103, 102. No number is skipped or used twice.
        const qint64 orId = first + (i ^ 1);
        fillLoopReceipt(tables, orId);
        if (!saver.SaveOrder(tables, QStringLiteral("7"), false))
            return 1;
        // Flushed per receipt so a kill can't swallow lines already printed. A kill between the
        // commit and this line leaves a stored receipt that was not reported, so a reader must
        // allow for one more than it was told of.
        std::printf("saved %lld\n", static_cast<long long>(orId));
        std::fflush(stdout);
    }
}
