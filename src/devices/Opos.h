#pragma once

#include "devices/ByteTransport.h"
#include "devices/PortMapping.h"

#include <memory>
#include <QList>
#include <QMap>
#include <QObject>

class IniAccess;
struct DeviceServices;

// UnifiedPOS result codes the till looks at.
constexpr int OPOS_SUCCESS = 0;
constexpr int OPOS_E_CLOSED = 101;
constexpr int OPOS_E_NOTCLAIMED = 103;
constexpr int OPOS_E_DISABLED = 105;
constexpr int OPOS_E_NOEXIST = 109;
constexpr int OPOS_E_FAILURE = 111;
constexpr int OPOS_E_TIMEOUT = 112;
constexpr int OPOS_OR_ALREADYOPEN = 301;

// Printer stations, symbologies and positions of the calls the till makes.
constexpr int PTR_S_RECEIPT = 2;
constexpr int PTR_BCS_EAN13 = 104;
constexpr int PTR_BCS_Code39 = 108;
constexpr int PTR_BC_CENTER = -2;
constexpr int PTR_BM_ASIS = -11;
constexpr int PTR_BC_TEXT_NONE = -11;
constexpr int PTR_BC_TEXT_BELOW = -13;
constexpr int PTR_MF_TO_NEXT_TOF = 8;
constexpr int PTR_TP_TRANSACTION = 11;
constexpr int PTR_TP_NORMAL = 12;
constexpr int PTR_SUE_REC_EMPTY = 24;
constexpr int PTR_SUE_REC_NEAREMPTY = 25;
constexpr int PTR_SUE_REC_PAPEROK = 26;

// One port's line, shared by the OPOS devices whose names lead to that port (a drawer on its printer's
// port): the first of them to open starts it, the last to close stops it.
class OposLine
{
public:
    OposLine(const QString& portName, const PortTarget& target);

    ByteTransport& Transport() { return transport_; }
    // False when the line was not open and could not be started.
    bool Attach();
    void Detach();

private:
    ByteTransport transport_;
    int devices_ = 0;
};

// Where the OPOS logical names lead: section "OPOS" of the ini file names each one's port
// ("ReceiptPrinter1=COM3", "Drawer=TCP:10.0.0.5:9100").
class OposDirectory
{
public:
    OposDirectory(const IniAccess& ini, const PortMapping& ports);
    // Kind None when the name is not installed.
    PortTarget resolve(const QString& logicalName) const;
    // The line of the port the name leads to, one for every name on that port; null when the name is
    // not installed or leads nowhere this till can reach.
    std::shared_ptr<OposLine> LineOf(const QString& logicalName);

private:
    QMap<QString, QString> ports_;
    PortMapping mapping_;
    QMap<QString, std::shared_ptr<OposLine>> lines_;
};

// The life every OPOS control shares: open by logical name, claim, enable; result codes, never raises.
class OposDevice : public QObject
{
    Q_OBJECT
public:
    OposDevice(OposDirectory& directory, const DeviceServices& services, QObject* parent);
    // Disabled, released and closed in that order.
    ~OposDevice() override;

    int Open(const QString& logicalName);
    int ClaimDevice(int timeoutMs);
    int ReleaseDevice();
    int Close();
    bool Claimed() const { return claimed_; }
    bool DeviceEnabled() const { return enabled_; }
    void SetDeviceEnabled(bool enabled);
    int ResultCode() const { return resultCode_; }

    // Open, claim and enable in one; the result code of the step that failed, the device closed again.
    int OpenClaimEnable(const QString& logicalName);
    // The same as the device manager opens a device: a failure shows
    // "En feil oppstod ved åpning av OPOS driver (Navn:%s, feilkode:%d)".
    bool OpenClaimEnable(const QString& logicalName, const DeviceServices& services);

protected:
    // The device's line, only while enabled; false (and ResultCode set) when the bytes did not go out.
    bool write(const QByteArray& bytes);
    virtual void received(const QByteArray&) {}
    // Waits for an answer of the device; true when it came.
    bool waitFor(const std::function<bool()>& answered, int timeoutMs);

    const DeviceServices& services_;
    int resultCode_ = OPOS_SUCCESS;

private:
    OposDirectory& directory_;
    std::shared_ptr<OposLine> line_;
    QMetaObject::Connection receiving_;
    bool open_ = false;
    bool claimed_ = false;
    bool enabled_ = false;
};

// TOPOSPOSPrinter: an ESC/POS receipt printer behind the UnifiedPOS calls and escape sequences.
class OposPOSPrinter final : public OposDevice
{
    Q_OBJECT
public:
    using OposDevice::OposDevice;

    bool AsyncMode() const { return asyncMode_; }
    void SetAsyncMode(bool asyncMode) { asyncMode_ = asyncMode; }
    bool CapRecPresent() const { return true; }
    int CharacterSet() const { return characterSet_; }
    void SetCharacterSet(int characterSet);
    QString CharacterSetList() const { return QStringLiteral("437,850,865,1252"); }

    int PrintNormal(int station, const QString& data);
    int CutPaper(int percentage);
    int SetBitmap(int bitmapNumber, int station, const QString& fileName, int width, int alignment);
    int PrintBitmap(int station, const QString& fileName, int width, int alignment);
    int PrintBarCode(int station, const QString& data, int symbology, int height, int width, int alignment,
                     int textPosition);
    int TransactionPrint(int station, int control);
    // Feeds marked label paper to the next top of form.
    int MarkFeed(int type);

    // The bytes a text with UnifiedPOS escape sequences stands for.
    QByteArray Translate(const QString& data) const;

Q_SIGNALS:
    void ErrorEvent(int ResultCode, int ResultCodeExtended, int ErrorLocus);
    void StatusUpdateEvent(int Data);
    void DirectIOEvent(int EventNumber, int Data, const QString& Text);

protected:
    void received(const QByteArray& bytes) override;

private:
    int send(const QByteArray& bytes);
    void askPaperStatus();

    bool asyncMode_ = false;
    int characterSet_ = 865;
    bool inTransaction_ = false;
    QByteArray transaction_;
    QMap<int, QString> bitmaps_;
};

// TOPOSCashDrawer: the drawer kick and the drawer-status question of the printer it hangs on.
class OposCashDrawer final : public OposDevice
{
    Q_OBJECT
public:
    using OposDevice::OposDevice;

    int OpenDrawer();
    // Asks the drawer; ResultCode() tells whether the answer can be trusted (OPOS_E_TIMEOUT: no answer,
    // OPOS_E_FAILURE: an answer that is no drawer state).
    bool DrawerOpened();

protected:
    void received(const QByteArray& bytes) override;

private:
    QByteArray answer_;
    bool waiting_ = false;
};

// TOPOSLineDisplay: a two-line display taking the ESC/POS display commands.
class OposLineDisplay final : public OposDevice
{
    Q_OBJECT
public:
    using OposDevice::OposDevice;

    int ClearText();
    int DisplayTextAt(int row, int column, const QString& data, int attribute);
};

// TOPOSScanner: labels ending in a carriage return, announced one by one while DataEventEnabled.
class OposScanner final : public OposDevice
{
    Q_OBJECT
public:
    using OposDevice::OposDevice;

    bool DataEventEnabled() const { return dataEventEnabled_; }
    void SetDataEventEnabled(bool enabled);
    bool FreezeEvents() const { return freezeEvents_; }
    void SetFreezeEvents(bool freeze);
    const QString& ScanData() const { return scanData_; }

Q_SIGNALS:
    void DataEvent(int Status);

protected:
    void received(const QByteArray& bytes) override;

private:
    void deliver();

    bool dataEventEnabled_ = false;
    bool freezeEvents_ = false;
    QByteArray buffer_;
    QList<QString> labels_;
    QString scanData_;
};
