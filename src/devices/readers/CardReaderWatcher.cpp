#include "devices/readers/CardReaderWatcher.h"

#include "moc_CardReaderWatcher.cpp"
