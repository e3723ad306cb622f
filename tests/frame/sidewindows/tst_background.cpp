/*
 * Checks the background area, which shows either a picture or a browser in the same client panel.
 * Setting an address hides the picture and creates a browser, a further address reuses it, and an
 * empty one removes it again. A recording browser and its factory stand in for the real control,
 * and a scripted prompter catches the message that a shift-click on the picture brings up.
 */
#include "frame/sidewindows/Background.h"
#include "frame/sidewindows/BackgroundBrowser.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A browser control that only remembers where it was sent.
class RecordingBrowser final : public IBackgroundBrowser
{
public:
    RecordingBrowser(QWidget* parent, QStringList& visits)
        : widget_(new QWidget(parent))
        , visits_(visits)
    {}
    // The parent widget may already have deleted the control. The QPointer is then null and the
    // delete does nothing, so the control is not freed twice.
    ~RecordingBrowser() override { delete widget_.data(); }
    QWidget* Widget() override { return widget_; }
    void NavigateWithoutCache(const QString& url) override { visits_ << url; }

private:
    QPointer<QWidget> widget_;
    QStringList& visits_;
};

// Keeps the count and the visits outside the browsers, so both can still be read after a browser
// is gone.
class RecordingBrowsers final : public IBackgroundBrowserFactory
{
public:
    int created = 0;
    QStringList visits;
    std::unique_ptr<IBackgroundBrowser> Create(QWidget* parent) override
    {
        ++created;
        return std::make_unique<RecordingBrowser>(parent, visits);
    }
};

} // namespace

class TestBackground : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompter prompter;
    RecordingBrowsers browsers;
    std::unique_ptr<QWidget> client;
    QLabel* picture = nullptr;
    Background* background = nullptr;

    // Finds the control by its object name among the panel's children and gives null when there is
    // none. The recording browser sets no name, so the name has to come from Background.
    QWidget* browserControl() const
    {
        return client->findChild<QWidget*>(QStringLiteral("BackgroundWebBrowser"));
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test, so scripted answers, counts and visits from the previous one do
        // not carry over.
        prompter = ScriptedPrompter();
        browsers = RecordingBrowsers();
        client = std::make_unique<QWidget>();
        picture = new QLabel(client.get());
        auto* layout = new QVBoxLayout(client.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(picture);
        client->resize(640, 480);
        // Qt reports a child as visible only when its parents are shown, so the visibility checks
        // need this.
        client->show();
        background = new Background(client.get(), picture, browsers, prompter);
    }
    void cleanup()
    {
        // The panel goes first, while the browsers and the prompter it may refer to are still
        // alive.
        client.reset();
        // Checked after every test, so a scripted message that never came fails the test without a
        // check of its own.
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void emptyAddressShowsThePicture()
    {
        background->SetBackgroundURL(QString());
        QVERIFY(picture->isVisible());
        // No address means no browser is even created, as the count of 0 confirms.
        QVERIFY(!background->BackgroundWebBrowser());
        QVERIFY(!browserControl());
        QCOMPARE(browsers.created, 0);
    }

    void addressMakesOneBrowserOverTheClientPanel()
    {
        background->SetBackgroundURL(QStringLiteral("https://intranet.example/skjerm"));
        QVERIFY(!picture->isVisible());
        QWidget* control = browserControl();
        QVERIFY(control);
        QVERIFY(control->isVisible());
        QCOMPARE(control->geometry(), client->rect());
        // The control must follow the panel when it is resized later, not just take its size once.
        client->resize(800, 600);
        QCOMPARE(control->geometry(), QRect(0, 0, 800, 600));

        background->SetBackgroundURL(QStringLiteral("https://intranet.example/kampanje"));
        // The second address goes to the browser that is already there: one creation, two visits.
        QCOMPARE(browsers.created, 1);
        QCOMPARE(browsers.visits, (QStringList{QStringLiteral("https://intranet.example/skjerm"),
                                               QStringLiteral("https://intranet.example/kampanje")}));
        QCOMPARE(background->BackgroundURL(), QStringLiteral("https://intranet.example/kampanje"));

        background->SetBackgroundURL(QString());
        // No event loop runs in between, so the control has to be gone by the time the call
        // returns.
        QVERIFY(!browserControl());
        QVERIFY(!background->BackgroundWebBrowser());
        QVERIFY(picture->isVisible());
    }

    void shiftClickTellsThePictureSize()
    {
        // A plain click must stay silent; only the shift key brings up the message.
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(prompter.seen().isEmpty());
        // The numbers come from the picture's current size, so the test does not depend on what
        // the layout made of it.
        prompter.expectMessage(
            QStringLiteral("Best size of application image is %1 (width) by %2 (height) pixels")
                .arg(picture->width())
                .arg(picture->height()));
        QTest::mouseClick(picture, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(prompter.seen().size(), 1);
    }
};

LUMORA_TEST_MAIN(TestBackground)
#include "tst_background.moc"
