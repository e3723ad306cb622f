/*
 * Keeps the back-office logins of the program run and the state of the employee now logged in. A
 * login puts a cache entry into the TIdentityItem through SetIdentityDetails; GetToken later reads
 * the token from that entry and renews it with the stored user name and password. Entries are
 * shared pointers, so a token renewed or emptied through one holder is seen by the others. Login
 * and logout end by telling the registered observers.
 */
#include "frame/login/Identity.h"

#include "frame/login/UserAuthenticator.h"

TIdentityCacheItem::TIdentityCacheItem(const Clock& clock, const QString& Username, const QString& Password,
                                       const QString& An_Id, const QString& Token)
    : clock_(clock)
    , fUsername(Username)
    , fPassword(Password)
    , fPasswordHash(PasswordHash::of(Password))
    , fAn_Id(An_Id)
    , fAdded(clock.now())
{
    // Stamps fTokenTime as well, which the initialiser list leaves unset.
    UpdateToken(Token);
}

void TIdentityCacheItem::UpdateToken(const QString& AToken)
{
    fToken = AToken;
    fTokenTime = clock_.now();
}

// A token set at 12:00:00 is due from 12:04:00 on. An empty one is due from its own token time, so
// TokenExpired asks for renewal without waiting.
QDateTime TIdentityCacheItem::Expires() const
{
    if (fToken.isEmpty())
        return fTokenTime;
    return fTokenTime.addSecs(TokenLifetimeSeconds);
}

bool TIdentityCacheItem::TokenExpired() const
{
    return clock_.now() >= Expires();
}

TIdentityCache::TIdentityCache(const Clock& clock)
    : clock_(clock)
{}

// Counts from when the entry was added, so a renewed token does not prolong its life. With 60
// seconds, an entry added at 10:00:00 is expired from 10:01:00; with 0 it is expired at once.
bool TIdentityCache::Expired(const TIdentityCacheItem& item) const
{
    if (fSecondsToLive < 0)
        return false;
    return clock_.now() >= item.Added().addSecs(fSecondsToLive);
}

template <class Matches>
TIdentityCacheItemPtr TIdentityCache::FindLive(const QString& Username, Matches matches)
{
    for (const TIdentityCacheItemPtr& item : fItems) {
        if (item->Username().compare(Username, Qt::CaseInsensitive) != 0 || !matches(*item))
            continue;
        if (!Expired(*item))
            return item;
        // The entry stays in the list; only its token goes, also for a TIdentityItem that still
        // holds it.
        item->ClearToken();
    }
    return nullptr;
}

TIdentityCacheItemPtr TIdentityCache::Find(const QString& Username, const QString& Password)
{
    if (Password.trimmed().isEmpty())
        return nullptr;
    return FindLive(Username,
                    [&Password](const TIdentityCacheItem& item) { return item.PasswordMatches(Password); });
}

TIdentityCacheItemPtr TIdentityCache::Find(const QString& Username)
{
    return FindLive(Username, [](const TIdentityCacheItem&) { return true; });
}

TIdentityCacheItemPtr TIdentityCache::AddOrUpdate(const QString& Username, const QString& Password,
                                                  const QString& An_Id, const QString& Token)
{
    // An expired entry is not found here, so a new one is appended behind it and later searches
    // pass over the old one.
    if (TIdentityCacheItemPtr item = Find(Username, Password)) {
        item->UpdateToken(Token);
        return item;
    }
    auto item = std::make_shared<TIdentityCacheItem>(clock_, Username, Password, An_Id, Token);
    fItems.push_back(item);
    return item;
}

bool TIdentityCache::Delete(const QString& Username)
{
    for (auto it = fItems.begin(); it != fItems.end(); ++it) {
        if ((*it)->Username().compare(Username, Qt::CaseInsensitive) == 0) {
            // The erase invalidates the iterator, so the loop must end here.
            fItems.erase(it);
            return true;
        }
    }
    return false;
}

void TIdentityCache::Clear()
{
    fItems.clear();
}

TIdentityItem::TIdentityItem(const Clock& clock)
    : clock_(clock)
{}

void TIdentityItem::SetIdentityDetails(const TIdentityItemDetails& AIdentityItemDetails)
{
    fAn_Id = AIdentityItemDetails.An_Id;
    fAn_Navn = AIdentityItemDetails.An_Navn;
    fAn_Nivaa = AIdentityItemDetails.An_Nivaa;
    fAn_Maks_Rabatt = AIdentityItemDetails.An_Maks_Rabatt;
    fPartial_An_Id = AIdentityItemDetails.Partial_An_Id;
    fAn_AvdNr = AIdentityItemDetails.An_AvdNr;
    fIdentityCacheItem = AIdentityItemDetails.IdentityCacheItem;
    // Both times are set before the observers run, so they see the complete login.
    fLoginTime = clock_.now();
    fLastActivityTime = fLoginTime;
    NotifyObservers();
}

void TIdentityItem::Logout()
{
    // IsLoggedIn goes by this field alone, so clearing it is what logs out.
    fAn_Id.clear();
    fAn_Navn.clear();
    fAn_Nivaa = -1;
    fAn_Maks_Rabatt = Percent::fromWhole(100);
    fLoginTime = QDateTime();
    fLastActivityTime = QDateTime();
    NotifyObservers();
}

QString TIdentityItem::GetToken()
{
    if (!fIdentityCacheItem)
        return {};
    if (fIdentityCacheItem->TokenExpired())
        RefreshToken();
    return fIdentityCacheItem->Token();
}

QString TIdentityItem::GetPasswordByAn_Id(const QString& An_Id) const
{
    if (fIdentityCacheItem && fIdentityCacheItem->An_Id() == An_Id)
        return fIdentityCacheItem->Password();
    return {};
}

// A refusal empties the token, so the next GetToken asks again. If the request raises, the cached
// token stays as it was.
void TIdentityItem::RefreshToken()
{
    if (!fIdentityCacheItem || !fIdentity)
        return;
    const AuthenticateUserResult reply =
        fIdentity->AuthenticateUser(fIdentityCacheItem->Username(), fIdentityCacheItem->Password());
    if (reply.Success)
        fIdentityCacheItem->UpdateToken(reply.Token);
    else
        fIdentityCacheItem->ClearToken();
}

void TIdentityItem::RegisterObserver(TIdentityObserver* Observer)
{
    if (Observer && !FObservers.contains(Observer))
        FObservers.append(Observer);
}

void TIdentityItem::UnregisterObserver(TIdentityObserver* Observer)
{
    FObservers.removeAll(Observer);
}

void TIdentityItem::NotifyObservers()
{
    // An observer may unregister itself or another while being told.
    const QList<QPointer<TIdentityObserver>> observers = FObservers;
    // The QPointer reads null once its observer is destroyed, so one deleted during the round is
    // skipped.
    for (const QPointer<TIdentityObserver>& observer : observers) {
        if (observer && observer->Enabled())
            observer->Change();
    }
}

#include "moc_Identity.cpp"
