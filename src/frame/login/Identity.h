#pragma once

#include "frame/Clock.h"
#include "frame/login/PasswordHash.h"
#include "frame/Percent.h"

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class IUserAuthenticator;

// One back-office login of this program run. It lives in memory only: the password is kept for renewing
// the token and compared through its salted hash; neither the password nor the token is written anywhere.
class TIdentityCacheItem
{
public:
    // How long a token counts as fresh after it was last set.
    static constexpr qint64 TokenLifetimeSeconds = 240;

    TIdentityCacheItem(const Clock& clock, const QString& Username, const QString& Password,
                       const QString& An_Id, const QString& Token);

    const QString& Username() const { return fUsername; }
    const QString& An_Id() const { return fAn_Id; }
    bool PasswordMatches(const QString& Password) const { return fPasswordHash.matches(Password); }
    // Only for sending it to the back office again.
    const QString& Password() const { return fPassword; }

    const QString& Token() const { return fToken; }
    // Sets the token and stamps the token time.
    void UpdateToken(const QString& AToken);
    // Empties the token and leaves the token time, so the token counts as expired.
    void ClearToken() { fToken.clear(); }

    QDateTime Added() const { return fAdded; }
    QDateTime TokenTime() const { return fTokenTime; }
    // When the token is due for renewal; an empty token is always due.
    QDateTime Expires() const;
    bool TokenExpired() const;

private:
    const Clock& clock_;
    QString fUsername;
    QString fPassword;
    PasswordHash fPasswordHash;
    QString fToken;
    QString fAn_Id;
    QDateTime fAdded;
    QDateTime fTokenTime;
};

using TIdentityCacheItemPtr = std::shared_ptr<TIdentityCacheItem>;

// The back-office logins of this program run, in the order they were added. An entry removed from the cache
// stays usable for whoever still holds it.
class TIdentityCache
{
public:
    explicit TIdentityCache(const Clock& clock = SystemClock::instance());

    // Any negative value: entries never expire; otherwise an entry expires this many seconds after it was
    // added ("IdentityCache"/"SecondsToLive").
    qint64 SecondsToLive() const { return fSecondsToLive; }
    void SetSecondsToLive(qint64 seconds) { fSecondsToLive = seconds; }

    // The first live entry of the user name (any case) whose password is exactly this one; a blank password
    // finds none. A matching entry that has expired loses its token and the search goes on.
    TIdentityCacheItemPtr Find(const QString& Username, const QString& Password);
    // The same by user name alone.
    TIdentityCacheItemPtr Find(const QString& Username);
    // The entry of user name and password with the new token, or a new entry.
    TIdentityCacheItemPtr AddOrUpdate(const QString& Username, const QString& Password, const QString& An_Id,
                                      const QString& Token);
    // Removes the first entry of the user name (any case); false when there is none.
    bool Delete(const QString& Username);
    void Clear();
    int Count() const { return int(fItems.size()); }

private:
    bool Expired(const TIdentityCacheItem& item) const;
    template <class Matches> TIdentityCacheItemPtr FindLive(const QString& Username, Matches matches);

    const Clock& clock_;
    std::vector<TIdentityCacheItemPtr> fItems;
    qint64 fSecondsToLive = -1;
};

// One login as the login window hands it to the logged-in employee.
struct TIdentityItemDetails
{
    QString An_Id;
    QString An_Navn;
    int An_Nivaa = -1;
    Percent An_Maks_Rabatt = Percent::fromWhole(100);
    QString Partial_An_Id;
    QString An_AvdNr;
    TIdentityCacheItemPtr IdentityCacheItem;
};

// Told whenever the logged-in employee changes. Owned by whoever creates it (its Qt parent).
class TIdentityObserver : public QObject
{
    Q_OBJECT
public:
    using OnChange = std::function<void(TIdentityObserver* Sender)>;

    explicit TIdentityObserver(QObject* owner = nullptr)
        : QObject(owner)
    {}

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    void SetOnChange(OnChange onChange) { FOnChange = std::move(onChange); }
    void Change()
    {
        if (FOnChange)
            FOnChange(this);
    }

private:
    bool FEnabled = false;
    OnChange FOnChange;
};

// The employee logged in at the till, one for the whole program run.
class TIdentityItem
{
public:
    explicit TIdentityItem(const Clock& clock = SystemClock::instance());

    // The back office's authentication, used to renew tokens; none without a back office.
    void SetIdentity(IUserAuthenticator* identity) { fIdentity = identity; }

    const QString& An_Id() const { return fAn_Id; }
    const QString& An_Navn() const { return fAn_Navn; }
    const QString& An_AvdNr() const { return fAn_AvdNr; }
    int An_Nivaa() const { return fAn_Nivaa; }
    Percent An_Maks_Rabatt() const { return fAn_Maks_Rabatt; }
    const QString& Partial_An_Id() const { return fPartial_An_Id; }
    const TIdentityCacheItemPtr& IdentityCacheItem() const { return fIdentityCacheItem; }
    QDateTime LoginTime() const { return fLoginTime; }
    QDateTime LastActivityTime() const { return fLastActivityTime; }
    void SetLastActivityTime(const QDateTime& moment) { fLastActivityTime = moment; }
    bool AuthenticateUserThroughApiFailoverActivated() const
    {
        return fAuthenticateUserThroughApiFailoverActivated;
    }
    void SetAuthenticateUserThroughApiFailoverActivated(bool activated)
    {
        fAuthenticateUserThroughApiFailoverActivated = activated;
    }

    bool IsLoggedIn() const { return !fAn_Id.isEmpty(); }
    void SetIdentityDetails(const TIdentityItemDetails& AIdentityItemDetails);
    // Department, typed id and cache entry stay for the next login.
    void Logout();

    // The back-office token of the login, renewed first when it is due; empty without a cached login.
    // Errors of the renewal request raise.
    QString GetToken();
    // The cached password when the login's cache entry belongs to exactly that employee number.
    QString GetPasswordByAn_Id(const QString& An_Id) const;
    // Asks the back office again with the cached user name and password; a refusal empties the token.
    void RefreshToken();

    void RegisterObserver(TIdentityObserver* Observer);
    void UnregisterObserver(TIdentityObserver* Observer);
    void NotifyObservers();

private:
    const Clock& clock_;
    QString fAn_Id;
    QString fAn_Navn;
    QString fAn_AvdNr;
    int fAn_Nivaa = -1;
    Percent fAn_Maks_Rabatt = Percent::fromWhole(100);
    IUserAuthenticator* fIdentity = nullptr;
    QList<QPointer<TIdentityObserver>> FObservers;
    TIdentityCacheItemPtr fIdentityCacheItem;
    QDateTime fLoginTime;
    QDateTime fLastActivityTime;
    QString fPartial_An_Id;
    bool fAuthenticateUserThroughApiFailoverActivated = false;
};
