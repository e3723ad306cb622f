#pragma once

#include "frame/Money.h"

// A card terminal's amount: whole øre, halves to the even øre; a refund goes as its absolute value.
int cardTerminalOre(Money amount);

// The Verifone terminal's amount: ten-thousandths of the amount rounded to whole øre, sign kept.
qint64 verifoneAmount(Money amount);
