#pragma once

#include <functional>
#include <memory>
#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <vector>

class Clock;
class INewOrderSound;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace db {
class Connection;
}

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

// One message on the panel: its title as the caption of a box, its text inside.
class TMessageItem
{
public:
    TMessageItem(QWidget* parent, qint64 id, int priority);
    ~TMessageItem();
    TMessageItem(const TMessageItem&) = delete;
    TMessageItem& operator=(const TMessageItem&) = delete;

    qint64 ID;
    QDateTime ExpiryTime;
    int DisplayOptions = 0;

    QGroupBox* Box() const { return gBox; }
    QString Title() const;
    void SetTitle(const QString& title);
    QColor TitleColor() const { return fTitleColor; }
    void SetTitleColor(const QColor& color);
    QString Message() const { return fMessage; }
    void SetMessage(const QString& message);
    void SetMessageColor(const QColor& color);
    int Priority() const { return fPriority; }

private:
    void applyColors();

    QGroupBox* gBox;
    QLabel* flblMessage;
    QString fMessage;
    int fPriority;
    QColor fTitleColor = Qt::black;
    QColor fMessageColor = Qt::black;
};

// The message panel of the main window: the click-and-collect button on top and the back office's
// messages that have not expired, the most urgent first, the titles of priority 1 blinking. It shows
// itself while it has something to tell.
class TfraInstantMessageDisplay final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int BlinkMilliseconds = 500;

    TfraInstantMessageDisplay(INewOrderSound& sound, QWidget* parent = nullptr);
    ~TfraInstantMessageDisplay() override;

    TClickAndCollectSection& ClickAndCollectSection() { return *clickAndCollect_; }
    void SetUseBevel(bool useBevel);
    bool UseBevel() const { return frameShape() != QFrame::NoFrame; }
    // Where the messages are read, and the clock that says which have expired; none: no messages.
    void SetMessageSource(db::Connection* connection, const Clock* clock);

    void AddMessage(qint64 AId, const QString& ATitle, const QString& AMessage, int APriority,
                    const QDateTime& AExpiryTime, int ADisplayOptions);
    // Reads the messages again (after each check) and shows or hides the panel.
    void UpdateMessages();
    // Shown while it has messages or waiting click-and-collect orders to tell.
    void UpdateVisibility();
    // One step of the blinking of the priority-1 titles.
    void timBlinkerTimer();

    const std::vector<std::unique_ptr<TMessageItem>>& Items() const { return fMessages; }
    QString PanelCaption() const;
    const QTimer& BlinkTimer() const { return *timBlinker; }

private:
    TClickAndCollectSection* clickAndCollect_ = nullptr;
    QGroupBox* fPanel = nullptr;
    QScrollArea* fScrollBox = nullptr;
    QWidget* fItemsParent = nullptr;
    QVBoxLayout* fItemsLayout = nullptr;
    QTimer* timBlinker = nullptr;
    std::vector<std::unique_ptr<TMessageItem>> fMessages;
    db::Connection* connection_ = nullptr;
    const Clock* clock_ = nullptr;
};
