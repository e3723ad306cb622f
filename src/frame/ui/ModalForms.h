#pragma once

#include "frame/ui/Generic.h"

// The base of the modal dialogs.
class TModalForm : public TfrmGeneric
{
    Q_OBJECT

public:
    using TfrmGeneric::TfrmGeneric;
};
