#pragma once

#include "frame/ui/ReasonSource.h"

class TapiWrapper;

// The back office's active till reasons of the given types ("PosReason/Query").
class ApiPosReasons final : public PosReasonService
{
public:
    explicit ApiPosReasons(const TapiWrapper& api)
        : api_(api)
    {}

    QVector<Reason> activeReasons(const QList<int>& posReasonTypeIds, int timeoutMs) override;

private:
    const TapiWrapper& api_;
};
