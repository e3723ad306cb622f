#pragma once

#include <QString>

// Blanks and control characters at either end go, as a Windows till trims its texts.
QString ApiTrimmed(const QString& text);
