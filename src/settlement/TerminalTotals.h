#pragma once

#include "frame/Money.h"

#include <optional>
#include <QLocale>
#include <QString>

// Readers of the amount a card terminal says it collected, from the text it printed through the till.
// No value means the text does not say.

// The 14 characters after "INNSAMLET\nTOTAL :", read with the regional decimal comma.
std::optional<Money> ReadCollectedTotal(const QString& Text, const QLocale& locale = QLocale());
// The sum of the TOTAL lines of a Point terminal's total report; 0 when none matched. Raises EConvertError
// for an amount that is not a number.
Money ReadPointTotalReport(const QString& Text, const QLocale& locale = QLocale());
// "Totalbeløp for NOK 2500.00" of a Verifone Z report; 0 without such a line.
std::optional<Money> ReadVerifoneTotal(const QString& Text, const QLocale& locale = QLocale());
// An amount of a terminal text with either separator and blanks; raises EConvertError when not a number.
Money ParseTerminalAmount(const QString& Text, const QLocale& locale = QLocale());
