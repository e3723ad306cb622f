#pragma once

#include <functional>
#include <QFrame>

class INewOrderSound;
class QPushButton;

// The click-and-collect part of the message panel: a button telling the open orders that runs the
// orders action.
class TClickAndCollectSection final : public QWidget
{
    Q_OBJECT

public:
    TClickAndCollectSection(INewOrderSound& sound, QWidget* parent = nullptr);

    // "&&" shows one "&"; an empty text hides the section.
    void SetInformationText(const QString& text);
    QString InformationText() const;
    void PlayNewClickAndCollectSound();
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

private:
    INewOrderSound& sound_;
    QPushButton* button_ = nullptr;
    std::function<void()> onClick_;
};

// The message panel of the main window. It shows itself while it has something to tell.
class TfraInstantMessageDisplay final : public QFrame
{
    Q_OBJECT

public:
    TfraInstantMessageDisplay(INewOrderSound& sound, QWidget* parent = nullptr);

    TClickAndCollectSection& ClickAndCollectSection() { return *clickAndCollect_; }
    void SetUseBevel(bool useBevel);
    bool UseBevel() const { return frameShape() != QFrame::NoFrame; }
    // The new-message checker has run.
    void UpdateMessages();

private:
    TClickAndCollectSection* clickAndCollect_ = nullptr;
};
