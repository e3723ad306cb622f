/*
 * Owns one smart-card service handle, where 0 stands for no context. The constructor throws
 * without one, while a failed Renew() leaves 0 until a later call succeeds. The lock guards
 * handle_, so Cancel() cannot use a handle that Renew() is releasing.
 */
#include "devices/readers/PcscContext.h"

#include "devices/readers/SmartCardException.h"

#include <winscard.h>

namespace {

qintptr establishedContext()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return 0;
    return qintptr(context);
}

} // namespace

PcscContext::PcscContext()
    : handle_(establishedContext())
{
    if (handle_ == 0)
        throw ESmartCardEstablishContextException();
}

PcscContext::~PcscContext()
{
    if (handle_ != 0)
        SCardReleaseContext(SCARDCONTEXT(handle_));
}

qintptr PcscContext::Handle() const
{
    // The lock covers just the copy, not the caller's wait; otherwise Cancel() could not get in to
    // end that wait.
    const std::lock_guard lock(lock_);
    return handle_;
}

bool PcscContext::LostWith(qint32 result)
{
    // A context of a service that has stopped is no longer known to the service that started since.
    return result == qint32(SCARD_E_NO_SERVICE) || result == qint32(SCARD_E_SERVICE_STOPPED) ||
           result == qint32(SCARD_E_INVALID_HANDLE);
}

bool PcscContext::Renew()
{
    const std::lock_guard lock(lock_);
    if (handle_ != 0)
        SCardReleaseContext(SCARDCONTEXT(handle_));
    handle_ = establishedContext();
    return handle_ != 0;
}

void PcscContext::Cancel()
{
    const std::lock_guard lock(lock_);
    if (handle_ != 0)
        SCardCancel(SCARDCONTEXT(handle_));
}
