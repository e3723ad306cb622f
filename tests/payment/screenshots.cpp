// Renders the payment windows into PNG files so a person can look at them: screenshots <folder>.
#include "payment/BetalingWindow.h"
#include "payment/OppgiBetalingInfo.h"
#include "PaymentFakes.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

namespace {
// The payment screen with a cash payment made, then its after-payment display with the change.
void paymentScreen(WindowShots& shots)
{
    // Tenders and total go in before make(), which creates the screen that the window is then
    // built on.
    PaymentFixture f;
    f.tenders.add(1, "KONTANT").Bf_Skuff = 1;
    f.tenders.add(5, "SJEKK");
    TenderRow& sek = f.tenders.add(30, "SVENSKE KRONER");
    sek.Bf_Vu_Id = "SEK";
    // The rate is the price of Bf_Vu_Enhet units: 100 SEK cost 95,00, since kr() counts in
    // hundredths.
    sek.Bf_Vu_Kurs = kr(9500);
    sek.Bf_Vu_Enhet = 100;
    f.tenders.add(100, "ØREAVRUNDING", 0);
    f.tenders.others = {{"EUR", kr(1150), 1}, {"SEK", kr(9500), 100}};
    f.total(34960);
    PaymentSettings settings;
    settings.PaymentAutoCloseSeconds = 10;
    settings.AutoAddCashChange = true;
    f.make(settings);
    TfrmBetalingWindow window(*f.screen);
    window.resize(1024, 768);
    // Queued before Execute, because Execute holds on until the screen closes and the lambda has
    // to run inside it.
    QTimer::singleShot(200, &window, [&] {
        // 100,00 against 349,60 leaves the sale unpaid, so the first picture shows a payment row
        // and an amount still due.
        f.press(1, "100");
        window.Refresh();
        shots.save(&window, QStringLiteral("TfrmBetaling"));
        f.press(1, "300");
        // The 400,00 now paid exceeds the total; AutoAddCashChange books the difference as change,
        // so completion goes through and Execute returns.
        f.screen->PaymentComplete();
    });
    f.screen->Execute(*f.ordre, {}, kr(34960));
    // DisplayPayment needs a completed payment, so this part must follow Execute. The picture is
    // taken well inside the ten seconds before the display closes itself.
    QTimer::singleShot(200, &window, [&] {
        shots.save(&window, QStringLiteral("TfrmBetaling_after_payment"));
        f.screen->scanFieldKey(true, QString());
    });
    f.screen->DisplayPayment();
}

void informationDialog(WindowShots& shots)
{
    ScriptedPrompter prompter;
    TfrmOppgiBetalingInfo window(prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    QTimer::singleShot(200, &window, [&] {
        shots.save(&window, QStringLiteral("TfrmOppgiBetalingInfo"));
        // Closes the dialog from inside, or Execute would wait for a person.
        window.reject();
    });
    window.Execute(Money());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: lumora_payment_screenshots <folder>\n";
        return 2;
    }
    WindowShots shots(QString::fromLocal8Bit(argv[1]));
    paymentScreen(shots);
    informationDialog(shots);
    return shots.exitCode();
}
