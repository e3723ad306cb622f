/*
 * Checks which side windows SideWindows opens for given ini settings: the Mifare card window and
 * the link to a handheld terminal. A test writes its keys to the shared ini document, builds the
 * object with sideWindows() and reads the outcome from fakes: texts from the recording prompter,
 * and links and connections through raw pointers to factories it has given away. Qt Test runs
 * init() before each test row, so settings, messages and the Lumora.UDL file do not carry over
 * from one row to the next.
 */
#include "frame/config/IniDocument.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/SideWindows.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

class RecordingPrompter final : public Prompter
{
public:
    QList<QPair<QString, TMsgDlgType>> messages;
    bool showMessage(const QString& text, TMsgDlgType type) override
    {
        messages.append({text, type});
        return true;
    }
    // Answers no and records nothing, so a question asked through here does not show up in
    // messages.
    bool confirm(const QString&, const QString&, TModalResult, TMsgDlgType, bool*) override { return false; }
};

// A link window whose terminal the test puts in the cradle and whose events the test raises.
class CradleLink final : public IHandheldLink
{
public:
    bool connected = false;
    bool advised = false;
    // Kept by SetOnActiveSyncEvent() and empty until then; the test calls it directly to play the
    // part of the cradle.
    ActiveSyncEvent onEvent;
    bool Connected() const override { return connected; }
    QString ConnectedIpAddress() const override { return {}; }
    void SetOnActiveSyncEvent(ActiveSyncEvent handler) override { onEvent = std::move(handler); }
    ActiveSyncEvent GetOnActiveSyncEvent() const override { return onEvent; }
    void Advice() override { advised = true; }
};

class CradleLinks final : public IHandheldLinkFactory
{
public:
    // Not owned. It is null until Create() has run and then points at the newest link, so use it
    // only while the receiver of that link is alive.
    CradleLink* last = nullptr;
    std::unique_ptr<IHandheldLink> Create(QWidget*) override
    {
        auto link = std::make_unique<CradleLink>();
        last = link.get();
        return link;
    }
};

class CountingConnections final : public IHandheldConnectionFactory
{
public:
    int created = 0;
    std::unique_ptr<IHandheldConnection> Create() override
    {
        // Counted before the connection is made; the connection itself comes from a temporary
        // factory that is gone when Create() returns.
        ++created;
        return NoHandheldConnections().Create();
    }
};

} // namespace

class TestSideWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir program;
    IniDocument ini;
    RecordingPrompter prompter;
    TLogger logger;
    // Both pointers are set by sideWindows() and owned by the object it returns, so a test must
    // keep that object while it reads them.
    CradleLinks* links = nullptr;
    CountingConnections* connections = nullptr;

    std::unique_ptr<SideWindows> sideWindows()
    {
        SideWindowParts parts;
        auto linkFactory = std::make_unique<CradleLinks>();
        // The raw pointer has to be taken before the move, which leaves linkFactory null.
        links = linkFactory.get();
        parts.handheldLinks = std::move(linkFactory);
        auto connectionFactory = std::make_unique<CountingConnections>();
        connections = connectionFactory.get();
        parts.handheldConnections = std::move(connectionFactory);
        return std::make_unique<SideWindows>(ini, prompter, logger, std::move(parts), nullptr,
                                             HandheldAutoCopy::Host{});
    }

private Q_SLOTS:
    void init()
    {
        ProgramFolder::setPath(program.path());
        // The tracing test creates this file. Left in place it would make the test for the missing
        // file fail; removing a file that is not there does no harm.
        QFile::remove(ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        ini = IniDocument();
        prompter.messages.clear();
    }

    void mifareOnlyWhenEnabled()
    {
        const auto windows = sideWindows();
        windows->OpenMifareKort({}, {});
        // No key has been written, so an absent Enabled counts as off. The missing Lumora.UDL must
        // not be reported either, since the window was not asked for.
        QVERIFY(!windows->MifareKort());
        QVERIFY(prompter.messages.isEmpty());
    }

    void mifareWithoutTheDataLinkTellsAndGoesOn()
    {
        ini.WriteBool(QStringLiteral("Mifare"), QStringLiteral("Enabled"), true);
        const auto windows = sideWindows();
        windows->OpenMifareKort({}, {});
        QVERIFY(!windows->MifareKort());
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().first,
                 QStringLiteral("Mifare kort vil ikke være tilgjengelig, fordi filen Lumora.UDL mangler"));
        QCOMPARE(prompter.messages.first().second, TMsgDlgType::mtConfirmation);
    }

    void mifareTracesIntoTheVirtualReceiptPrinter_data()
    {
        QTest::addColumn<bool>("virtualPrinter");
        QTest::newRow("with the virtual receipt printer") << true;
        QTest::newRow("without") << false;
    }
    void mifareTracesIntoTheVirtualReceiptPrinter()
    {
        QFETCH(bool, virtualPrinter);
        ini.WriteBool(QStringLiteral("Mifare"), QStringLiteral("Enabled"), true);
        QFile udl(ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        // Opening for writing creates an empty file. Its presence is enough for the window to
        // open; the content is not needed.
        QVERIFY(udl.open(QIODevice::WriteOnly));
        udl.close();
        // Declared before windows and therefore destroyed after it, because the trace lambda holds
        // a reference to this list.
        QStringList trace;
        const auto windows = sideWindows();
        windows->OpenMifareKort(
            virtualPrinter ? TraceBox([&trace](const QString& text) { trace << text; }) : TraceBox(), {});
        QVERIFY(windows->MifareKort());
        // MifareKort() gives an interface pointer, so reaching the window title takes a cast
        // across to QWidget.
        QCOMPARE(dynamic_cast<QWidget*>(windows->MifareKort())->windowTitle(), QStringLiteral("Mifare kort"));
        windows->MifareKort()->AddLog(QStringLiteral("kort lest"));
        // With a trace box the creation line comes first and the logged line second. With an empty
        // box AddLog() must still work and leave the list empty.
        QCOMPARE(trace, virtualPrinter ? (QStringList{QStringLiteral("TfrmMifareKort created ok"),
                                                      QStringLiteral("kort lest")})
                                       : QStringList());
        QVERIFY(prompter.messages.isEmpty());
        windows->Close();
        QVERIFY(!windows->MifareKort());
    }

    void handheldLink_data()
    {
        QTest::addColumn<bool>("messaging");
        QTest::addColumn<bool>("autoCopy");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("copies");
        // Three conditions must hold together for a copy: messaging on, automatic copy on and a
        // terminal connected. The other rows each turn off one of them, and only messaging off
        // prevents the link itself.
        QTest::newRow("connected terminal copies") << true << true << true << true << 1;
        QTest::newRow("no terminal in the cradle") << true << true << false << true << 0;
        QTest::newRow("without automatic copy") << true << false << true << true << 0;
        QTest::newRow("without connection messages") << false << true << true << false << 0;
    }
    void handheldLink()
    {
        QFETCH(bool, messaging);
        QFETCH(bool, autoCopy);
        QFETCH(bool, connected);
        QFETCH(bool, linked);
        QFETCH(int, copies);
        ini.WriteBool(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), true);
        ini.WriteBool(QStringLiteral("CEDevice"), QStringLiteral("ActiveSyncMessaging"), messaging);
        ini.WriteBool(QStringLiteral("CEDevice"), QStringLiteral("AutoCopy"), autoCopy);
        const auto windows = sideWindows();
        windows->OpenHandheldLink();
        QCOMPARE(windows->ActiveSync() != nullptr, linked);
        // Without a link there is nothing to raise an event on, and links->last may still be null.
        if (!linked)
            return;
        QVERIFY(links->last->advised);
        // Set after the link was opened, so a copy can come only from the event raised below,
        // which reads the state at that moment.
        links->last->connected = connected;
        // A link without automatic copy may have no handler. Zero connections is the right answer
        // whether the handler is absent or declines to copy.
        if (links->last->onEvent)
            links->last->onEvent(1, 0);
        QCOMPARE(connections->created, copies);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc file has to be included after it;
// otherwise its meta-object code is missing at link time.
LUMORA_TEST_MAIN(TestSideWindows)
#include "tst_sidewindows.moc"
