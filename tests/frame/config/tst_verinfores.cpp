/*
 * Checks how TVerInfoRes turns a Windows-style version block into version numbers, flag names,
 * target system text and key strings, and which exception it throws when a part is missing. Most
 * tests build a VersionBlock in memory, serialise it into a fake source and pass that source to
 * the constructor, so no real file is read. The last two use the constructor without a source on
 * real files: the test program itself and an empty temporary file.
 */
#include "frame/config/VerInfoRes.h"
#include "support/main/TestMain.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <QtEndian>
#include <QTest>

namespace {
// A file's version block as the tests want it.
class FakeVersionSource final : public VersionResourceSource
{
public:
    // Non-zero by default so that construction goes on to readInfo(); zero means the file has no
    // version information.
    quint32 size = 1;
    // Left unset, it plays a block that exists but cannot be read.
    std::optional<QByteArray> block;

    quint32 infoSize(const QString&) const override { return size; }
    std::optional<QByteArray> readInfo(const QString&) const override { return block; }
};

// Packs one language entry as two little-endian 16-bit numbers, language first: 0x0414 and 0x04E4
// become the bytes 14 04 E4 04. The StringFileInfo paths use the same pair as hex digits,
// 041404E4, so the two must match for strings to be found.
QByteArray translation(quint16 language, quint16 codePage)
{
    // Starting uninitialised is fine because the two writes below fill all four bytes.
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(language, bytes.data());
    qToLittleEndian(codePage, bytes.data() + 2);
    return bytes;
}

VersionBlock completeBlock(const FixedFileInfo& fixed = {})
{
    VersionBlock block;
    block.setValue(QStringLiteral("\\VarFileInfo\\Translation"), translation(0x0414, 0x04E4));
    block.setValue(QStringLiteral("\\"), fixed.toBytes());
    block.setValue(QStringLiteral("\\StringFileInfo\\041404E4\\CompanyName"), "Stravik");
    // The bytes C3 B8 are ø in UTF-8; key strings are expected to be decoded from that encoding.
    block.setValue(QStringLiteral("\\StringFileInfo\\041404E4\\Comments"), "Butikk \xC3\xB8st");
    block.setValue(QStringLiteral("\\StringFileInfo\\041404E4\\BuildHost"), "till-07");
    return block;
}
} // namespace

class TestVerInfoRes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesFilesWithoutUsableVersionInformation_data()
    {
        QTest::addColumn<quint32>("size");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("message");
        VersionBlock noLanguage;
        noLanguage.setValue(QStringLiteral("\\"), FixedFileInfo().toBytes());
        VersionBlock shortFixed = completeBlock();
        // Replaces the full entry set by completeBlock(). The Windows structure is 52 bytes long,
        // so 51 is one byte short and must be treated as absent.
        shortFixed.setValue(QStringLiteral("\\"), FixedFileInfo().toBytes().left(51));
        VersionBlock noFixed;
        noFixed.setValue(QStringLiteral("\\VarFileInfo\\Translation"), translation(0x0414, 0x04E4));

        // The block is complete here, which shows that a size of zero alone is enough to refuse
        // the file.
        QTest::newRow("none") << 0u << true << completeBlock().toBytes() << "No Version Info Available.";
        QTest::newRow("unreadable") << 10u << false << QByteArray() << "Cannot obtain version info.";
        // Neither language nor fixed information can be found in this one, and the language
        // message wins, so the language is looked up first.
        QTest::newRow("garbage") << 10u << true << QByteArray("garbage") << "No language info.";
        QTest::newRow("no language") << 10u << true << noLanguage.toBytes() << "No language info.";
        QTest::newRow("no fixed information") << 10u << true << noFixed.toBytes() << "No fixed file info";
        QTest::newRow("short fixed information")
            << 10u << true << shortFixed.toBytes() << "No fixed file info";
    }
    void refusesFilesWithoutUsableVersionInformation()
    {
        QFETCH(quint32, size);
        QFETCH(bool, readable);
        QFETCH(QByteArray, block);
        QFETCH(QString, message);
        FakeVersionSource source;
        source.size = size;
        // For the unreadable row the block stays unset, which makes readInfo() report failure.
        if (readable)
            source.block = block;
        try {
            TVerInfoRes info(QStringLiteral("LumoraPos"), source);
            QFAIL("no exception");
        } catch (const ENoVerInfoError& e) {
            QCOMPARE(e.message(), message);
            // This exception type is accepted only for the row with size zero; the unreadable and
            // no-language rows have size 10 and must arrive at the general handler below.
            QCOMPARE(size, 0u);
        } catch (const eNoFixeVerInfo& e) {
            QCOMPARE(e.message(), message);
            QVERIFY(message.startsWith(QStringLiteral("No fixed")));
        } catch (const EVerInfoError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void versionsAreFourNumbers()
    {
        FixedFileInfo fixed;
        // Each 32-bit field holds two numbers, high word first: this one gives 1.2 and the next
        // 284.65535. The 65535 is the largest a half can hold and would come out negative if read
        // as signed.
        fixed.fileVersionMS = (1u << 16) | 2u;
        fixed.fileVersionLS = (284u << 16) | 65535u;
        fixed.productVersionMS = 7u << 16;
        fixed.productVersionLS = 9u;
        FakeVersionSource source;
        source.block = completeBlock(fixed).toBytes();
        const TVerInfoRes info(QStringLiteral("LumoraPos"), source);
        QCOMPARE(info.FileVersion(), QStringLiteral("1.2.284.65535"));
        QCOMPARE(info.ProductVersion(), QStringLiteral("7.0.0.9"));
    }

    void flagsThatAreValidAndSetInTheirOrder()
    {
        FixedFileInfo fixed;
        fixed.fileFlagsMask = 0x01 | 0x02 | 0x20;
        // 0x08 is set but absent from the mask, so it is not reported. Of the remaining 0x23,
        // Debug is the lowest bit yet comes last, so the list has its own order and does not
        // follow bit values.
        fixed.fileFlags = 0x01 | 0x02 | 0x08 | 0x20;
        FakeVersionSource source;
        source.block = completeBlock(fixed).toBytes();
        QCOMPARE(TVerInfoRes(QStringLiteral("LumoraPos"), source).FileFlags(),
                 (QStringList{"Pre-release", "Special build", "Debug"}));
    }

    // The whole value selects the text, not its two halves: 0x4 alone reads "32-bit Windows" while
    // 0x40004 reads "Win32 API, running on Windows/NT". A value outside the known ones, such as
    // 0x5, gives "Unknown". Row names are the values in hex.
    void targetSystem_data()
    {
        QTest::addColumn<quint32>("os");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 0x1u << "Designed for 16-bit Windows";
        QTest::newRow("4") << 0x4u << "Designed for 32-bit Windows";
        QTest::newRow("10001") << 0x10001u << "Designed for 16-bit Windows, running on MS-DOS";
        QTest::newRow("30003") << 0x30003u << "Designed for 32-bit PM, running on 32-bit OS/2";
        QTest::newRow("40004") << 0x40004u << "Designed for Win32 API, running on Windows/NT";
        QTest::newRow("other") << 0x5u << "Unknown";
    }
    void targetSystem()
    {
        QFETCH(quint32, os);
        QFETCH(QString, text);
        FixedFileInfo fixed;
        fixed.fileOS = os;
        FakeVersionSource source;
        source.block = completeBlock(fixed).toBytes();
        QCOMPARE(TVerInfoRes(QStringLiteral("LumoraPos"), source).FileOS(), text);
    }

    void keyStringsOfTheFirstLanguage()
    {
        VersionBlock block = completeBlock();
        // Overwrites the single entry with two, eight bytes in all. Strings must come from the
        // first pair, so CompanyName is Stravik and not Other.
        block.setValue(QStringLiteral("\\VarFileInfo\\Translation"),
                       translation(0x0414, 0x04E4) + translation(0x0409, 0x04B0));
        block.setValue(QStringLiteral("\\StringFileInfo\\040904B0\\CompanyName"), "Other");
        FakeVersionSource source;
        source.block = block.toBytes();
        const TVerInfoRes info(QStringLiteral("LumoraPos"), source);
        QCOMPARE(info.GetPreDefKeyString(viCompanyName), QStringLiteral("Stravik"));
        QCOMPARE(info.GetPreDefKeyString(viComments), QStringLiteral("Butikk øst"));
        QCOMPARE(info.GetPreDefKeyString(viLegalTrademarks), QString());
        // User-defined names match whatever their case. A name with no string, predefined or not,
        // gives an empty result instead of an exception.
        QCOMPARE(info.GetUserDefKeyString(QStringLiteral("buildhost")), QStringLiteral("till-07"));
        QCOMPARE(info.GetUserDefKeyString(QStringLiteral("Missing")), QString());
    }

    void theProgramKnowsItsOwnVersion()
    {
        // Reads the running test executable, which therefore has to be built with version
        // information whose product name is LumoraPos.
        const TVerInfoRes info(QCoreApplication::applicationFilePath());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(info.FileVersion())
                    .hasMatch());
        // The text entry and the numbers in the fixed information are stored separately, so this
        // fails if the two drift apart.
        QCOMPARE(info.GetPreDefKeyString(viFileVersion), info.FileVersion());
        QCOMPARE(info.GetPreDefKeyString(viProductName), QStringLiteral("LumoraPos"));
        QCOMPARE(info.FileFlags(), QStringList());
    }

    void otherFilesCarryNoVersion()
    {
        QTemporaryFile other;
        // A QTemporaryFile has no name until it is opened, so this must come before fileName().
        QVERIFY(other.open());
        QVERIFY_THROWS_EXCEPTION(ENoVerInfoError, TVerInfoRes(other.fileName()));
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
LUMORA_GUILESS_TEST_MAIN(TestVerInfoRes)
#include "tst_verinfores.moc"
