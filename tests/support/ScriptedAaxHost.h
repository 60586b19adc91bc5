#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <AAX_GUID.h>
#include <IACFUnknown.h>

/** A scripted AAX host for tests: host objects that answer QueryInterface for chosen
    identifiers, host interfaces whose slots are filled by entry number, a log of every call
    with its arguments, scripted results, and reference counts.

    The interfaces are built the way a host built by another compiler would hand them over:
    an object whose first word points to a table of entry addresses, entry 0 to 2 being
    QueryInterface, AddRef and Release. Nothing here uses the library's declarations of the
    host interfaces, so a slot the library declares at the wrong place calls the wrong entry
    and shows up in the log. The table layout is that of single-inheritance interfaces on the
    64-bit Windows and Itanium C++ ABIs, the two this product is built with.

    Typical use:

        ScriptedAax::Host host;
        auto& object = host.AddObject ("controller");
        object.Grant (controllerV1, "controller v1")
              .On<4> ([] (float* rate) { *rate = 48000.0f; return 0; });
        ... hand object.Unknown() to the code under test ...
        EXPECT_EQ (host.log.Texts(), (std::vector<std::string> { "controller v1 #4(ptr)" }));
        EXPECT_EQ (object.References(), 0);
*/
namespace ScriptedAax
{
/** One recorded argument: integers (bools and enumerations too) as int64, floating point as
    double, texts (const char*) as strings, identifiers as GUIDs, other pointers as addresses.
*/
using Argument = std::variant<int64_t, double, std::string, const void*, AAX_GUID>;

inline std::string GuidText (const AAX_GUID& guid)
{
    char text[40];
    std::snprintf (text, sizeof (text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                   static_cast<unsigned> (guid.mData1), guid.mData2, guid.mData3,
                   guid.mData4[0], guid.mData4[1], guid.mData4[2], guid.mData4[3],
                   guid.mData4[4], guid.mData4[5], guid.mData4[6], guid.mData4[7]);
    return text;
}

/** Integers in decimal, numbers with 17 significant digits (0.5 stays "0.5"), texts as they
    are, identifiers in registry form, pointers as "null" or "ptr".
*/
inline std::string ArgumentText (const Argument& argument)
{
    if (auto* integer = std::get_if<int64_t> (&argument))
        return std::to_string (*integer);

    if (auto* number = std::get_if<double> (&argument))
    {
        std::ostringstream stream;
        stream << std::setprecision (17) << *number;
        return stream.str();
    }

    if (auto* text = std::get_if<std::string> (&argument))
        return *text;

    if (auto* guid = std::get_if<AAX_GUID> (&argument))
        return GuidText (*guid);

    return std::get<const void*> (argument) != nullptr ? "ptr" : "null";
}

template <typename T>
Argument MakeArgument (const T& value)
{
    using Value = std::decay_t<T>;

    if constexpr (std::is_same_v<Value, const char*> || std::is_same_v<Value, char*>)
        return value != nullptr ? Argument (std::string (value)) : Argument (static_cast<const void*> (nullptr));
    else if constexpr (std::is_same_v<Value, AAX_GUID>)
        return value;
    else if constexpr (std::is_integral_v<Value> || std::is_enum_v<Value>)
        return static_cast<int64_t> (value);
    else if constexpr (std::is_floating_point_v<Value>)
        return static_cast<double> (value);
    else if constexpr (std::is_pointer_v<Value>)
        return static_cast<const void*> (value);
    else
        return static_cast<const void*> (&value);
}

//==============================================================================
/** One call the library made into the host. */
struct Call
{
    std::string interfaceName;
    int entry = 0;
    std::vector<Argument> arguments;
    bool scripted = true;

    /** "transport v2 #13(ptr)"; entries 0 to 2 read "name QueryInterface({...})",
        "name AddRef" and "name Release"; a call to an entry nobody scripted reads
        "name #9 unscripted".
    */
    std::string Text() const
    {
        if (! scripted)
            return interfaceName + " #" + std::to_string (entry) + " unscripted";

        if (entry == 0)
            return interfaceName + " QueryInterface(" + ArgumentText (arguments.at (0)) + ")";

        if (entry == 1)
            return interfaceName + " AddRef";

        if (entry == 2)
            return interfaceName + " Release";

        std::string text = interfaceName + " #" + std::to_string (entry) + "(";

        for (size_t i = 0; i < arguments.size(); ++i)
            text += (i > 0 ? ", " : "") + ArgumentText (arguments[i]);

        return text + ")";
    }
};

/** Every call into every object of one host, in order. */
struct Log
{
    std::vector<Call> calls;

    /** The calls' texts; QueryInterface, AddRef and Release only when asked for. */
    std::vector<std::string> Texts (bool withReferenceCalls = false) const
    {
        std::vector<std::string> texts;

        for (const auto& call : calls)
            if (withReferenceCalls || call.entry > 2 || ! call.scripted)
                texts.push_back (call.Text());

        return texts;
    }

    void Clear()   { calls.clear(); }

    /** The calls' texts as Texts gives them, and the log emptied for what comes next. */
    std::vector<std::string> Take (bool withReferenceCalls = false)
    {
        auto texts = Texts (withReferenceCalls);
        Clear();
        return texts;
    }
};

class Host;
class Object;

//==============================================================================
/** One version of a host interface on one object: a table of entries, 0 to 2 shared with
    the object's other interfaces, the others scripted one by one with On.
*/
class Interface
{
public:
    static constexpr int maxEntries = 32;

    /** What a call of an entry nobody scripted answers. */
    static constexpr int32_t unscriptedResult = 0x5A5A;

    Interface (Object& ownerToUse, std::string nameToUse);

    /** Scripts one entry. The handler's parameter list is the entry's signature as the host
        defines it (the object pointer excluded) and its result is what the library gets back.
    */
    template <int Entry, typename Handler>
    Interface& On (Handler handler)
    {
        static_assert (Entry >= 3 && Entry < maxEntries, "entries 0 to 2 belong to the object");
        Install<Entry> (handler, &Handler::operator());
        return *this;
    }

    /** Scripts an entry that takes Args and always answers the result. */
    template <int Entry, typename... Args>
    Interface& Answer (int32_t result)
    {
        return On<Entry> ([result] (Args...) { return result; });
    }

    /** The scripted interface behind a pointer this toolkit handed out; null for null. */
    static Interface* Of (const void* pointer) noexcept
    {
        return pointer != nullptr ? static_cast<const Raw*> (pointer)->self : nullptr;
    }

    /** The pointer QueryInterface hands out for this interface. */
    void* Pointer() noexcept                     { return &raw; }
    const std::string& Name() const noexcept     { return name; }
    Object& Owner() noexcept                     { return owner; }

private:
    using EntryAddress = void (*)();

    /** What the library holds: a pointer to the entry table first, as a C++ object would. */
    struct Raw
    {
        const EntryAddress* table;
        Interface* self;
    };

    template <int Entry, typename Handler, typename Closure, typename Result, typename... Args>
    void Install (Handler& handler, Result (Closure::*) (Args...) const)
    {
        handlers[Entry] = std::function<Result (Args...)> (handler);
        table[Entry] = reinterpret_cast<EntryAddress> (&Scripted<Entry, Result, Args...>);
    }

    template <int Entry, typename Handler, typename Closure, typename Result, typename... Args>
    void Install (Handler& handler, Result (Closure::*) (Args...))
    {
        handlers[Entry] = std::function<Result (Args...)> (handler);
        table[Entry] = reinterpret_cast<EntryAddress> (&Scripted<Entry, Result, Args...>);
    }

    template <int Entry, typename Result, typename... Args>
    static Result Scripted (Raw* object, Args... args)
    {
        auto& self = *object->self;
        self.Record (Entry, { MakeArgument (args)... });
        return std::any_cast<std::function<Result (Args...)>&> (self.handlers[Entry]) (args...);
    }

    template <int Entry>
    static intptr_t Unscripted (Raw* object)
    {
        object->self->Record (Entry, {}, false);
        return unscriptedResult;
    }

    static int32_t QueryInterfaceEntry (Raw* object, const AAX_GUID& iid, void** out);
    static uint32_t AddRefEntry (Raw* object);
    static uint32_t ReleaseEntry (Raw* object);

    template <size_t... Entries>
    void FillUnscripted (std::index_sequence<Entries...>)
    {
        ((table[Entries] = reinterpret_cast<EntryAddress> (&Unscripted<static_cast<int> (Entries)>)), ...);
    }

    void Record (int entry, std::vector<Argument> arguments, bool scripted = true);

    Object& owner;
    std::string name;
    std::array<EntryAddress, maxEntries> table {};
    std::array<std::any, maxEntries> handlers;
    Raw raw { table.data(), this };

    Interface (const Interface&) = delete;
    Interface& operator= (const Interface&) = delete;
};

//==============================================================================
/** A host object: one identity, one reference count shared by all its interfaces, and the
    answers it gives to QueryInterface. Identifiers it was not told about are refused; a later
    answer or offer for the same identifier replaces the earlier one.
*/
class Object
{
public:
    Object (Host& hostToUse, std::string nameToUse)
        : host (hostToUse), name (std::move (nameToUse)), identity (*this, name)
    {
        answers.push_back ({ identityId, 0, &identity });
    }

    /** Answers QueryInterface for iid with a new interface, named for the log. */
    Interface& Grant (const AAX_GUID& iid, std::string interfaceName)
    {
        auto& granted = interfaces.emplace_back (*this, std::move (interfaceName));
        SetAnswer (iid, 0, &granted);
        return granted;
    }

    /** The interface granted for iid; fails the test run when there is none. */
    Interface& Granted (const AAX_GUID& iid)
    {
        for (auto& answer : answers)
            if (answer.iid == iid && answer.granted != nullptr)
                return *answer.granted;

        throw std::logic_error (name + " grants no such interface");
    }

    /** Answers QueryInterface for iid with success but no interface. */
    void AnswerNull (const AAX_GUID& iid)                       { SetAnswer (iid, 0, nullptr); }

    /** What the object answers for an identifier it does not offer. */
    static constexpr int32_t refused = static_cast<int32_t> (0x80004002);

    /** Refuses iid with the result (refused for every identifier not granted). */
    void Refuse (const AAX_GUID& iid, int32_t result = refused)   { SetAnswer (iid, result, nullptr); }

    /** Grants the object factory under iid: CreateHostObject (entry 3) makes objects of the
        classes offered with Offer.
    */
    Interface& GrantFactory (const AAX_GUID& iid)
    {
        return Grant (iid, name + " factory")
            .On<3> ([this] (const AAX_GUID& classId, IACFUnknown*, const AAX_GUID& interfaceId, void** out)
                    {
                        return Create (classId, interfaceId, out);
                    });
    }

    /** CreateHostObject for the class asks made for the interface. A non-zero forcedResult is
        answered instead of the query's result, after the query (so a pointer may come with it).
        Classes not offered are refused with null.
    */
    void Offer (const AAX_GUID& classId, Object& made, int32_t forcedResult = 0)
    {
        for (auto& offered : offers)
        {
            if (offered.classId == classId)
            {
                offered = { classId, &made, forcedResult };
                return;
            }
        }

        offers.push_back ({ classId, &made, forcedResult });
    }

    /** CreateHostObject for the class makes a new object with make each time, as a host
        makes one host object per description it is asked for, and asks it for the interface.
    */
    void OfferEach (const AAX_GUID& classId, std::function<Object& ()> make)
    {
        Offer (classId, *this);

        for (auto& offered : offers)
            if (offered.classId == classId)
                offered.make = std::move (make);
    }

    /** The object as handed to the library (its identity interface); adds no reference. */
    IACFUnknown* Unknown() noexcept   { return static_cast<IACFUnknown*> (identity.Pointer()); }

    /** The object with one reference added for the receiver, as a host hands an object out
        through an out pointer; the receiver gives it back with Release.
    */
    IACFUnknown* HandOut()
    {
        ++references;
        return Unknown();
    }

    /** References the library holds now: granted queries and AddRefs minus Releases. */
    int References() const noexcept   { return references; }

    /** Runs at every QueryInterface on the object, before it is answered: a test looks at
        the library's state at the moment a proxy is being built over the object.
    */
    std::function<void (const AAX_GUID& iid)> whileQueried;

    const std::string& Name() const noexcept   { return name; }
    Host& OwnerHost() noexcept                 { return host; }

private:
    friend class Interface;

    struct Answer
    {
        AAX_GUID iid;
        int32_t result;
        Interface* granted;
    };

    struct Offered
    {
        AAX_GUID classId;
        Object* made;
        int32_t forcedResult;
        std::function<Object& ()> make {};
    };

    void SetAnswer (const AAX_GUID& iid, int32_t result, Interface* granted)
    {
        for (auto& answer : answers)
        {
            if (answer.iid == iid)
            {
                answer = { iid, result, granted };
                return;
            }
        }

        answers.push_back ({ iid, result, granted });
    }

    int32_t Query (const AAX_GUID& iid, void** out)
    {
        if (whileQueried != nullptr)
            whileQueried (iid);

        *out = nullptr;

        for (const auto& answer : answers)
        {
            if (answer.iid == iid)
            {
                if (answer.granted != nullptr)
                {
                    *out = answer.granted->Pointer();
                    ++references;
                }

                return answer.result;
            }
        }

        return refused;
    }

    int32_t Create (const AAX_GUID& classId, const AAX_GUID& iid, void** out)
    {
        for (const auto& offered : offers)
        {
            if (offered.classId == classId)
            {
                auto& made = offered.make != nullptr ? offered.make() : *offered.made;
                const auto result = made.Query (iid, out);
                return offered.forcedResult != 0 ? offered.forcedResult : result;
            }
        }

        *out = nullptr;
        return classNotAvailable;
    }

    static constexpr int32_t classNotAvailable = static_cast<int32_t> (0x80040111);

    /** The identity every ACF object answers, as the ACF object model defines it. */
    static constexpr AAX_GUID identityId = AAX::GuidFromText ("00000000-0000-0000-C000-000000000046");

    Host& host;
    std::string name;
    Interface identity;
    std::deque<Interface> interfaces;
    std::vector<Answer> answers;
    std::vector<Offered> offers;
    int references = 0;
};

//==============================================================================
/** The scripted host: its objects and the log of every call into them. */
class Host
{
public:
    Host() = default;

    Object& AddObject (std::string name)   { return objects.emplace_back (*this, std::move (name)); }

    /** References the library holds on all objects together. */
    int References() const
    {
        int total = 0;

        for (const auto& object : objects)
            total += object.References();

        return total;
    }

    Log log;

private:
    std::deque<Object> objects;

    Host (const Host&) = delete;
    Host& operator= (const Host&) = delete;
};

//==============================================================================
inline Interface::Interface (Object& ownerToUse, std::string nameToUse)
    : owner (ownerToUse), name (std::move (nameToUse))
{
    FillUnscripted (std::make_index_sequence<maxEntries>());
    table[0] = reinterpret_cast<EntryAddress> (&QueryInterfaceEntry);
    table[1] = reinterpret_cast<EntryAddress> (&AddRefEntry);
    table[2] = reinterpret_cast<EntryAddress> (&ReleaseEntry);
}

inline void Interface::Record (int entry, std::vector<Argument> arguments, bool scripted)
{
    owner.host.log.calls.push_back ({ name, entry, std::move (arguments), scripted });
}

inline int32_t Interface::QueryInterfaceEntry (Raw* object, const AAX_GUID& iid, void** out)
{
    object->self->Record (0, { MakeArgument (iid) });
    return object->self->owner.Query (iid, out);
}

inline uint32_t Interface::AddRefEntry (Raw* object)
{
    object->self->Record (1, {});
    return static_cast<uint32_t> (++object->self->owner.references);
}

inline uint32_t Interface::ReleaseEntry (Raw* object)
{
    object->self->Record (2, {});
    return static_cast<uint32_t> (--object->self->owner.references);
}
} // namespace ScriptedAax
