/*
 * Checks the set-up that windows get from a common base class, then the help and error dialogs and
 * the values kept per window class. SampleWindow creates its controls and calls FormCreate(),
 * after which the tests look at focus, font, size and the text of an empty grid. Font and size
 * come from the window registered with MainWindowLink, so init() registers one before each test. A
 * dialog blocks its caller, so the callback that clicks it away is registered before the call that
 * opens it.
 */
#include "frame/config/Registry.h"
#include "frame/Exception.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/EmptyGridText.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/Generic.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/Tag.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/WindowClassValues.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
// A window as the screens build theirs: controls first, then the common set-up.
class SampleWindow : public TfrmGeneric
{
public:
    explicit SampleWindow(int buttonTag, bool fixedSize = false)
    {
        button = new QPushButton(QStringLiteral("Knapp"), this);
        Tag::set(button, buttonTag);
        grid = new QTableView(this);
        grid->setModel(&model);
        resize(300, 200);
        SetFixedSize(fixedSize);
        // Comes last, so that it finds the button with its tag and the grid already in place.
        FormCreate();
    }
    QPushButton* button;
    QTableView* grid;
    // Destroyed before the grid, which the base class deletes as a child; a Qt view lets go of its
    // model when the model is destroyed.
    QStandardItemModel model;
};
} // namespace

class TestGeneric : public QObject
{
    Q_OBJECT

    QWidget mainWindow;

private Q_SLOTS:
    void init()
    {
        mainWindow.resize(1024, 768);
        QFont font = mainWindow.font();
        // 14 point bold, so that an inherited font can be told from a default one.
        font.setPointSize(14);
        font.setBold(true);
        mainWindow.setFont(font);
        MainWindowLink::setWindow(&mainWindow);
    }
    void cleanup() { MainWindowLink::setWindow(nullptr); }

    // Bit value 2 in the tag decides: 2 and 6 (4 + 2) have it, while 0, 1 and 5 (4 + 1) do not.
    void buttonFocusFollowsTheTagBit_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("focusable");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("6") << 6 << true;
        QTest::newRow("5") << 5 << false;
    }

    void buttonFocusFollowsTheTagBit()
    {
        QFETCH(int, tag);
        QFETCH(bool, focusable);
        SampleWindow window(tag);
        QCOMPARE(window.button->focusPolicy() != Qt::NoFocus, focusable);
    }

    void tappingAButtonLeavesTheFocusInTheField()
    {
        SampleWindow window(0);
        // Added after FormCreate(), so it keeps its normal focus policy; the button with tag 0
        // must not take the focus from it.
        auto* field = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, HangGuardMs));
        field->setFocus();
        QTest::mouseClick(window.button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void windowTakesTheMainWindowsFont()
    {
        SampleWindow window(0);
        QCOMPARE(window.font().pointSize(), 14);
        QVERIFY(window.font().bold());
    }

    void keypadKeysTakeTheWindowsFontSize()
    {
        class KeypadWindow : public TfrmGeneric
        {
        public:
            KeypadWindow()
            {
                keypad = new TfraTastatur(this);
                FormCreate();
            }
            TfraTastatur* keypad;
        } window;
        // The font has to reach the buttons inside the keypad, not just the keypad itself.
        const QFont key = window.keypad->findChild<QPushButton*>(QStringLiteral("btn4"))->font();
        QCOMPARE(key.pointSize(), 14);
        QVERIFY(key.bold());
    }

    void sizing_data()
    {
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<QSize>("size");
        QTest::newRow("fixed keeps its design size") << true << QSize(300, 200);
        QTest::newRow("other takes the main window's") << false << QSize(1024, 768);
    }

    void sizing()
    {
        QFETCH(bool, fixedSize);
        QFETCH(QSize, size);
        SampleWindow window(0, fixedSize);
        window.show();
        QCOMPARE(window.size(), size);
    }

    void emptyGridSaysSo()
    {
        SampleWindow window(0);
        QCOMPARE(EmptyGridText::textOf(window.grid), QStringLiteral("<Ingen data>"));
        QVERIFY(EmptyGridText::isShowing(window.grid));
        // The model takes ownership of the item. One row is enough to make the text disappear,
        // without a call to refresh it.
        window.model.appendRow(new QStandardItem(QStringLiteral("rad")));
        QVERIFY(!EmptyGridText::isShowing(window.grid));
    }

    void emptyGridTextIsPainted()
    {
        SampleWindow window(0, true);
        window.grid->resize(280, 150);
        window.show();
        // The viewport leaves out headers and frame, whose lines would otherwise count as painted
        // text.
        const QImage image = window.grid->viewport()->grab().toImage();
        // A pixel near the corner serves as the background. The search stops at the first one that
        // differs, so the test depends on neither font nor wording.
        const QColor background = image.pixelColor(2, 2);
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = image.pixelColor(x, y) != background;
        QVERIFY(painted);
    }

    void helpFoundWithoutRegardToCase()
    {
        QString title;
        // Runs while ShowHelp() is blocked in the dialog, hence the title is copied out and
        // compared after it closes.
        ModalDriver::onNextModal([&](QWidget* window) {
            title =
                window->windowTitle() + "|" + window->findChild<QLabel*>(QStringLiteral("pnlTitle"))->text();
            QVERIFY(
                !window->findChild<QPlainTextEdit*>(QStringLiteral("memHelpText"))->toPlainText().isEmpty());
            ModalDriver::click(window, "OKBtn");
        });
        // The result is false here as in missingHelpSaysSo(), so it does not tell whether a help
        // text was found.
        QVERIFY(!Functions::ShowHelp(QStringLiteral("TFRMVELGANSATT")));
        QCOMPARE(title, QStringLiteral("Hjelp|Velg en ansatt"));
    }

    void missingHelpSaysSo()
    {
        QString message;
        ModalDriver::onNextModal([&](QWidget* window) {
            message = window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            ModalDriver::click(window, "OKBtn");
        });
        QVERIFY(!Functions::ShowHelp(QStringLiteral("TfrmFinnesIkke")));
        QCOMPARE(message, QStringLiteral("Hjelp er ikke tilgjengelig her"));
    }

    void unhandledErrorIsShownAndTheProgramGoesOn()
    {
        QStringList seen;
        ModalDriver::onNextModal([&](QWidget* window) {
            seen << window->windowTitle() << window->findChild<QLabel*>(QStringLiteral("lblMsg"))->text();
            ModalDriver::click(window, "OKBtn");
        });
        // The exception must end inside Guard(); if it came through, the test would fail. The
        // angle brackets check that the message reaches the label unaltered.
        TfraExceptionHandler::Guard(
            [] { throw Exception(QStringLiteral("Varenummer <12> ble ikke funnet")); });
        QCOMPARE(seen, QStringList({"Melding", "Varenummer <12> ble ikke funnet"}));
    }

    void windowClassValues()
    {
        QTemporaryDir folder;
        Registry registry(folder.filePath(QStringLiteral("user.ini")));
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\TfrmOppgiGrunn"),
                                 true));
        registry.WriteInteger(QStringLiteral("ButtonHeight"), 64);
        registry.WriteString(QStringLiteral("ButtonOrderFieldNames"), QStringLiteral("GR_NAVN"));
        // Not a number, so readInteger() has to fall back to the given 40, as it does for a value
        // that is missing.
        registry.WriteString(QStringLiteral("Broken"), QStringLiteral("stor"));
        registry.CloseKey();

        const WindowClassValues values(QStringLiteral("TfrmOppgiGrunn"), &registry);
        QCOMPARE(values.readInteger(QStringLiteral("ButtonHeight"), 40), 64);
        QCOMPARE(values.readInteger(QStringLiteral("Broken"), 40), 40);
        QCOMPARE(values.readInteger(QStringLiteral("Missing"), 40), 40);
        QCOMPARE(values.readString(QStringLiteral("ButtonOrderFieldNames")), QStringLiteral("GR_NAVN"));
        // This name begins with the whole of the first one. It must not pick up that class's
        // values, so the default 40 comes back instead of 64.
        const WindowClassValues other(QStringLiteral("TfrmOppgiGrunnAPI"), &registry);
        QCOMPARE(other.readInteger(QStringLiteral("ButtonHeight"), 40), 40);
    }
};

LUMORA_TEST_MAIN(TestGeneric)
#include "tst_generic.moc"
