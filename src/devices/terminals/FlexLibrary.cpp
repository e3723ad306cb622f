/*
 * Loads the terminal driver library and resolves its functions into typed pointers, all in the
 * constructor, so an object that exists has every pointer set. The callbacks must be registered
 * through registerCallbacks before the library can reach the program.
 */
#include "devices/terminals/FlexLibrary.h"

#include "frame/Exception.h"

#include <dlfcn.h>
#include <QFile>

FlexLibrary::FlexLibrary(const QString& path)
{
    // RTLD_NOW resolves the library's own undefined functions here, so an incomplete installation
    // fails at load and not in the middle of a payment.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw Exception(QString::fromLocal8Bit(dlerror()));
    try {
        bind(open_, "flxOpenRS232");
        bind(close_, "flxCloseRS232");
        bind(initCallback_, "flxInitCallback");
        bind(cardTransaction_, "flxNorCardTransaction");
        bind(lastReceipt_, "flxLastReceipt");
        bind(admin_, "flxNorAdmin");
        bind(endOfDay_, "flxEndOfDay");
        bind(totalReport_, "flxTotalReport");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here.
        dlclose(handle_);
        throw;
    }
}

FlexLibrary::~FlexLibrary()
{
    dlclose(handle_);
}

template <typename Function> void FlexLibrary::bind(Function& function, const char* name)
{
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address)
        throw Exception(
            QStringLiteral("Funksjonen %1 mangler i bankterminalens bibliotek").arg(QLatin1String(name)));
    function = reinterpret_cast<Function>(address);
}

void FlexLibrary::registerCallbacks(AccountNumberCallback account, PrintCallback print,
                                    DisplayCallback display, CancelCallback cancel) const
{
    // The cast drops the signatures, so the slot number alone tells the library how to call each
    // function. Number and callback type must stay paired.
    initCallback_(0, reinterpret_cast<void*>(account));
    initCallback_(1, reinterpret_cast<void*>(print));
    initCallback_(2, reinterpret_cast<void*>(display));
    initCallback_(3, reinterpret_cast<void*>(cancel));
}

int FlexLibrary::flxNorCardTransaction(int type, int amount, int currency, int purchaseAmount) const
{
    return cardTransaction_(type, amount, currency, 0, 0, purchaseAmount, "", "", 0, 0);
}
