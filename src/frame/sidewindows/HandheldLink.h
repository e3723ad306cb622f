#pragma once

#include <functional>
#include <memory>

class QWidget;

// The handheld link window: it hears the connection manager's events about the terminal in the cradle.
class IHandheldLink
{
public:
    using ActiveSyncEvent = std::function<void(int eventType, int parameter)>;

    virtual ~IHandheldLink() = default;
    // A terminal is connected now.
    virtual bool Connected() const = 0;
    virtual void SetOnActiveSyncEvent(ActiveSyncEvent onEvent) = 0;
    // Registers with the connection manager.
    virtual void Advice() = 0;
};

class IHandheldLinkFactory
{
public:
    virtual ~IHandheldLinkFactory() = default;
    virtual std::unique_ptr<IHandheldLink> Create(QWidget* owner) = 0;
};

// No connection manager on this till: no terminal ever connects.
class NoHandheldLinks final : public IHandheldLinkFactory
{
public:
    std::unique_ptr<IHandheldLink> Create(QWidget* owner) override;
};
