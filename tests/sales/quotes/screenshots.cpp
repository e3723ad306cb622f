// Renders the quote editor with a quote of two lines and the built-in printed quote as pdftoppm draws its
// PDF into PNG files: sales_quotes_screenshots <folder>.
#include "frame/Clock.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Prompter.h"
#include "reports/ReportPdf.h"
#include "sales/quotes/Tilbud.h"
#include "sales/quotes/TilbudQR.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    // A fixed style keeps the pictures from following the desktop's own look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before the editor is created, because widgets take up the default locale when they are
    // constructed.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    WindowShots shots(out);

    TestDatabase shop;
    // The inserts below need the program's tables, so the schema is upgraded first.
    upgradeToProgramSchema(shop);
    db::Connection& c = shop.connection();
    c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Kaffe 500 g', 59.9, 15), "
           "('2001', 'Paraply', 199, 25)");
    c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (4711, 'Ola Kunde')");
    c.exec("UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken AS', IN_ADR1 = 'Storgata 1', IN_ADR2 = '0155 Oslo', "
           "IN_TELEFON = '22000000', IN_TELEFAX = '22000001', IN_ORGNR = '987654321'");
    IniDocument ini;
    ScriptedPrompter prompter;
    // The input callback takes these from the front, one per call, and returns no value once they
    // are used up. It holds the list by reference, so the list is declared before the editor and
    // outlives it.
    QList<QString> answers{QStringLiteral("2"), QStringLiteral("1")};
    // The connection callback lends out the test database, the next one returns a null pointer
    // instead of a second connection, and the customer callback answers without opening a window.
    // Its number 4711 is the KUNDE row inserted above.
    TfrmTilbud editor(
        QuoteEditorServices{[&c]() -> db::Connection& { return c; },
                            [] { return std::unique_ptr<db::Connection>(); },
                            ini,
                            prompter,
                            SystemClock::instance(),
                            {},
                            {},
                            [] {
                                return std::optional<QuoteCustomer>(QuoteCustomer{4711, QString(), false});
                            },
                            [&answers](const QString&, const QString&, const QString&) {
                                return answers.isEmpty() ? std::optional<QString>()
                                                         : std::optional<QString>(answers.takeFirst());
                            },
                            {},
                            {},
                            {},
                            {}},
        QStringLiteral("12"));
    editor.resize(1024, 768);
    editor.show();
    // Both products and the customer are entered before the picture is taken, so that it shows a
    // filled quote.
    editor.FindItem(QStringLiteral("1001"));
    editor.FindItem(QStringLiteral("2001"));
    editor.btnVelgKunde->click();
    shots.save(&editor, QStringLiteral("TfrmTilbud"));

    const QString pdf = QDir(out).filePath(QStringLiteral("Tilbud_A4.pdf"));
    // Built from the quote still open in the editor, so the printed page and the window picture
    // show the same lines and customer.
    ReportPdf::write(TfrmTilbudQR(c, QString()).Build(editor.OpenQuote()), pdf);
    // Waits for pdftoppm to finish. It draws page 1 at 60 dots per inch, which makes an A4 page
    // about 496 by 702 pixels. With -singlefile no page number is added to the name, so the result
    // is Tilbud_A4.png.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                       QDir(out).filePath(QStringLiteral("Tilbud_A4"))});
    return shots.exitCode();
}
