#pragma once

#include <mutex>
#include <QtGlobal>

// A context of the smart-card service. The service forgets its contexts when it stops, and one made before
// stays lost after the service is back, so the owner makes it again once a call tells it is lost.
class PcscContext final
{
public:
    // Raises ESmartCardEstablishContextException when the service cannot be reached.
    PcscContext();
    ~PcscContext();
    PcscContext(const PcscContext&) = delete;
    PcscContext& operator=(const PcscContext&) = delete;

    // 0 while the context is lost and not made again yet.
    qintptr Handle() const;
    // What a call answers when the service has gone away with the context.
    static bool LostWith(qint32 result);
    // False while the service is still away.
    bool Renew();
    // Ends a wait in the context; may be called from any thread.
    void Cancel();

private:
    mutable std::mutex lock_;
    qintptr handle_ = 0;
};
