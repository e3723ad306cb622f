/*
 * Checks the log events written when a window of the program becomes active. Real widgets are
 * shown and given focus, the trace writes to a logger, and a sink keeps the entries for the test
 * to read back as JSON. The cases cover the log level that installs the trace, a dialog with
 * parents, a window without any, and an error raised while an event is being put together.
 */
#include "frame/Exception.h"
#include "frame/log/LogEntry.h"
#include "frame/log/Logger.h"
#include "frame/salesentry/WindowActivationTrace.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <nlohmann/json.hpp>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QList>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Windows named as the program's forms are, so their class names show in the trace.
class TfrmMain : public QWidget
{
    Q_OBJECT
};

// Q_OBJECT gives the class its own run-time name; without it Qt would report the dialog as
// QDialog.
class TfrmHentParkert : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

namespace {

// Keeps every event it is given.
class EntrySink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override
    {
        // The downcast is unchecked and relies on the logger passing on TLogEntry objects only.
        entries.append(std::static_pointer_cast<TLogEntry>(entry));
    }
    void SyncAndClose() override {}
    QList<std::shared_ptr<TLogEntry>> entries;
};

// Goes through the formatted text rather than the entry's fields, so the tests see the properties
// as they are written out.
nlohmann::ordered_json eventJson(const TLogEntry& entry)
{
    return nlohmann::ordered_json::parse(entry.FormatCompactJson().toStdString());
}

// The event's property as text; "(none)" when the event lacks it.
QString text(const nlohmann::ordered_json& json, const char* property)
{
    // at() would throw on a missing property. The marker also keeps a missing property apart from
    // an empty one, which the test without parents depends on.
    if (!json.contains(property))
        return QStringLiteral("(none)");
    return QString::fromStdString(json.at(property).get<std::string>());
}

// The window must be shown first, since windowHandle() is null until the native window exists. A
// timeout here leaves only this helper, not the calling test, so callers check for themselves that
// something was logged.
void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // A dialog counts as active while its parent is; the trace waits for it to take the focus itself.
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), window.windowHandle(), HangGuardMs);
}

} // namespace

class TestWindowActivationTrace : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Shared with the logger, which lets the test read the entries while the logger keeps
        // writing to them.
        std::shared_ptr<EntrySink> sink = std::make_shared<EntrySink>();
        TLogger logger;
        TfrmMain mainForm;
        Fixture()
        {
            logger.AddSink(sink);
            mainForm.setWindowTitle(QStringLiteral("LumoraPOS"));
        }
    };

private Q_SLOTS:
    void onlyTheHighestTraceLevelInstallsTheTrace_data()
    {
        QTest::addColumn<int>("logLevel");
        QTest::addColumn<bool>("installed");
        QTest::newRow("default") << 0 << false;
        QTest::newRow("scanner traces") << 3 << false;
        // Only level 10 itself installs the trace; 3 and 11 both give a null pointer, so this is
        // an exact match and not a threshold.
        QTest::newRow("window trace") << 10 << true;
        QTest::newRow("above") << 11 << false;
    }
    void onlyTheHighestTraceLevelInstallsTheTrace()
    {
        QFETCH(int, logLevel);
        QFETCH(bool, installed);
        TLogger logger;
        QCOMPARE(WindowActivationTrace::Install(logLevel, logger, nullptr) != nullptr, installed);
    }

    void anActivatedDialogIsTracedWithItsParents()
    {
        Fixture f;
        // The trace is made before any window is activated, so it is in place for both
        // activations. The lambda supplies a fixed program path.
        WindowActivationTrace trace(f.logger, &f.mainForm,
                                    [] { return QStringLiteral("/opt/lumora/LumoraPos"); });
        activate(f.mainForm);
        TfrmHentParkert dialog(&f.mainForm);
        // The two trailing spaces are there to be trimmed; the caption is expected without them.
        dialog.setWindowTitle(QStringLiteral("Hent parkert salg  "));
        activate(dialog);

        QVERIFY(!f.sink->entries.isEmpty());
        // The main form was activated earlier and may have left entries, so the dialog's event is
        // the last one.
        const TLogEntry& event = *f.sink->entries.last();
        QCOMPARE(event.Level(), llDebug);
        // The template is compared character by character, including the double space before hwnd
        // and the missing colon after MainForm.
        QCOMPARE(
            event.Template(),
            QStringLiteral("WinEventProcCallback ActiveWindowClass: {ActiveWindowClass}, Caption: {Caption}, "
                           "ExeFileName: {ExeFileName},  hwnd: {hwnd}, ParentWindowClass: "
                           "{ParentWindowClass}, MainForm {MainForm}, PopupParent: {PopupParent}"));
        const nlohmann::ordered_json json = eventJson(event);
        QCOMPARE(text(json, "ActiveWindowClass"), QStringLiteral("TfrmHentParkert"));
        QCOMPARE(text(json, "Caption"), QStringLiteral("Hent parkert salg"));
        QCOMPARE(text(json, "ExeFileName"), QStringLiteral("/opt/lumora/LumoraPos"));
        // The handle is written as a number, so the text helper cannot read it. A missing property
        // would give 0 and fail.
        QCOMPARE(json.value("hwnd", quint64(0)), quint64(dialog.windowHandle()->winId()));
        QCOMPARE(text(json, "ParentWindowClass"), QStringLiteral("TfrmMain"));
        QCOMPARE(text(json, "MainForm"), QStringLiteral("TfrmMain"));
        QCOMPARE(text(json, "PopupParent"), QStringLiteral("TfrmMain"));
    }

    void aWindowWithoutParentsLeavesThemEmpty()
    {
        Fixture f;
        // With no path function given, the trace falls back to the path of the running
        // application.
        WindowActivationTrace trace(f.logger, &f.mainForm);
        activate(f.mainForm);

        QVERIFY(!f.sink->entries.isEmpty());
        const nlohmann::ordered_json json = eventJson(*f.sink->entries.last());
        QCOMPARE(text(json, "ActiveWindowClass"), QStringLiteral("TfrmMain"));
        QCOMPARE(text(json, "Caption"), QStringLiteral("LumoraPOS"));
        QCOMPARE(text(json, "ExeFileName"), QCoreApplication::applicationFilePath());
        // The property is present but empty; a missing one would read "(none)".
        QCOMPARE(text(json, "ParentWindowClass"), QStringLiteral(""));
        QCOMPARE(text(json, "PopupParent"), QStringLiteral(""));
    }

    void anErrorIsLoggedWithItsMessage()
    {
        Fixture f;
        // The path function throws while the event is being built. The error must end up in the
        // log, with its message as the template, and not escape from the activation.
        WindowActivationTrace trace(f.logger, &f.mainForm, []() -> QString {
            throw Exception(QStringLiteral("Programfilen kan ikke leses"));
        });
        activate(f.mainForm);

        QVERIFY(!f.sink->entries.isEmpty());
        const TLogEntry& event = *f.sink->entries.last();
        QCOMPARE(event.Level(), llError);
        QCOMPARE(event.Template(), QStringLiteral("Programfilen kan ikke leses"));
    }
};

LUMORA_TEST_MAIN(TestWindowActivationTrace)
#include "tst_windowactivationtrace.moc"
