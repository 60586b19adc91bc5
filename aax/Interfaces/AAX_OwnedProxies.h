#pragma once

#include <set>
#include <utility>

namespace AAX
{
/** The description proxies one owner made: each kept once, ordered by address, and deleted
    by the owner and by nothing else. Callers get plain pointers that stay valid until then.
*/
template <typename Proxy>
class OwnedProxies
{
public:
    OwnedProxies() = default;
    ~OwnedProxies()   { DeleteAll(); }

    /** Takes the proxy into the set (null is not kept) and hands it back. */
    Proxy* Keep (Proxy* proxy)
    {
        if (proxy != nullptr)
            mProxies.insert (proxy);

        return proxy;
    }

    /** Deletes every proxy kept so far; the owner calls it in the order its proxies must go. */
    void DeleteAll() noexcept
    {
        for (auto* proxy : std::exchange (mProxies, {}))
            delete proxy;
    }

    [[nodiscard]] size_t Size() const noexcept   { return mProxies.size(); }

private:
    std::set<Proxy*> mProxies;

    OwnedProxies (const OwnedProxies&) = delete;
    OwnedProxies& operator= (const OwnedProxies&) = delete;
};
} // namespace AAX
