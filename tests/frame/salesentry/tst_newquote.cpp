/*
 * Checks that opening a quote hands the editor host a name made from the clock together with the
 * employee's id and name, and that a host without an editor leads to an error. The fake host keeps
 * the editors it makes, so a test can read back the settings each one was given.
 */
#include "frame/Exception.h"
#include "frame/salesentry/QuoteEditor.h"
#include "frame/salesentry/QuoteOpener.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <memory>
#include <QDateTime>
#include <QTest>
#include <vector>

namespace {

class FakeQuoteEditor final : public IQuoteEditor
{
public:
    explicit FakeQuoteEditor(NewQuoteEditor settings)
        : settings(std::move(settings))
    {}
    QString Name() const override { return settings.name; }
    NewQuoteEditor settings;
};

class FakeQuoteEditorHost final : public IQuoteEditorHost
{
public:
    IQuoteEditor* CreateQuoteEditor(const NewQuoteEditor& settings) override
    {
        editors.push_back(std::make_unique<FakeQuoteEditor>(settings));
        return editors.back().get();
    }
    // The host owns the editors and hands out plain pointers. Each editor has its own heap block,
    // so those pointers survive growth of the vector.
    std::vector<std::unique_ptr<FakeQuoteEditor>> editors;
};

} // namespace

class TestNewQuote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEditorIsNamedLikeASalesScreenForTheEmployee()
    {
        FakeQuoteEditorHost host;
        ManualClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 5, 7, 42))};
        QuoteOpener opener(host, clock);
        IQuoteEditor* editor = opener.NewQuote(QStringLiteral("17"), QStringLiteral("Kari Nordmann"));
        // The name is A, then day, month and year 04032025, time 090507 and milliseconds padded to
        // three digits, 042.
        QCOMPARE(editor->Name(), QStringLiteral("A04032025090507042"));
        QCOMPARE(host.editors.back()->settings.An_Id, QStringLiteral("17"));
        QCOMPARE(host.editors.back()->settings.An_Navn, QStringLiteral("Kari Nordmann"));
    }

    void withoutAQuoteEditorTheQuoteIsRefused()
    {
        NoQuoteEditorHost host;
        QuoteOpener opener(host);
        try {
            opener.NewQuote(QStringLiteral("17"), QStringLiteral("Kari Nordmann"));
            // Reached only if nothing was thrown.
            QFAIL("a quote editor was made");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Tilbudsmodulen er ikke tilgjengelig"));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestNewQuote)
#include "tst_newquote.moc"
