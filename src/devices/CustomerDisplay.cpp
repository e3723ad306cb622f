/*
 * Shows two lines of text to the customer, through an OPOS object when oposDisplay_ is set and
 * otherwise as byte sequences on the serial port, and repeats them on the advert screen when one
 * is attached. The immediate DisplayText overloads go straight to showLines; the one with a time
 * only fills queue_, which the timer empties one message at a time through ShowNextDueMessage.
 * Each method that writes to the port calls Enable for perDisplay before its first byte.
 */
#include "devices/CustomerDisplay.h"

#include "devices/AdvertLines.h"
#include "devices/Hardware.h"
#include "devices/Opos.h"
#include "frame/db/Connection.h"
#include "frame/Windows1252.h"

namespace {

constexpr int displayWidth = 20;

QString shopName(db::Connection* connection)
{
    if (!connection)
        return {};
    // A failed query gives an empty name, so a database fault costs the greeting its shop name and
    // nothing more.
    try {
        return connection->query(QStringLiteral("SELECT IN_NAVN FROM INNSTILLINGER"))
            .first(QStringLiteral("IN_NAVN"))
            .toString()
            .trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

TCustomerDisplay::TCustomerDisplay(THardware& owner, const QString& AConfigurationFileName,
                                   const QString& SectionKey)
    : TSerialHardware(owner, AConfigurationFileName, SectionKey)
{
    SetOPosLogicalName(Configuration_.value(QStringLiteral("OPosLogicalName")));
    if (db::Connection* connection = owner.Services().shopDatabase) {
        // Read once here, so later changes to the texts show only in a new object. A missing row
        // leaves the strings empty, and GetWelcomeMsg then uses its own texts.
        try {
            const db::Rows rows = connection->query(
                QStringLiteral("SELECT TE_1, TE_2 FROM TEKSTER WHERE TE_TYPE = ? ORDER BY TE_INDEKS"),
                {QStringLiteral("VELKOMMEN")});
            welcome1_ = rows.first(QStringLiteral("TE_1")).toString().trimmed();
            welcome2_ = rows.first(QStringLiteral("TE_2")).toString().trimmed();
        } catch (const std::exception&) {
            // The display greets with the shop's name instead.
        }
    }
    queueTimer_.setInterval(1000);
    connect(&queueTimer_, &QTimer::timeout, this, &TCustomerDisplay::ShowNextDueMessage);
    queueTimer_.start();
}

TCustomerDisplay::~TCustomerDisplay() = default;

void TCustomerDisplay::SetOPosLogicalName(const QString& name)
{
    OPosLogicalName_ = name;
    // An empty name drops the OPOS object and sends later output to the serial port.
    if (name.isEmpty()) {
        delete std::exchange(oposDisplay_, nullptr);
        return;
    }
    if (!oposDisplay_)
        oposDisplay_ = new OposLineDisplay(owner_.Opos(), owner_.Services(), this);
}

QString TCustomerDisplay::LineOf(const QString& left, const QString& right)
{
    const QString l = left.left(10);
    const QString r = right.left(10);
    // "Kaffe" and "35,00" get 10 blanks between them: 20 - 5 - 5. With both parts cut to 10, the
    // sum cannot pass 20.
    return l + QString(std::max<qsizetype>(displayWidth - l.size() - r.size(), 0), QLatin1Char(' ')) + r;
}

QByteArray TCustomerDisplay::ToDisplayCharset(const QString& line)
{
    // Letters are replaced byte for byte after encoding, so the line keeps its length and its
    // columns.
    QByteArray bytes = Windows1252::encode(line);
    for (char& byte : bytes) {
        switch (uchar(byte)) {
        case 0xE6:
            byte = char(145);
            break;
        case 0xF8:
            byte = char(155);
            break;
        case 0xE5:
            byte = char(134);
            break;
        case 0xC6:
            byte = char(91);
            break;
        case 0xD8:
            byte = char(92);
            break;
        case 0xC5:
            byte = char(93);
            break;
        default:
            break;
        }
    }
    return bytes;
}

void TCustomerDisplay::showLines(const QString& line1, const QString& line2, bool mapLetters)
{
    if (oposDisplay_) {
        oposDisplay_->ClearText();
        oposDisplay_->DisplayTextAt(0, 0, line1, 0);
        oposDisplay_->DisplayTextAt(1, 0, line2, 0);
        return;
    }
    owner_.Enable(TPeripherals{perDisplay});
    const auto encode = [mapLetters](const QString& line) {
        return mapLetters ? ToDisplayCharset(line) : Windows1252::encode(line);
    };
    const QByteArray suffix = Sequence(QStringLiteral("Suffix"));
    // Clearing and homing must come before the text. No cursor command is sent between the lines,
    // so where the second one lands rests on the suffix and the display.
    WriteToPort(Sequence(QStringLiteral("ClearDisplay")));
    WriteToPort(Sequence(QStringLiteral("MoveToHomePosition")));
    WriteToPort(encode(line1) + suffix);
    WriteToPort(encode(line2) + suffix);
}

void TCustomerDisplay::DisplayText(const QString& s1, const QString& s2, const QString& s3, const QString& s4,
                                   bool UseRightText)
{
    if (oposDisplay_)
        ClearDisplay();
    showLines(LineOf(s1, s2), LineOf(s3, s4), true);
    if (!advert_)
        return;
    if (UseRightText) {
        advert_->SetLine1(s1);
        advert_->SetLine1Right(s2);
        advert_->SetLine2(s3);
        advert_->SetLine2Right(s4);
    } else {
        // The line is composed to the advert screen's own width, and the right labels are emptied
        // so that text from an earlier call with UseRightText does not stay beside it.
        advert_->SetLine1(advert_->MakeText(s1, s2));
        advert_->SetLine2(advert_->MakeText(s3, s4));
        advert_->SetLine1Right(QString());
        advert_->SetLine2Right(QString());
    }
}

void TCustomerDisplay::DisplayText(const QString& s1, const QString& s2)
{
    if (oposDisplay_)
        ClearDisplay();
    showLines(s1.leftJustified(displayWidth), s2.leftJustified(displayWidth), true);
    if (!advert_)
        return;
    const int width = advert_->CustomerDisplayCharacterCount();
    advert_->SetLine1(s1.leftJustified(width));
    advert_->SetLine2(s2.leftJustified(width));
    advert_->SetLine1Right(QString());
    advert_->SetLine2Right(QString());
}

void TCustomerDisplay::DisplayText(const QString& s1, const QString& s2, const QDateTime& DisplayTime)
{
    // A time already past is shown at a later tick, not at once.
    queue_.append({s1, s2, DisplayTime});
}

void TCustomerDisplay::ShowNextDueMessage()
{
    if (queue_.isEmpty())
        return;
    queueTimer_.stop();
    // The guard starts the timer again on every way out, also by an exception, so the next tick
    // comes a full interval after this one has finished.
    const auto restart = qScopeGuard([this] { queueTimer_.start(); });
    const QDateTime now = owner_.Services().clock->now();
    for (qsizetype i = 0; i < queue_.size(); ++i) {
        // The scan follows the order of queueing, not of DisplayTime. With A due 10:05 queued
        // before B due 10:01, B is shown at 10:02; if both still wait at 10:06, A goes first.
        if (queue_[i].DisplayTime > now)
            continue;
        const TCustomerDisplayMessage message = queue_.takeAt(i);
        const QString line1 = message.s1.leftJustified(displayWidth);
        const QString line2 = message.s2.leftJustified(displayWidth);
        showLines(line1, line2, false);
        if (advert_) {
            advert_->SetLine1(line1);
            advert_->SetLine2(line2);
            advert_->SetLine1Right(QString());
            advert_->SetLine2Right(QString());
        }
        // A second message due now waits for the next tick instead of overwriting this one at
        // once.
        return;
    }
}

void TCustomerDisplay::ClearMessageQueue()
{
    queueTimer_.stop();
    queue_.clear();
    queueTimer_.start();
}

void TCustomerDisplay::ClearDisplay()
{
    if (oposDisplay_) {
        oposDisplay_->ClearText();
    } else {
        owner_.Enable(TPeripherals{perDisplay});
        WriteToPort(Sequence(QStringLiteral("ClearDisplay")));
    }
    if (advert_)
        advert_->Clear();
}

void TCustomerDisplay::InitDisplay()
{
    if (oposDisplay_)
        return;
    owner_.Enable(TPeripherals{perDisplay});
    WriteToPort(Sequence(QStringLiteral("InitDisplay")));
}

void TCustomerDisplay::SetPreferredCodePage()
{
    if (oposDisplay_)
        return;
    owner_.Enable(TPeripherals{perDisplay});
    // A blank sequence is not sent; trimming serves the test alone, and the bytes go out
    // untrimmed.
    if (const QByteArray codePage = Sequence(QStringLiteral("SetPreferredCodePage"));
        !codePage.trimmed().isEmpty())
        WriteToPort(codePage);
}

void TCustomerDisplay::GetWelcomeMsg(QString& s1, QString& s2) const
{
    s1 = welcome1_.isEmpty() ? QStringLiteral("Velkommen til") : welcome1_;
    s2 = welcome2_.isEmpty() ? shopName(owner_.Services().shopDatabase) : welcome2_;
}

#include "moc_CustomerDisplay.cpp"
