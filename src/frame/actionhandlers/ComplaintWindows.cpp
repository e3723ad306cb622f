/*
 * Finds or creates the complaint window of a sales screen, matching open windows by the screen
 * they are connected to.
 */
#include "frame/actionhandlers/ComplaintWindows.h"

#include "frame/actionhandlers/ReturnsWindows.h"

namespace {
const QString kind = QStringLiteral("TfrmReklamasjon");
}

IComplaintWindow* ComplaintWindows::GetReklamasjon(ISalesScreen* AfrmOrdre, bool AllowCreateNew)
{
    for (IModelessWindow* open : windows_.Open(kind)) {
        auto* complaint = dynamic_cast<IComplaintWindow*>(open);
        if (complaint && complaint->frmOrdreConnected() == AfrmOrdre)
            return complaint;
    }
    if (!AllowCreateNew)
        return nullptr;
    IComplaintWindow* created = returns_.CreateReklamasjon(AfrmOrdre);
    // Registered under the same kind, so that the next call can find it among the open ones.
    if (created)
        windows_.Add(kind, *created);
    return created;
}
