/*
 * Collects barcodes from an OPOS scanner or a serial line into one queue, from which
 * GetNextBarcode takes them. A logical name in the configuration selects OPOS; without one the
 * serial port is opened. Serial bytes gather in a buffer until a carriage return completes a code,
 * whereas an OPOS event delivers a whole one. Both paths strip a leading letter before queueing
 * and then call the handler if scanning is enabled.
 */
#include "devices/SerialScanner.h"

#include "devices/ByteTransport.h"
#include "devices/Hardware.h"
#include "devices/Opos.h"
#include "devices/PortSettings.h"
#include "frame/Windows1252.h"

TSerialScanner::TSerialScanner(THardware& owner, const QString& AConfigurationFileName,
                               const QString& SectionKey)
    : QObject(&owner)
    , owner_(owner)
    , CommPortDriver_(new ByteTransport(this))
{
    THardware::LoadConfigurationFile(AConfigurationFileName, SectionKey, Configuration_);
    OPosLogicalName_ = Configuration_.value(QStringLiteral("OPosLogicalName"));
    if (!OPosLogicalName_.isEmpty()) {
        opos_ = new OposScanner(owner.Opos(), owner.Services(), this);
        opos_->SetFreezeEvents(false);
        connect(opos_, &OposScanner::DataEvent, this, &TSerialScanner::oposData);
        opos_->SetDataEventEnabled(true);
    }
    const PortSettings settings =
        PortSettings::Read(Configuration_, PortSettings::Device::Scanner, owner.Services());
    settings.ApplyTo(*CommPortDriver_, owner.Ports());
    OpenSerialScanner();
}

TSerialScanner::~TSerialScanner()
{
    if (opos_) {
        opos_->SetDeviceEnabled(false);
        opos_->SetDataEventEnabled(false);
        opos_->ReleaseDevice();
        opos_->Close();
    }
}

void TSerialScanner::SetEnabled(bool enabled)
{
    Enabled_ = enabled;
    if (opos_)
        opos_->SetDataEventEnabled(enabled);
}

void TSerialScanner::OpenSerialScanner()
{
    const DeviceServices& services = owner_.Services();
    if (opos_) {
        const int opened = opos_->Open(OPosLogicalName_);
        // An already open device counts as success, so a repeated call goes on to claim it.
        if (opened != OPOS_SUCCESS && opened != OPOS_OR_ALREADYOPEN) {
            services.message(
                QStringLiteral("En feil oppstod ved åpning av OPOS driver (Navn:%1, feilkode:%2)")
                    .arg(OPosLogicalName_)
                    .arg(opened));
            return;
        }
        if (const int claimed = opos_->ClaimDevice(1000); claimed != OPOS_SUCCESS) {
            services.message(
                QStringLiteral("En feil oppstod ved reservering av OPOS enhet (Navn:%1, feilkode:%2)")
                    .arg(OPosLogicalName_)
                    .arg(claimed));
            opos_->Close();
            return;
        }
        opos_->SetDeviceEnabled(true);
        opos_->SetDataEventEnabled(true);
        return;
    }
    if (!CommPortDriver_->StartComm()) {
        services.message(QStringLiteral("Klarte ikke å åpne skanner på serieport %1 (%2)")
                             .arg(CommPortDriver_->PortName(), CommPortDriver_->ErrorString()));
        return;
    }
    // The unique connection keeps a second call from attaching the slot twice, which would append
    // each reception to the buffer two times.
    connect(CommPortDriver_, &ByteTransport::DataReceived, this, &TSerialScanner::received,
            Qt::UniqueConnection);
}

void TSerialScanner::received(const QByteArray& bytes)
{
    Buf_ += bytes;
    if (Enabled_) {
        // Several codes may come in one reception: each one that is complete is kept.
        qsizetype end;
        // An unfinished tail stays for the next reception: "A123\rM45" queues "123\r" and leaves
        // "M45". One prefix letter goes before the asterisks do, so "*A12*\r" keeps its A and
        // becomes "A12\r".
        while ((end = Buf_.indexOf('\r')) >= 0) {
            QString code = Windows1252::decode(Buf_.left(end + 1));
            Buf_.remove(0, end + 1);
            if (code.startsWith(QLatin1Char('A')) || code.startsWith(QLatin1Char('M')) ||
                code.startsWith(QLatin1Char('F')))
                code.remove(0, 1);
            code.remove(QLatin1Char('*'));
            ScannedCodeList_.append(code);
        }
    }
    // Runs once per reception, whether that completed no code or several, so the handler must cope
    // with an empty queue and fetch until it is empty.
    if (Enabled_ && BarcodeScanned_)
        BarcodeScanned_();
}

void TSerialScanner::oposData()
{
    QString code = opos_->ScanData();
    if (code.startsWith(QLatin1Char('A')))
        code.remove(0, 1);
    ScannedCodeList_.append(code);
    if (BarcodeScanned_ && Enabled_)
        BarcodeScanned_();
    // OPOS turns data events off when it delivers one, so without this no further scan would
    // arrive.
    opos_->SetDataEventEnabled(true);
}

QString TSerialScanner::GetNextBarcode()
{
    if (ScannedCodeList_.isEmpty())
        return {};
    QString code = ScannedCodeList_.takeFirst();
    code.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The carriage return kept by the serial path disappears here. A code of nothing else also
    // comes back empty, so HasBarcodes is what tells an empty queue.
    return code.trimmed();
}

#include "moc_SerialScanner.cpp"
