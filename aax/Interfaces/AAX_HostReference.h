#pragma once

#include <utility>

#include "AAX_UIDs.h"
#include "HostObjectFactory.h"

namespace AAX
{
/** The error the host proxies throw, as a 32-bit integer, when a host pointer they are about
    to call through is null although the host reported success. It never leaves the module:
    the entry points turn it into their catch-all result.
*/
inline constexpr int32_t resultPointerError = static_cast<int32_t> (0x80000005);

/** One counted reference to one version of a host interface: empty when the host lacks that
    version. Gives its reference back when destroyed, so a proxy's references go back in the
    reverse of its field order, newest version first.
*/
template <typename Interface>
class HostReference
{
public:
    HostReference() = default;
    ~HostReference()   { Reset(); }

    HostReference (HostReference&& other) noexcept : mPointer (other.mPointer)   { other.mPointer = nullptr; }

    HostReference& operator= (HostReference&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            mPointer = other.mPointer;
            other.mPointer = nullptr;
        }

        return *this;
    }

    /** Asks the host object for the interface. A refused one leaves this empty; a null host
        object asks nothing. Returns the host's result (0 without a host object).
    */
    int32_t Query (IACFUnknown* object, const AAX_GUID& iid)
    {
        if (object == nullptr)
            return 0;

        void* out = nullptr;
        const auto result = object->QueryInterface (iid, &out);
        Reset();
        mPointer = static_cast<Interface*> (out);
        return result;
    }

    /** Has the host create an object of the class and keeps its interface; returns the host's result. */
    int32_t Create (HostObjectFactory& factory, const AAX_GUID& classId, const AAX_GUID& iid)
    {
        void* out = nullptr;
        const auto result = factory.CreateHostObject (classId, nullptr, iid, &out);
        Reset();
        mPointer = static_cast<Interface*> (out);
        return result;
    }

    /** Has the host object's factory create an object of the class and keeps its interface.
        A host that refuses the factory leaves this empty; one that grants it as null throws
        resultPointerError. A null host object asks nothing.
    */
    void CreateThroughFactoryOf (IACFUnknown* host, const AAX_GUID& classId, const AAX_GUID& iid)
    {
        if (host == nullptr)
            return;

        HostReference<HostObjectFactory> factory;

        if (factory.Query (host, AAXIID_HostObjectFactory) == 0)
            Create (factory.Guarded(), classId, iid);
    }

    /** Gives the reference back and empties the slot. */
    void Reset() noexcept
    {
        if (auto* const pointer = std::exchange (mPointer, nullptr))
            pointer->Release();
    }

    /** Empties the slot without giving the reference back. */
    void Forget() noexcept   { mPointer = nullptr; }

    /** Hands the reference to the caller, who gives it back; the slot is left empty. */
    [[nodiscard]] Interface* Relinquish() noexcept   { return std::exchange (mPointer, nullptr); }

    /** Keeps the pointer with a reference of its own, added here; null empties the slot. */
    void Hold (Interface* pointer)
    {
        if (pointer != nullptr)
            pointer->AddRef();

        Adopt (pointer);
    }

    /** Takes over a reference the caller holds. */
    void Adopt (Interface* pointer) noexcept
    {
        Reset();
        mPointer = pointer;
    }

    [[nodiscard]] Interface* Get() const noexcept   { return mPointer; }
    explicit operator bool() const noexcept          { return mPointer != nullptr; }

    /** The interface for a call the proxy cannot do without; throws resultPointerError when
        the slot is empty, so a null the host handed back is never called through.
    */
    Interface& Guarded() const
    {
        if (mPointer == nullptr)
            throw resultPointerError;

        return *mPointer;
    }

    /** Forwards one operation to this version, passing the arguments and the host's result
        unchanged; without this version nothing is called and the fixed result comes back.
    */
    template <typename Operation, typename Fixed, typename... Args>
    auto Forward (Operation operation, Fixed fixedResult, Args... args) const
    {
        using Result = decltype ((mPointer->*operation) (args...));
        return mPointer != nullptr ? (mPointer->*operation) (args...) : static_cast<Result> (fixedResult);
    }

private:
    Interface* mPointer = nullptr;

    HostReference (const HostReference&) = delete;
    HostReference& operator= (const HostReference&) = delete;
};
} // namespace AAX
