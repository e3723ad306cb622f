/*
 * Asks a serial scale for a weight and waits for the answer. PerformWeight sends the request and
 * then pumps events, while received gathers the bytes and clears Waiting_ when the answer is
 * complete. The two share Buf_ and Waiting_, and Cancel ends the wait early through Cancelled_.
 */
#include "devices/Weight.h"

#include "devices/ByteTransport.h"
#include "devices/Hardware.h"
#include "devices/PortSettings.h"

TWeight::TWeight(THardware& owner, const QString& AConfigurationFileName, const QString& SectionKey)
    : QObject(&owner)
    , owner_(owner)
    , CommPortDriver_(new ByteTransport(this))
{
    THardware::LoadConfigurationFile(AConfigurationFileName, SectionKey, Configuration_);
    // Milliseconds, 3000 by default and at least 100: a configured 50 becomes 100.
    TimeOut_ = std::max(Configuration_.integer(QStringLiteral("Timeout"), 3000), 100);
    const PortSettings settings =
        PortSettings::Read(Configuration_, PortSettings::Device::Scale, owner.Services());
    settings.ApplyTo(*CommPortDriver_, owner.Ports());
    // Connected before the port opens, so that no early bytes are missed.
    connect(CommPortDriver_, &ByteTransport::DataReceived, this, &TWeight::received);
    Open();
}

TWeight::~TWeight() = default;

bool TWeight::Open()
{
    if (CommPortDriver_->StartComm())
        return true;
    owner_.Services().message(QStringLiteral("Klarte ikke å åpne vekten på serieport %1 (%2)")
                                  .arg(CommPortDriver_->PortName(), CommPortDriver_->ErrorString()));
    return false;
}

double TWeight::PerformWeight()
{
    const DeviceServices& services = owner_.Services();
    Waiting_ = true;
    Cancelled_ = false;
    Buf_.clear();
    const QDateTime start = services.clock->now();
    if (!CommPortDriver_->WriteCommData(QByteArray(1, char(5)))) {
        Waiting_ = false;
        return -1;
    }
    while (!Cancelled_ && Waiting_ && start.msecsTo(services.clock->now()) < TimeOut_)
        services.pumpEvents(10);
    // Read before Waiting_ is reset, since afterwards a timeout would look like an answer.
    const bool answered = !Waiting_;
    Waiting_ = false;
    if (Cancelled_ || !answered || Buf_.isEmpty())
        return -1;
    bool ok = false;
    const qlonglong grams = Buf_.trimmed().toLongLong(&ok);
    // An answer of 1250 grams gives 1.25; text that is not a whole number gives -1.
    return ok ? double(grams) / 1000.0 : -1;
}

void TWeight::received(const QByteArray& bytes)
{
    Buf_ += bytes;
    // An answer may arrive in pieces: 12, then 50 with the end byte, gives 1250. The end byte is
    // cut off before parsing.
    if (Buf_.endsWith(char(30))) {
        Buf_.chop(1);
        Waiting_ = false;
    }
}

#include "moc_Weight.cpp"
