/*
 * Runs the keyboard's card dialogue on this thread until runTransaction() returns.
 */
#include "devices/readers/PrehTransaction.h"

#include "devices/readers/Preh.h"

void TPrehTransaction::run()
{
    preh_.runTransaction();
}

#include "moc_PrehTransaction.cpp"
