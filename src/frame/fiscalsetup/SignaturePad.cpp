/*
 * Creates the pad on the first request and keeps it for later ones, falling back to a pad on which
 * nobody can sign when no factory was given.
 */
#include "frame/fiscalsetup/SignaturePad.h"

#include "frame/config/IniAccess.h"

SignaturePadProperty::SignaturePadProperty(const IniAccess& configuration, Factory factory)
    : configuration_(configuration)
    , factory_(std::move(factory))
{}

SignaturePadProperty::~SignaturePadProperty() = default;

ISignaturePad& SignaturePadProperty::SignaturePad()
{
    if (!pad_)
        pad_ = factory_ ? factory_() : std::make_unique<NoSignaturePad>();
    pad_->SetEnableLog(
        configuration_.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("EnableLog"), false));
    return *pad_;
}
