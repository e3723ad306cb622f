/*
 * Hands out control lines that log each setting into one list shared by every port opened. The
 * function from linesOf builds a RecordedLines per port, and both setters pass through record,
 * which decides the result and appends the text.
 */
#include "RecordingModemLines.h"

#include "devices/SerialModemLines.h"

namespace {

class RecordedLines final : public ModemLines
{
public:
    RecordedLines(QSerialPort& port, RecordingModemLines::Answer answer, QStringList& settings)
        : port_(port)
        , answer_(answer)
        , settings_(settings)
    {}

    bool SetRequestToSend(bool on) override
    {
        return record(QStringLiteral("RTS"), on, [this, on] { return port_.SetRequestToSend(on); });
    }
    bool SetDataTerminalReady(bool on) override
    {
        return record(QStringLiteral("DTR"), on, [this, on] { return port_.SetDataTerminalReady(on); });
    }

private:
    // Port access comes in as a callable so that it runs only for AsThePortDoes; with the other
    // answers the port's line is not set. Refuses with RTS off logs "RTS off refused" and returns
    // false.
    template <typename Set> bool record(const QString& line, bool on, Set setOnPort)
    {
        const bool taken = answer_ == RecordingModemLines::Answer::AsThePortDoes
                               ? setOnPort()
                               : answer_ == RecordingModemLines::Answer::Takes;
        settings_ << QStringLiteral("%1 %2%3").arg(line, on ? QStringLiteral("on") : QStringLiteral("off"),
                                                   taken ? QString() : QStringLiteral(" refused"));
        return taken;
    }

    SerialModemLines port_;
    RecordingModemLines::Answer answer_;
    // Refers to the list inside the RecordingModemLines, which must therefore outlive these lines.
    QStringList& settings_;
};

} // namespace

RecordingModemLines::RecordingModemLines(Answer answer)
    : answer_(answer)
{}

ModemLinesOf RecordingModemLines::linesOf()
{
    // Captures this, so the returned function must not be called after the object is gone.
    return [this](QSerialPort& port) { return std::make_unique<RecordedLines>(port, answer_, settings_); };
}
