#pragma once

#include "devices/ModemLines.h"

#include <QStringList>

// A serial port's control lines as a test sees them set: every setting in order ("RTS on", "DTR off"),
// each marked "refused" when the port would not take it.
class RecordingModemLines
{
public:
    enum class Answer
    {
        Takes,
        Refuses,
        // The port's own lines are set, and answer as they do.
        AsThePortDoes
    };

    explicit RecordingModemLines(Answer answer);

    // The lines of each port opened, recorded here.
    ModemLinesOf linesOf();
    const QStringList& settings() const { return settings_; }

private:
    Answer answer_;
    QStringList settings_;
};
