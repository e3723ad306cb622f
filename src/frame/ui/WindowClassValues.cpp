/*
 * Reads per-class layout values from a registry and falls back to the caller's default. The
 * registry is chosen when an object is constructed: the one given, else the one set as default,
 * else a shared one.
 */
#include "frame/ui/WindowClassValues.h"

#include "frame/config/Registry.h"
#include "frame/Exception.h"

namespace {
Registry* defaultRegistry = nullptr;

Registry& userRegistry()
{
    if (defaultRegistry)
        return *defaultRegistry;
    static Registry registry;
    return registry;
}
} // namespace

// Objects that already exist keep their registry. The pointer is not owned, and null brings back
// the shared registry.
void WindowClassValues::setDefaultRegistry(Registry* registry)
{
    defaultRegistry = registry;
}

WindowClassValues::WindowClassValues(const QString& className, Registry* registry)
    : key_(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\") + className)
    , registry_(registry ? registry : &userRegistry())
{}

// Runs before every read, because other objects may share the registry with another key open.
bool WindowClassValues::openKey() const
{
    return registry_->OpenKey(key_, false);
}

int WindowClassValues::readInteger(const QString& name, int defaultValue) const
{
    if (!openKey() || !registry_->ValueExists(name))
        return defaultValue;
    try {
        return registry_->ReadInteger(name);
    } catch (const Exception&) {
        return defaultValue;
    }
}

QString WindowClassValues::readString(const QString& name, const QString& defaultValue) const
{
    if (!openKey() || !registry_->ValueExists(name))
        return defaultValue;
    return registry_->ReadString(name);
}
