// Renders the stock count's windows on a small shop into PNG files: stock_count_screenshots <folder>.
#include "stock/count/StockCountLines.h"
#include "stock/count/TfrmSone.h"
#include "stock/count/TfrmVaretelling.h"
#include "stock/count/TfrmVaretelling2.h"
#include "StockCountWindowRig.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// The line window of the normal count on the shop's lines, in the state the preparation leaves it.
void lineWindow(StockCountWindowRig& rig, WindowShots& shots, const QString& name,
                const std::function<void(TfrmVaretelling2&)>& prepare = {})
{
    // A window of its own for each picture, so that what one prepare opens or types does not carry
    // over into the next.
    TfrmVaretelling2 window(rig.services);
    window.resize(1280, 900);
    window.SetActiveZone(QStringLiteral("3"));
    if (prepare)
        prepare(window);
    // Execute does not return while the window is open, so the call is handed to saveModal as a
    // callable instead of being made here.
    shots.saveModal(name, [&window] {
        window.Execute(QStringLiteral("12"), QStringLiteral("Per Leder"), QColor(0xFF, 0x80, 0x80), false);
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Fusion is drawn by Qt itself, so the pictures do not take on the native style of the desktop
    // they are made on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before any window or line is made, so that what is formatted with the default locale
    // comes out Norwegian, with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    StockCountWindowRig rig;
    rig.ini.WriteInteger(QStringLiteral("General"), QStringLiteral("StockTakingZones"), 1);
    rig.services.login = [](QWidget*) {
        return std::optional<QPair<QString, QString>>({QStringLiteral("12"), QStringLiteral("Per Leder")});
    };
    // The lines go in while the count mode is still off. Lines without the mode make a pre-count,
    // which is the stage of the first session picture.
    StockCountLines lines(rig.connection(), QStringLiteral("12"));
    lines.Register(QStringLiteral("1001"), QStringLiteral("Melk"), Quantity::fromUnits(24),
                   QStringLiteral("1,4"));
    lines.Register(QStringLiteral("2002"), QStringLiteral("Brød"), Quantity::fromUnits(6),
                   QStringLiteral("2"));
    lines.Register(QStringLiteral("3003"), QStringLiteral("Melkesjokolade"), Quantity::fromUnits(120),
                   QStringLiteral("2,3,5,7"));

    {
        TfrmVaretelling session(rig.services);
        shots.saveModal(QStringLiteral("TfrmVaretelling_forhaandstelling"),
                        [&session] { session.Execute(); });
    }
    // The mode turns the same lines into a normal count. The session window is built anew after
    // the update, so that it opens in this stage.
    rig.connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VARETELLING_MODUS = 1"));
    {
        TfrmVaretelling session(rig.services);
        shots.saveModal(QStringLiteral("TfrmVaretelling_normal"), [&session] { session.Execute(); });
    }
    lineWindow(rig, shots, QStringLiteral("TfrmVaretelling2"));
    lineWindow(rig, shots, QStringLiteral("TfrmVaretelling2_nestemeny"),
               [](TfrmVaretelling2& window) { window.btnNesteMeny->click(); });
    // The search field is opened before the text goes in. Apart from case, "melk" occurs in two of
    // the three names registered, Melk and Melkesjokolade.
    lineWindow(rig, shots, QStringLiteral("TfrmVaretelling2_sok"), [](TfrmVaretelling2& window) {
        window.btnVisSok->click();
        window.edSearch->setText(QStringLiteral("melk"));
    });
    {
        TfrmSone picker(rig.ini);
        picker.SetCaption(QStringLiteral("Oppgi hvilken sone(r) varen finnes på"));
        shots.saveModal(QStringLiteral("TfrmSone"),
                        [&picker] { picker.Execute(QStringLiteral("2,3,5,7"), QStringLiteral("3003")); });
    }
    return shots.exitCode();
}
