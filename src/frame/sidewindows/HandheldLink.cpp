/*
 * Supplies a link that is never connected and drops the handler it is given, so no event is told.
 */
#include "frame/sidewindows/HandheldLink.h"

namespace {

class NoHandheldLink final : public IHandheldLink
{
public:
    bool Connected() const override { return false; }
    void SetOnActiveSyncEvent(ActiveSyncEvent) override {}
    void Advice() override {}
};

} // namespace

std::unique_ptr<IHandheldLink> NoHandheldLinks::Create(QWidget*)
{
    return std::make_unique<NoHandheldLink>();
}
