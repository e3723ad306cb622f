// Renders each shared window into a PNG file so a person can look at it: screenshots <folder>.
#include "frame/config/IniFile.h"
#include "frame/Exception.h"
#include "frame/ui/ArbeiderDlg.h"
#include "frame/ui/ConfirmDialog.h"
#include "frame/ui/Connectable.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/FromToTime.h"
#include "frame/ui/Hjelp.h"
#include "frame/ui/LineDataSet.h"
#include "frame/ui/LumoraConnectDlg.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/OppgiTekst.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/VelgAnsatt.h"
#include "frame/ui/VelgMvaSats.h"
#include "frame/ui/VelgPeriode.h"
#include "frame/ui/VelgTekst.h"
#include "support/ManualClock.h"
#include "support/MemoryLines.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedDatabase.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
// Set in main() to a local object there, before the first window opens. DownServer and pickers()
// reach it through this pointer, and the lambdas need no capture for it.
WindowShots* shots = nullptr;

// Gives the same answers for every type number, so the 7 passed to TfrmOppgiGrunn below has no
// effect on the texts.
class SampleReasons final : public ReasonSource
{
public:
    QString typeName(int) override { return QStringLiteral("sletting av linje"); }
    QVector<Reason> reasons(int) override
    {
        return {{1, QStringLiteral("Feilslag")},
                {2, QStringLiteral("Kunden angret")},
                {3, QStringLiteral("Skadet vare")}};
    }
};

// A server that is down; the connect window is grabbed during its first attempt.
class DownServer final : public Connectable
{
public:
    bool isOpen() const override { return false; }
    // Runs while the connect window is the active modal widget, which is how the window can be
    // grabbed from in here. Every call ends in the exception, so each attempt to connect fails.
    void open() override
    {
        // A further attempt comes back here; without the flag it would save the picture again.
        if (!grabbed) {
            grabbed = true;
            shots->save(QApplication::activeModalWidget(), QStringLiteral("TfrmLumoraConnectDlg"));
        }
        throw Exception(QStringLiteral("Serveren svarer ikke"));
    }
    bool grabbed = false;
};

void pickers()
{
    // The period runs from six days ago to today, seven days with both ends, so this picture
    // changes with the date.
    shots->saveModal(QStringLiteral("TfrmVelgPeriode"), [] {
        QDate from = QDate::currentDate().addDays(-6);
        QDate to = QDate::currentDate();
        Functions::VelgPeriode(QStringLiteral("Velg periode for timelisten"), from, to);
    });
    // The third argument is false for the keypad picture and true for the keyboard picture below.
    shots->saveModal(QStringLiteral("TfrmVelgTekst_keypad"), [] {
        Functions::VelgTekst(QStringLiteral("Antall kunder"), QStringLiteral("Oppgi antall kunder:"), false,
                             QStringLiteral("12"));
    });
    shots->saveModal(QStringLiteral("TfrmVelgTekst_keyboard"), [] {
        Functions::VelgTekst(QStringLiteral("Navn"), QStringLiteral("Oppgi kundens navn:"), true,
                             QStringLiteral("Kari"));
    });
    shots->saveModal(QStringLiteral("TfrmOppgiTekst"), [] {
        Functions::OppgiTekst(QStringLiteral("Merknad til ordren"), QStringLiteral("Hentes fredag"));
    });
    shots->saveModal(QStringLiteral("TfrmVelgFraTilTid"), [] {
        QTime from(8, 0);
        QTime to(16, 30);
        Functions::VelgFraTilTid(QStringLiteral("Korriger arbeidstid"), from, to);
    });
    shots->saveModal(QStringLiteral("TfrmOppgiGrunn"), [] {
        // Declared before the window that is built on it, so it is destroyed after that window.
        SampleReasons reasons;
        TfrmOppgiGrunn window(reasons);
        window.Execute(7);
    });
    {
        // Not run modally: the window is set up and handed straight to save(), without an
        // Execute().
        TfrmArbeiderDlg window;
        window.setWindowTitle(QStringLiteral("Fullfører salg og betaling"));
        window.SetMessage(QStringLiteral("Fullfører salg og betaling"));
        shots->save(&window, QStringLiteral("TfrmArbeiderDlg"));
    }
    {
        DownServer server;
        // Has to come before the dialog starts, so that the pause is in force from its first
        // failed attempt.
        TfrmLumoraConnectDlg::setRetryPause(1);
        Functions::ExecuteLumoraConnectDlg(server);
    }

    UpgradedDatabase database;
    db::Connection& connection = database.connection();
    // Gives the setting the same '100' that the four employees below get in AN_AVDNR; keep the two
    // values alike.
    connection.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = '100'"));
    int id = 1;
    for (const char* name : {"Ola Nordmann", "Kari Hansen", "Per Olsen", "Anne Berg"})
        connection.exec(
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AVDNR, AN_AKTIV) VALUES (?, ?, '100', 1)"),
            {QString::number(id++), QString::fromUtf8(name)});
    shots->saveModal(QStringLiteral("TfrmVelgAnsatt"), [&connection] {
        TfrmVelgAnsatt window(connection);
        window.Execute();
    });
    // Clears the table, so it holds exactly the four rows inserted next and the codes 1 to 4
    // cannot collide with rows already there.
    connection.exec(QStringLiteral("DELETE FROM MVAKODE"));
    for (const auto& [code, rate] :
         {std::pair{1, "25"}, std::pair{2, "15"}, std::pair{3, "12"}, std::pair{4, "0"}})
        connection.exec(QStringLiteral("INSERT INTO MVAKODE (MVA_ID, MVA_SATS) VALUES (?, ?)"),
                        {code, QString::fromLatin1(rate)});
    shots->saveModal(QStringLiteral("TfrmVelgMvaSats"), [&connection] {
        // The field below holds a pointer to lines and names one of its three columns, so lines
        // has to live until VelgMvaSats() returns. Its single line has the rate 25.0, one of the
        // four put into MVAKODE above.
        MemoryLines lines(
            {QStringLiteral("Ol_Salgspris"), QStringLiteral("Ol_Mvasats"), QStringLiteral("Ol_Navn")});
        lines.append({{QStringLiteral("Ol_Salgspris"), 125.0},
                      {QStringLiteral("Ol_Mvasats"), 25.0},
                      {QStringLiteral("Ol_Navn"), QStringLiteral("Kaffe")}});
        const DataSetField field{&lines, QStringLiteral("Ol_Mvasats")};
        Functions::VelgMvaSats(connection, &field);
    });
}

// Draws the full keyboard once for each of five layout names. The ini file is shared and its
// KeyboardLayout value is overwritten in each pass, while the widgets are built anew, so a
// keyboard is initialized with the value of its own pass.
void keyboards(SeededKeyboardLayouts& layouts)
{
    QTemporaryDir folder;
    IniFile ini(folder.filePath(QStringLiteral("LumoraPOS.ini")));
    for (const char* name : {"NO", "SE", "FI", "EE", "UK"}) {
        ini.WriteString(QStringLiteral("General"), QStringLiteral("KeyboardLayout"), name);
        QWidget host;
        // The font comes from the window registered in main(), so that registration must precede
        // this call.
        host.setFont(MainWindowLink::window()->font());
        // Layout, field and keyboard are children of host and are deleted with it at the end of
        // the pass.
        auto* column = new QVBoxLayout(&host);
        auto* field = new QLineEdit(&host);
        auto* keyboard = new TfraTastaturFull(&host);
        // Settings and layouts are handed over before Initialize(), the field to type in after it.
        keyboard->setConfiguration(&ini);
        keyboard->setLayoutSource(&layouts);
        keyboard->Initialize();
        keyboard->SetEditControl(field);
        column->addWidget(field);
        column->addWidget(keyboard);
        host.resize(900, 420);
        shots->save(&host, QStringLiteral("TfraTastaturFull_") + QString::fromLatin1(name));
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Qt allows the style to be set before the QApplication exists. Fusion does not imitate the
    // desktop, so the pictures depend less on the machine.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Dates and numbers formatted with the default locale follow Norwegian rules, whatever the
    // machine is set to.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    shots = &folder;

    // Not shown by this code: it stands as the main window behind MainWindowLink and passes on its
    // 14 point font. As a local of main() it outlives the windows opened below.
    QWidget mainWindow;
    QFont font = QApplication::font();
    font.setPointSize(14);
    mainWindow.setFont(font);
    mainWindow.resize(1024, 768);
    MainWindowLink::setWindow(&mainWindow);

    // Only its address is passed on, so the clock has to outlive every confirm dialog. No code
    // here moves it forward.
    ManualClock clock;
    TfrmConfirmDialog::setCountdownClock(&clock);
    TfrmConfirmDialog::setCountdownInterval(50);

    shots->saveModal(QStringLiteral("TfrmConfirmDialog_question"), [] {
        TfrmConfirmDialog dialog;
        dialog.Execute(QStringLiteral("Aksept"), QStringLiteral("Vil du akseptere oppgjøret ?"), mrOk,
                       TMsgDlgType::mtConfirmation, true);
    });
    shots->saveModal(QStringLiteral("TfrmConfirmDialog_message"), [] {
        TfrmConfirmDialog dialog;
        dialog.ExecuteMsg(QStringLiteral("Du kan bare ha 3 ekspedisjoner samtidig"),
                          TMsgDlgType::mtInformation);
    });
    shots->saveModal(QStringLiteral("TfrmConfirmDialog_longmessage"), [] {
        TfrmConfirmDialog dialog;
        dialog.ExecuteMsg(
            QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: "
                           "forbindelsen til databasen ble brutt under lagring av kvitteringen, "
                           "prøv igjen eller kontakt support."),
            TMsgDlgType::mtError);
    });
    shots->saveModal(QStringLiteral("TfrmHjelp"), [] {
        TfrmHjelp help;
        help.Execute({QStringLiteral("Velg en ansatt"),
                      QStringLiteral("Trykk på en ansatt i listen og deretter OK.")});
    });
    shots->saveModal(QStringLiteral("TfraExceptionHandler"), [] {
        TfraExceptionHandler::ShowError(QStringLiteral("Varenummer 12345 ble ikke funnet"));
    });

    {
        // The keypad gets a plain host widget and a line edit to work on, as the full keyboard
        // does in keyboards(). The block ends their life before the next pictures.
        QWidget host;
        host.setFont(font);
        auto* column = new QVBoxLayout(&host);
        auto* field = new QLineEdit(&host);
        auto* keypad = new TfraTastatur(&host);
        keypad->Initialize();
        keypad->SetEditControl(field);
        column->addWidget(field);
        column->addWidget(keypad);
        host.resize(360, 420);
        shots->save(&host, QStringLiteral("TfraTastatur"));
    }

    SeededKeyboardLayouts layouts;
    keyboards(layouts);
    // The windows in pickers() are not handed a layout source one by one, as the keyboards in
    // keyboards() are, so the default has to be set before pickers() runs.
    TfraTastaturFull::setDefaultServices(nullptr, &layouts);
    pickers();
    // Asked for last, after all pictures have been requested, and passed on as the exit status of
    // the program.
    return folder.exitCode();
}
