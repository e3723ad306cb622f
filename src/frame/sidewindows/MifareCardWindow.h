#pragma once

#include <functional>
#include <memory>
#include <QWidget>

// Where a window writes its trace: the virtual receipt printer's text box.
using TraceBox = std::function<void(const QString& text)>;

// The contactless-card reader window as the main window sets it up; reading the cards comes with the
// devices.
class IMifareCardWindow
{
public:
    virtual ~IMifareCardWindow() = default;
    virtual void SetLog(TraceBox log) = 0;
    // Written to the trace box when there is one.
    virtual void AddLog(const QString& text) = 0;
};

class IMifareCardWindowFactory
{
public:
    virtual ~IMifareCardWindowFactory() = default;
    virtual std::unique_ptr<IMifareCardWindow> Create(QWidget* owner) = 0;
};

// The reader window without a reader: it keeps its caption and its trace.
class ReaderlessMifareWindow final : public QWidget, public IMifareCardWindow
{
    Q_OBJECT

public:
    explicit ReaderlessMifareWindow(QWidget* owner = nullptr);
    void SetLog(TraceBox log) override { fLog = std::move(log); }
    void AddLog(const QString& text) override;

private:
    TraceBox fLog;
};

class MifareCardWindows final : public IMifareCardWindowFactory
{
public:
    std::unique_ptr<IMifareCardWindow> Create(QWidget* owner) override;
};
