#pragma once

#include "sales/BackOfficeBookings.h"

// The back-office database of Lumora.UDL in the program folder, given up on when connecting or a statement
// takes longer than the seconds given; no connection without the file.
BackOfficeBookings::ConnectionFactory BackOfficeDatabaseWithin(int seconds);
