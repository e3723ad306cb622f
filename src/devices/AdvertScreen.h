#pragma once

#include "devices/AdvertLines.h"

#include <functional>
#include <QDateTime>

class Clock;
class IniAccess;

// The rules of the advert screen (section "AdvertDisplay"): how often its page may change, and the two
// display lines it repeats in its overlay.
class AdvertScreen : public IAdvertLines
{
public:
    enum class Label
    {
        Line1,
        Line2,
        Line1Right,
        Line2Right
    };
    using LabelWriter = std::function<void(Label label, const QString& text)>;

    AdvertScreen(const IniAccess& ini, const Clock& clock);

    int CustomerDisplayCharacterCount() const override { return characterCount_; }
    int MinimumAdvertDisplaySeconds() const { return minimumSeconds_; }
    const QString& DefaultURL() const { return defaultUrl_; }
    // The overlay's labels; the lines are kept but not shown while there is none.
    void SetOverlay(LabelWriter writer) { overlay_ = std::move(writer); }

    // True (and the time noted) when the page may change to the sale's address now.
    bool Navigate(const QString& SaleURL);

    void SetLine1(const QString& text) override;
    void SetLine2(const QString& text) override;
    void SetLine1Right(const QString& text) override;
    void SetLine2Right(const QString& text) override;
    void Clear() override;
    QString MakeText(const QString& s1, const QString& s2) const override;

    const QString& Line1() const { return line1_; }
    const QString& Line2() const { return line2_; }

private:
    void show(Label label, const QString& text) const;

    const Clock& clock_;
    int characterCount_;
    int minimumSeconds_;
    QString defaultUrl_;
    QDateTime lastNavigation_;
    LabelWriter overlay_;
    QString line1_, line2_, line1Right_, line2Right_;
};
