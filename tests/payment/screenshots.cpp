// Renders the payment windows into PNG files so a person can look at them: screenshots <folder>.
#include "payment/BetalingWindow.h"
#include "payment/OppgiBetalingInfo.h"
#include "PaymentFakes.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace {
QString paymentShotFolder;
int paymentShotFailures = 0;

void saveShot(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    const QString path = QDir(paymentShotFolder).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        QTextStream(stderr) << "could not write " << path << "\n";
        ++paymentShotFailures;
        return;
    }
    QTextStream(stdout) << path << "\n";
}

// The payment screen with a cash payment made, then its after-payment display with the change.
void paymentScreen()
{
    PaymentFixture f;
    f.tenders.add(1, "KONTANT").Bf_Skuff = 1;
    f.tenders.add(5, "SJEKK");
    TenderRow& sek = f.tenders.add(30, "SVENSKE KRONER");
    sek.Bf_Vu_Id = "SEK";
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
    QTimer::singleShot(200, &window, [&] {
        f.press(1, "100");
        window.Refresh();
        saveShot(&window, QStringLiteral("TfrmBetaling"));
        f.press(1, "300");
        f.screen->PaymentComplete();
    });
    f.screen->Execute(*f.ordre, {}, kr(34960));
    QTimer::singleShot(200, &window, [&] {
        saveShot(&window, QStringLiteral("TfrmBetaling_after_payment"));
        f.screen->scanFieldKey(true, QString());
    });
    f.screen->DisplayPayment();
}

void informationDialog()
{
    ScriptedPrompter prompter;
    TfrmOppgiBetalingInfo window(prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    QTimer::singleShot(200, &window, [&] {
        saveShot(&window, QStringLiteral("TfrmOppgiBetalingInfo"));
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
    paymentShotFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(paymentShotFolder);
    paymentScreen();
    informationDialog();
    return paymentShotFailures == 0 ? 0 : 1;
}
