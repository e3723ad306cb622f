/*
 * Drives receipt printer, cash drawer, line display and scanner behind OPOS-style calls by
 * exchanging plain bytes with a port. OposDirectory turns a logical name into an OposLine, which
 * devices on the same port share; it opens with the first device and closes with the last. A
 * device must pass Open, ClaimDevice and SetDeviceEnabled, in that order, before write accepts
 * bytes, and resultCode_ holds the outcome of the latest step. Incoming data reaches received,
 * where printer and drawer on one line each pick out their own bytes.
 */
#include "devices/Opos.h"

#include "devices/DeviceServices.h"
#include "devices/EscPosBytes.h"
#include "frame/config/IniAccess.h"
#include "frame/Functions.h"
#include "frame/Windows1252.h"

#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTimer>

namespace {

using escpos::bytes;
using escpos::drawerAnswerTimeoutMs;
using escpos::ESC;
using escpos::GS;

constexpr int receiptWidthDots = 512;

// GS v 0: the picture as black and white dots, at most the paper's width.
QByteArray rasterOf(const QString& fileName, int width)
{
    QImage image(fileName);
    // An unreadable picture gives no bytes; PrintBitmap turns that into OPOS_E_NOEXIST.
    if (image.isNull())
        return {};
    // Width 0 keeps the picture's own size up to the limit: 800 dots shrink to 512, while 300 stay
    // 300. A requested width scales up as well as down.
    const int dots =
        width > 0 ? std::min(width, receiptWidthDots) : std::min(image.width(), receiptWidthDots);
    if (dots != image.width())
        image = image.scaledToWidth(dots, Qt::SmoothTransformation);
    // One byte per dot, so that line[x] below can be compared directly.
    image = image.convertToFormat(QImage::Format_Grayscale8);
    // Rounded up to whole bytes: 300 dots need 38. Width and height go out low byte first, so a
    // height of 600 is sent as 88 and 2.
    const int rowBytes = (image.width() + 7) / 8;
    QByteArray raster =
        bytes({GS, 'v', '0', 0, rowBytes & 0xFF, rowBytes >> 8, image.height() & 0xFF, image.height() >> 8});
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int byte = 0; byte < rowBytes; ++byte) {
            int dotsOfByte = 0;
            // The leftmost dot is the highest bit, and a grey value below 128 prints black. Dots
            // past the right edge stay white: with 300 dots the last 4 bits of byte 38 are 0.
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < image.width() && line[x] < 128)
                    dotsOfByte |= 0x80 >> bit;
            }
            raster.append(char(dotsOfByte));
        }
    }
    return raster;
}

// Fixed bits 1 and 4 on, 0 and 7 off mark the printer's paper status; a drawer's answer has bit 4 off.
bool isPrinterStatus(char byte)
{
    // The mask 0x93 keeps just these four bits: 0x72, a status with paper out, still gives 0x12,
    // while a drawer's 0 or 1 does not.
    return (byte & 0x93) == 0x12;
}

QByteArray alignment(int position)
{
    return bytes({ESC, 'a', position == PTR_BC_CENTER ? 1 : 0});
}

} // namespace

OposDirectory::OposDirectory(const IniAccess& ini, const PortMapping& ports)
    : mapping_(ports)
{
    const QString section = QStringLiteral("OPOS");
    // Names are stored in capitals and looked up trimmed and in capitals, so the case in the ini
    // file does not matter.
    for (const QString& name : ini.ReadSection(section))
        ports_.insert(name.toUpper(), ini.ReadString(section, name, QString()));
}

PortTarget OposDirectory::resolve(const QString& logicalName) const
{
    const auto port = ports_.constFind(logicalName.trimmed().toUpper());
    if (port == ports_.constEnd())
        return {};
    return mapping_.resolve(*port);
}

std::shared_ptr<OposLine> OposDirectory::LineOf(const QString& logicalName)
{
    const PortTarget target = resolve(logicalName);
    QString key;
    // No port and an unknown port both end without a line, which Open reports as OPOS_E_NOEXIST.
    switch (target.kind) {
    case PortTarget::Kind::None:
    case PortTarget::Kind::Unknown:
        return {};
    case PortTarget::Kind::Serial:
        key = target.device;
        break;
    case PortTarget::Kind::Tcp:
        // Host and port together make the key, with the host in lower case, so two spellings of
        // one address still share a line.
        key = QStringLiteral("TCP:%1:%2").arg(target.host.toLower()).arg(target.port);
        break;
    }
    // The reference fills the new entry in place. The directory keeps its own share of the line,
    // so a later Open on the same port finds the same object.
    std::shared_ptr<OposLine>& line = lines_[key];
    if (!line)
        line = std::make_shared<OposLine>(ports_.value(logicalName.trimmed().toUpper()).trimmed(), target);
    return line;
}

OposLine::OposLine(const QString& portName, const PortTarget& target)
{
    transport_.SetPort(portName, target);
}

bool OposLine::Attach()
{
    // Only the first device opens the port. A failed start leaves the count at 0, so the next
    // Attach tries again.
    if (devices_ == 0 && !transport_.StartComm())
        return false;
    ++devices_;
    return true;
}

void OposLine::Detach()
{
    // The test for more than 0 keeps an extra Detach from driving the count negative, which would
    // stop a later Attach from opening the port.
    if (devices_ > 0 && --devices_ == 0)
        transport_.StopComm();
}

OposDevice::OposDevice(OposDirectory& directory, const DeviceServices& services, QObject* parent)
    : QObject(parent)
    , services_(services)
    , directory_(directory)
{}

OposDevice::~OposDevice()
{
    if (!open_)
        return;
    // The opening steps in reverse; it is Close that gives up the line.
    SetDeviceEnabled(false);
    ReleaseDevice();
    Close();
}

int OposDevice::Open(const QString& logicalName)
{
    // A second Open would attach twice, while Close detaches once, and the port would then stay
    // open.
    if (open_)
        return resultCode_ = OPOS_OR_ALREADYOPEN;
    std::shared_ptr<OposLine> line = directory_.LineOf(logicalName);
    if (!line)
        return resultCode_ = OPOS_E_NOEXIST;
    if (!line->Attach())
        return resultCode_ = OPOS_E_FAILURE;
    line_ = std::move(line);
    receiving_ = connect(&line_->Transport(), &ByteTransport::DataReceived, this,
                         [this](const QByteArray& data) { received(data); });
    open_ = true;
    return resultCode_ = OPOS_SUCCESS;
}

// The timeout is not used and a claim on an open device succeeds at once; it does not shut out
// others, so printer and drawer can both be claimed on one line.
int OposDevice::ClaimDevice(int)
{
    if (!open_)
        return resultCode_ = OPOS_E_CLOSED;
    claimed_ = true;
    return resultCode_ = OPOS_SUCCESS;
}

int OposDevice::ReleaseDevice()
{
    if (!claimed_)
        return resultCode_ = OPOS_E_NOTCLAIMED;
    enabled_ = false;
    claimed_ = false;
    return resultCode_ = OPOS_SUCCESS;
}

int OposDevice::Close()
{
    if (!open_)
        return resultCode_ = OPOS_E_CLOSED;
    enabled_ = false;
    claimed_ = false;
    open_ = false;
    // A shared line lives on after this device closes and would otherwise go on delivering data to
    // it.
    disconnect(receiving_);
    // line_ is emptied before the detach, so the device no longer refers to a line that may be
    // closing.
    std::exchange(line_, {})->Detach();
    return resultCode_ = OPOS_SUCCESS;
}

void OposDevice::SetDeviceEnabled(bool enabled)
{
    // Switching off needs the claim as well, not just switching on.
    if (!claimed_) {
        resultCode_ = OPOS_E_NOTCLAIMED;
        return;
    }
    enabled_ = enabled;
    resultCode_ = OPOS_SUCCESS;
}

int OposDevice::OpenClaimEnable(const QString& logicalName)
{
    if (const int opened = Open(logicalName); opened != OPOS_SUCCESS)
        return opened;
    if (const int claimed = ClaimDevice(1000); claimed != OPOS_SUCCESS) {
        Close();
        // Close has just set its own result, so the claim's error is put back.
        return resultCode_ = claimed;
    }
    SetDeviceEnabled(true);
    return resultCode_;
}

bool OposDevice::OpenClaimEnable(const QString& logicalName, const DeviceServices& services)
{
    const int result = OpenClaimEnable(logicalName);
    if (result != OPOS_SUCCESS)
        services.message(QStringLiteral("En feil oppstod ved åpning av OPOS driver (Navn:%1, feilkode:%2)")
                             .arg(logicalName)
                             .arg(result));
    return result == OPOS_SUCCESS;
}

bool OposDevice::write(const QByteArray& bytes)
{
    // Enabled implies claimed and open, because ReleaseDevice and Close both clear it; line_ is
    // therefore set below this check.
    if (!enabled_) {
        resultCode_ = open_ ? OPOS_E_DISABLED : OPOS_E_CLOSED;
        return false;
    }
    if (!line_->Transport().WriteCommData(bytes)) {
        resultCode_ = OPOS_E_FAILURE;
        return false;
    }
    resultCode_ = OPOS_SUCCESS;
    return true;
}

bool OposDevice::waitFor(const std::function<bool()>& answered, int timeoutMs)
{
    // Answers come in through the event loop, so the wait runs it in steps of about 10 ms. Other
    // handlers can run meanwhile and call back into the device.
    const QDateTime start = services_.clock->now();
    while (!answered()) {
        if (start.msecsTo(services_.clock->now()) > timeoutMs)
            return false;
        services_.pumpEvents(10);
    }
    return true;
}

void OposPOSPrinter::SetCharacterSet(int characterSet)
{
    // Character set on the left, the printer's table number on the right: 865 sends ESC t 5. An
    // unlisted set sends nothing and leaves the current one in force.
    static const QMap<int, int> codeTables{{437, 0}, {850, 2}, {865, 5}, {1252, 16}};
    const auto table = codeTables.constFind(characterSet);
    if (table == codeTables.constEnd()) {
        resultCode_ = OPOS_E_FAILURE;
        return;
    }
    characterSet_ = characterSet;
    send(bytes({ESC, 't', *table}));
}

QByteArray OposPOSPrinter::Translate(const QString& data) const
{
    QByteArray out;
    qsizetype i = 0;
    while (i < data.size()) {
        // A code is ESC, a bar and everything up to the first capital letter: in ESC|cA the scan
        // stops at A and code becomes "cA". Without a capital the rest of the data is taken as the
        // code.
        if (data[i] == QChar(ESC) && i + 1 < data.size() && data[i + 1] == QLatin1Char('|')) {
            qsizetype end = i + 2;
            while (end < data.size() && !data[end].isUpper())
                ++end;
            const QString code = data.mid(i + 2, end - i - 1);
            i = end + 1;
            // N resets size, bold and alignment together. Alignment outlasts a line end, unlike
            // size and bold, until N or another alignment code. 1B prints the picture that
            // SetBitmap stored as number 1, and an unlisted code prints nothing.
            if (code == QStringLiteral("N"))
                out += bytes({ESC, '!', 0, ESC, 'E', 0, ESC, 'a', 0});
            else if (code == QStringLiteral("rA"))
                out += bytes({ESC, 'a', 2});
            else if (code == QStringLiteral("cA"))
                out += bytes({ESC, 'a', 1});
            else if (code == QStringLiteral("4C"))
                out += bytes({ESC, '!', 0x30});
            else if (code == QStringLiteral("3C"))
                out += bytes({ESC, '!', 0x10});
            else if (code == QStringLiteral("2C"))
                out += bytes({ESC, '!', 0x20});
            else if (code == QStringLiteral("fP"))
                out += bytes({GS, 'V', 0});
            else if (code == QStringLiteral("bC"))
                out += bytes({ESC, 'E', 1});
            else if (code == QStringLiteral("1B"))
                out += rasterOf(bitmaps_.value(1), 0);
            continue;
        }
        qsizetype plain = i;
        while (plain < data.size() && data[plain] != QChar(ESC))
            ++plain;
        // Only an ESC without a bar behind it gets here. It passes as an ordinary character, and
        // the step forward keeps the loop from standing still.
        if (plain == i)
            ++plain;
        QByteArray text =
            Functions::ToPrinterCharset(Windows1252::encode(QStringView(data).mid(i, plain - i)));
        // Attributes hold to the end of the line.
        text.replace("\n", bytes({'\n', ESC, '!', 0, ESC, 'E', 0}));
        out += text;
        i = plain;
    }
    return out;
}

int OposPOSPrinter::send(const QByteArray& data)
{
    // Within a transaction success means only that the bytes were collected; a line failure shows
    // when TransactionPrint sends them.
    if (inTransaction_) {
        transaction_ += data;
        return resultCode_ = OPOS_SUCCESS;
    }
    if (!write(data))
        Q_EMIT ErrorEvent(resultCode_, 0, 1);
    return resultCode_;
}

int OposPOSPrinter::PrintNormal(int, const QString& data)
{
    return send(Translate(data));
}

int OposPOSPrinter::CutPaper(int percentage)
{
    // 100 or more is a full cut, 95 a partial one. The result is kept aside because the status
    // question that follows sets resultCode_ itself.
    const int result = send(bytes({GS, 'V', percentage >= 100 ? 0 : 1}));
    askPaperStatus();
    return result;
}

int OposPOSPrinter::SetBitmap(int bitmapNumber, int, const QString& fileName, int, int)
{
    // An empty name is accepted and clears the picture of that number. Only the file's existence
    // is checked; whether it is a readable picture shows at printing.
    if (!fileName.isEmpty() && !QFileInfo::exists(fileName))
        return resultCode_ = OPOS_E_NOEXIST;
    bitmaps_.insert(bitmapNumber, fileName);
    return resultCode_ = OPOS_SUCCESS;
}

int OposPOSPrinter::PrintBitmap(int, const QString& fileName, int width, int align)
{
    const QByteArray raster = rasterOf(fileName, width == PTR_BM_ASIS ? 0 : width);
    if (raster.isEmpty())
        return resultCode_ = OPOS_E_NOEXIST;
    return send(alignment(align) + raster + '\n');
}

int OposPOSPrinter::PrintBarCode(int, const QString& data, int symbology, int height, int, int align,
                                 int textPosition)
{
    // GS k 2 is EAN-13 and 4 is CODE39, which stands in for any other symbology. Both forms end at
    // a zero byte, hence the last one sent.
    const int type = symbology == PTR_BCS_EAN13 ? 2 : 4;
    // The height must fit one byte, so 300 becomes 255 and 0 becomes 1.
    return send(alignment(align) + bytes({GS, 'H', textPosition == PTR_BC_TEXT_BELOW ? 2 : 0}) +
                bytes({GS, 'h', std::clamp(height, 1, 255)}) + bytes({GS, 'k', type}) + data.toLatin1() +
                bytes({0}));
}

int OposPOSPrinter::TransactionPrint(int, int control)
{
    if (control == PTR_TP_TRANSACTION) {
        inTransaction_ = true;
        transaction_.clear();
        return resultCode_ = OPOS_SUCCESS;
    }
    // Switched off before the send, which would otherwise collect the same bytes again and not
    // write them. An empty transaction writes nothing and succeeds.
    inTransaction_ = false;
    const QByteArray collected = std::exchange(transaction_, {});
    return collected.isEmpty() ? resultCode_ = OPOS_SUCCESS : send(collected);
}

int OposPOSPrinter::MarkFeed(int)
{
    // GS FF: marked paper to the print start.
    return send(bytes({GS, 12}));
}

// Goes to write directly, so the question is not held back by a transaction and its failure raises
// no ErrorEvent.
void OposPOSPrinter::askPaperStatus()
{
    // DLE EOT 4: the paper sensors; the answer arrives as a status update.
    if (DeviceEnabled())
        write(bytes({16, 4, 4}));
}

void OposPOSPrinter::received(const QByteArray& answer)
{
    for (const char byte : answer) {
        if (!isPrinterStatus(byte))
            continue;
        // Paper out is tested before nearly out, since both can be on: 0x7E reports empty, 0x1E
        // nearly empty and 0x12 paper in order.
        if (byte & 0x60)
            Q_EMIT StatusUpdateEvent(PTR_SUE_REC_EMPTY);
        else if (byte & 0x0C)
            Q_EMIT StatusUpdateEvent(PTR_SUE_REC_NEAREMPTY);
        else
            Q_EMIT StatusUpdateEvent(PTR_SUE_REC_PAPEROK);
    }
}

int OposCashDrawer::OpenDrawer()
{
    // The result says only that the command was written; whether the drawer really opened is for
    // DrawerOpened to ask.
    write(bytes({ESC, 'p', 0, 25, 250}));
    return resultCode_;
}

bool OposCashDrawer::DrawerOpened()
{
    // waitFor runs the event loop, so a handler can call this again during the wait. The inner
    // call fails and leaves the outer one's answer alone.
    if (waiting_) {
        resultCode_ = OPOS_E_FAILURE;
        return false;
    }
    answer_.clear();
    // Listening before the question goes out: the answer may come while the write is still waited for.
    waiting_ = true;
    const auto listened = qScopeGuard([this] { waiting_ = false; });
    if (!write(bytes({GS, 'r', '2'})))
        return false;
    if (!waitFor([this] { return !answer_.isEmpty(); }, drawerAnswerTimeoutMs)) {
        resultCode_ = OPOS_E_TIMEOUT;
        return false;
    }
    // Just one byte, 0 for open or 1 for closed, is a valid answer. Since false also covers a
    // failure, a caller must read the result code to know that the drawer is closed.
    if (answer_.size() != 1 || (answer_[0] != 0 && answer_[0] != 1)) {
        resultCode_ = OPOS_E_FAILURE;
        return false;
    }
    resultCode_ = OPOS_SUCCESS;
    return answer_[0] == 0;
}

void OposCashDrawer::received(const QByteArray& bytes)
{
    if (!waiting_)
        return;
    // On its printer's line the printer's status bytes pass by too: they are the printer's.
    for (const char byte : bytes) {
        if (!isPrinterStatus(byte))
            answer_ += byte;
    }
}

int OposLineDisplay::ClearText()
{
    write(bytes({12}));
    return resultCode_;
}

// Row and column count from 0 here: row 1, column 0 goes out as x 1, y 2.
int OposLineDisplay::DisplayTextAt(int row, int column, const QString& data, int)
{
    // US $ x y: the cursor to column x, row y, both counted from 1.
    write(bytes({31, '$', column + 1, row + 1}) + Windows1252::encode(data));
    return resultCode_;
}

void OposScanner::SetDataEventEnabled(bool enabled)
{
    dataEventEnabled_ = enabled;
    // Delivered from the event loop and not from here, so a handler that enables events again
    // inside DataEvent has returned before the next label comes.
    if (enabled && !labels_.isEmpty())
        QTimer::singleShot(0, this, &OposScanner::deliver);
}

void OposScanner::SetFreezeEvents(bool freeze)
{
    freezeEvents_ = freeze;
    if (!freeze && !labels_.isEmpty())
        QTimer::singleShot(0, this, &OposScanner::deliver);
}

void OposScanner::received(const QByteArray& bytes)
{
    // Scans that arrive while the device is disabled are dropped, not kept for later.
    if (!DeviceEnabled())
        return;
    buffer_ += bytes;
    qsizetype end;
    // A label ends at a carriage return and may come in pieces: "12" and then "34\r56" give the
    // label 1234, while 56 stays in the buffer.
    while ((end = buffer_.indexOf('\r')) >= 0) {
        labels_.append(Windows1252::decode(buffer_.left(end)));
        buffer_.remove(0, end + 1);
    }
    deliver();
}

void OposScanner::deliver()
{
    // Checked again at delivery, because events may have been frozen or switched off since the
    // timer was set.
    if (labels_.isEmpty() || !dataEventEnabled_ || freezeEvents_)
        return;
    // Stored before the signal, so that the handler finds this label's data.
    scanData_ = labels_.takeFirst();
    // The next label waits until the handler enables data events again.
    dataEventEnabled_ = false;
    Q_EMIT DataEvent(0);
}

#include "moc_Opos.cpp"
