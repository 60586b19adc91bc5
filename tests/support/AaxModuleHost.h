#pragma once

#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptedAaxHost.h"
#include "ScriptedAaxIds.h"

/** An AAX host for a built module: loads it, calls its entry points by name and plays the
    host's side of start-up and registration with scripted host objects, recording what the
    module describes. Nothing here uses the AAX library's declarations of the host's
    interfaces; the host's tables are the scripted toolkit's own.
*/
namespace ScriptedAax
{
/** A built module loaded as a host loads it, with its seven entry points found by name. */
class LoadedModule
{
public:
    explicit LoadedModule (const std::string& path)
        : handle (Load (path))
    {
        if (handle == nullptr)
            throw std::runtime_error ("cannot load the module " + path + ": " + LoadError());

        CanUnloadNow = Find<int32_t (IACFUnknown*)> ("ACFCanUnloadNow");
        GetClassFactory = Find<int32_t (IACFUnknown*, const AAX_GUID&, const AAX_GUID&, void**)> ("ACFGetClassFactory");
        GetSDKVersion = Find<int32_t (uint64_t*)> ("ACFGetSDKVersion");
        RegisterComponent = Find<int32_t (IACFUnknown*, const AAX_GUID&, void**)> ("ACFRegisterComponent");
        RegisterPlugin = Find<int32_t (IACFUnknown*, IACFUnknown**)> ("ACFRegisterPlugin");
        Shutdown = Find<int32_t (IACFUnknown*)> ("ACFShutdown");
        Startup = Find<int32_t (IACFUnknown*)> ("ACFStartup");
    }

    ~LoadedModule()
    {
       #if defined (_WIN32)
        FreeLibrary (handle);
       #else
        dlclose (handle);
       #endif
    }

    /** Whether the module at path is loaded in this process, by anyone. */
    static bool IsLoaded (const std::string& path)
    {
       #if defined (_WIN32)
        return GetModuleHandleA (WindowsPath (path).c_str()) != nullptr;
       #else
        auto* const loaded = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);

        if (loaded != nullptr)
            dlclose (loaded);

        return loaded != nullptr;
       #endif
    }

    int32_t (*CanUnloadNow) (IACFUnknown*) = nullptr;
    int32_t (*GetClassFactory) (IACFUnknown*, const AAX_GUID&, const AAX_GUID&, void**) = nullptr;
    int32_t (*GetSDKVersion) (uint64_t*) = nullptr;
    int32_t (*RegisterComponent) (IACFUnknown*, const AAX_GUID&, void**) = nullptr;
    int32_t (*RegisterPlugin) (IACFUnknown*, IACFUnknown**) = nullptr;
    int32_t (*Shutdown) (IACFUnknown*) = nullptr;
    int32_t (*Startup) (IACFUnknown*) = nullptr;

private:
   #if defined (_WIN32)
    using Handle = HMODULE;

    static std::string WindowsPath (std::string path)
    {
        std::replace (path.begin(), path.end(), '/', '\\');
        return path;
    }

    static Handle Load (const std::string& path)   { return LoadLibraryA (WindowsPath (path).c_str()); }

    static std::string LoadError()   { return "error " + std::to_string (GetLastError()); }
   #else
    using Handle = void*;

    static Handle Load (const std::string& path)
    {
        // A DAW has the system's network and TLS libraries loaded for good; so does this host,
        // so that only the plug-in's own module comes and goes with each load, and the system
        // libraries' one-time set-up is not repeated (and reported as leaked) per load.
        [[maybe_unused]] static void* const systemLibraries = dlopen ("libcurl-gnutls.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);

        return dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }

    static std::string LoadError()                  { return dlerror(); }
   #endif

    template <typename Function>
    Function* Find (const char* name)
    {
       #if defined (_WIN32)
        auto* const symbol = reinterpret_cast<void*> (GetProcAddress (handle, name));
       #else
        auto* const symbol = dlsym (handle, name);
       #endif

        if (symbol == nullptr)
            throw std::runtime_error (std::string ("the module does not export ") + name);

        return reinterpret_cast<Function*> (symbol);
    }

    Handle handle;

    LoadedModule (const LoadedModule&) = delete;
    LoadedModule& operator= (const LoadedModule&) = delete;
};

//==============================================================================
/** The host's services for the module's start-up: every trace and assertion it reports. */
struct ServicesHost
{
    Host host;
    Object& root = host.AddObject ("host");
    Object& services = host.AddObject ("services");
    std::vector<std::string> traces;       ///< "priority text"
    std::vector<std::string> assertions;   ///< "file:line:expression:flags"

    ServicesHost()
    {
        root.GrantFactory (Ids::factory);
        root.Offer (Ids::servicesClass, services);
        services.Grant (Ids::servicesV1, "services v1")
            .On<4> ([this] (int32_t priority, const char* text) { traces.push_back (std::to_string (priority) + " " + text); return 0; });
        services.Grant (Ids::servicesV3, "services v3")
            .On<4> ([this] (int32_t priority, const char* text) { traces.push_back (std::to_string (priority) + " " + text); return 0; })
            .On<6> ([this] (const char* file, int32_t line, const char* expression, int32_t flags)
                    {
                        assertions.push_back (std::string (file) + ":" + std::to_string (line) + ":" + expression + ":" + std::to_string (flags));
                        return 0;
                    });
    }
};

//==============================================================================
/** A MIDI node a component asked for. */
struct DescribedMidiNode
{
    int32_t field;
    int32_t nodeType;
    std::string name;
    uint32_t channelMask;
};

/** What one field of a component's algorithm context holds. */
enum class FieldKind
{
    audioIn, audioOut, bufferLength, dataPort, midiNode, privateData, sideChain, meters
};

/** One field of a component's algorithm context. */
struct DescribedField
{
    FieldKind kind;
    uint32_t size = 0;   ///< bytes of a data port or of private data
};

/** One component as the module described it. */
struct DescribedComponent
{
    std::map<int32_t, int32_t> properties;   ///< of the map registered with its process procedure
    std::vector<DescribedMidiNode> midiNodes;
    std::map<int32_t, DescribedField> fields; ///< by field index
    const void* processProc = nullptr;
};

/** Everything the module described during one registration. */
struct Description
{
    std::vector<std::string> effectIds;
    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::vector<std::string> vendors;
    std::vector<std::string> packageNames;
    std::vector<uint32_t> packageVersions;
    std::map<int32_t, void*> procedures;       ///< creation routines by selector
    std::vector<DescribedComponent> components; ///< in the order they were added to the effect
};

/** The host's side of a registration: the definition object the host passes to
    ACFRegisterPlugin, with a factory that makes a new host object for every collection,
    descriptor and property map, a description host that answers the stem-format feature by
    property, and a collection that hands out the plug-in definition.
*/
class RegistrationHost
{
public:
    /** The host's own stem-format values. */
    static constexpr int32_t stemMono = 0x00000001;
    static constexpr int32_t stemStereo = 0x00010002;

    /** The host's support levels: by property (for the feature), and per format. */
    static constexpr int32_t supportByProperty = 4;
    static constexpr int32_t supported = 2;
    static constexpr int32_t notSupported = 1;

    RegistrationHost()
    {
        definition.GrantFactory (Ids::factory);
        definition.OfferEach (Ids::collectionClass, [this]() -> Object& { return MakeCollection(); });
        definition.OfferEach (Ids::effectClass, [this]() -> Object& { return MakeEffect(); });
        definition.OfferEach (Ids::componentClass, [this]() -> Object& { return MakeComponent(); });
        definition.OfferEach (Ids::mapClass, [this]() -> Object& { return MakeMap(); });
        definition.Grant (Ids::definition, "definition");
        definition.Grant (Ids::descriptionHost, "description host")
            .On<3> ([this] (const AAX_GUID& feature, IACFUnknown** out)
                    {
                        *out = feature == Ids::stemFormatFeature ? stemFormats.HandOut() : nullptr;
                        return *out != nullptr ? 0 : -1;
                    });

        stemFormats.Grant (Ids::featureInfoV1, "stem formats")
            .On<3> ([] (int32_t* level) { *level = supportByProperty; return 0; })
            .On<4> ([this] (IACFUnknown** out) { *out = stemFormatSupport.HandOut(); return 0; });
        stemFormatSupport.Grant (Ids::mapV1, "stem format support")
            .On<3> ([this] (int32_t format, int32_t* level)
                    {
                        *level = unavailableStemFormats.count (format) != 0 ? notSupported : supported;
                        return true;
                    });
    }

    /** The object to hand to ACFRegisterPlugin (no reference added). */
    IACFUnknown* Definition() noexcept   { return definition.Unknown(); }

    /** The plug-in definition the host's collection hands out, once a collection exists. */
    const void* PluginDefinition()
    {
        return collections.empty() ? nullptr : collections.front()->Granted (Ids::pluginDefinition).Pointer();
    }

    /** Stem formats the host's feature information marks as not available. */
    std::set<int32_t> unavailableStemFormats;

    /** Whether the host's collection hands out the plug-in definition. */
    bool collectionHasPluginDefinition = true;

    Host host;
    Description description;

    /** Host objects made during the registration, in order. */
    std::vector<Object*> collections, effects, components, maps;

    Object& definition = host.AddObject ("definition");
    Object& stemFormats = host.AddObject ("stem formats");
    Object& stemFormatSupport = host.AddObject ("stem format support");

private:
    Object& MakeCollection()
    {
        auto& made = host.AddObject ("collection " + std::to_string (collections.size() + 1));
        collections.push_back (&made);
        made.Grant (Ids::collectionV1, made.Name() + " v1")
            .On<7> ([this] (const char* effectId, IACFUnknown*) { description.effectIds.push_back (effectId); return 0; })
            .On<8> ([this] (const char* vendor) { description.vendors.push_back (vendor); return 0; })
            .On<9> ([this] (const char* name) { description.packageNames.push_back (name); return 0; })
            .On<10> ([this] (uint32_t version) { description.packageVersions.push_back (version); return 0; })
            .On<11> ([] (IACFUnknown*) { return 0; });

        if (collectionHasPluginDefinition)
            made.Grant (Ids::pluginDefinition, "plug-in definition");

        return made;
    }

    Object& MakeEffect()
    {
        auto& made = host.AddObject ("effect " + std::to_string (effects.size() + 1));
        effects.push_back (&made);
        made.Grant (Ids::effectV1, made.Name() + " v1")
            .On<3> ([this] (IACFUnknown* component)
                    {
                        description.components.push_back (componentsDescribed[&Interface::Of (component)->Owner()]);
                        return 0;
                    })
            .On<4> ([this] (const char* name) { description.names.push_back (name); return 0; })
            .On<5> ([this] (uint32_t category) { description.categories.push_back (category); return 0; })
            .On<7> ([this] (void* procedure, int32_t selector) { description.procedures[selector] = procedure; return 0; })
            .On<8> ([] (IACFUnknown*) { return 0; })
            .On<10> ([] (uint32_t, const char*, IACFUnknown*) { return 0; });
        return made;
    }

    Object& MakeComponent()
    {
        auto& made = host.AddObject ("component " + std::to_string (components.size() + 1));
        components.push_back (&made);
        auto& described = componentsDescribed[&made];
        auto& fields = described.fields;
        const auto field = [&fields] (FieldKind kind)
        {
            return [&fields, kind] (int32_t index) { fields[index] = { kind }; return 0; };
        };

        made.Grant (Ids::componentV1, made.Name() + " v1")
            .On<5> (field (FieldKind::audioIn))
            .On<6> (field (FieldKind::audioOut))
            .On<7> (field (FieldKind::bufferLength))
            .On<10> (field (FieldKind::sideChain))
            .On<11> ([&fields] (int32_t index, uint32_t size, int32_t) { fields[index] = { FieldKind::dataPort, size }; return 0; })
            .On<12> ([] (int32_t, int32_t, const char*) { return 0; })
            .On<13> ([&fields] (int32_t index, uint32_t size, int32_t) { fields[index] = { FieldKind::privateData, size }; return 0; })
            .On<15> ([&described] (int32_t index, int32_t type, const char* name, uint32_t mask)
                     {
                         described.midiNodes.push_back ({ index, type, name, mask });
                         described.fields[index] = { FieldKind::midiNode };
                         return 0;
                     })
            .On<16> ([this, &described] (void* procedure, IACFUnknown* map, void*, void*, uint32_t*)
                     {
                         described.processProc = procedure;
                         described.properties = mapValues[&Interface::Of (map)->Owner()];
                         return 0;
                     })
            .On<18> ([&fields] (int32_t index, const uint32_t*, uint32_t) { fields[index] = { FieldKind::meters }; return 0; });
        return made;
    }

    Object& MakeMap()
    {
        auto& made = host.AddObject ("map " + std::to_string (maps.size() + 1));
        maps.push_back (&made);
        auto& values = mapValues[&made];

        made.Grant (Ids::mapV1, made.Name() + " v1")
            .On<3> ([&values] (int32_t property, int32_t* value)
                    {
                        const auto found = values.find (property);
                        return found != values.end() && (*value = found->second, true);
                    })
            .On<4> ([&values] (int32_t property, int32_t value) { values[property] = value; return 0; })
            .On<5> ([&values] (int32_t property) { values.erase (property); return 0; });
        return made;
    }

    std::map<Object*, DescribedComponent> componentsDescribed;
    std::map<Object*, std::map<int32_t, int32_t>> mapValues;
};
//==============================================================================
/** Calls entry number entry of an ACF object's interface table, as a host calls the module's
    objects: by position, with the host's own idea of the signature.
*/
template <typename Result, typename... Args>
Result CallEntry (void* object, int entry, Args... args)
{
    using Entry = Result (*) (void*, Args...);
    auto* const table = *static_cast<Entry* const*> (object);
    return table[entry] (object, args...);
}

/** The host's half of an object with a virtual destructor, built as the host's compiler lays
    it out: the first word points to the table, which starts with the destructor's entries and
    goes on with the operations. A compiler on the Itanium C++ ABI (a Linux host) gives the
    destructor two entries; Microsoft's compiler, which builds Windows hosts, one (its scalar
    deleting destructor). The module never destroys host objects through them.
*/
template <typename Self>
struct HostObject
{
    using Entry = void (*)();

   #if defined (_WIN32)
    static constexpr size_t destructorEntries = 1;
   #else
    static constexpr size_t destructorEntries = 2;
   #endif

    /** The table: the destructor's entries, then the operations in order. */
    template <typename... Operations>
    static auto Table (Operations... operations)
    {
        std::array<Entry, destructorEntries + sizeof... (Operations)> table {};
        std::fill_n (table.begin(), destructorEntries, reinterpret_cast<Entry> (&NoDestruction));
        size_t next = destructorEntries;
        ((table[next++] = reinterpret_cast<Entry> (operations)), ...);
        return table;
    }

    /** The operation at position index (0 for the first after the destructor). */
    template <typename Function>
    Function* Operation (size_t index) const   { return reinterpret_cast<Function*> (table[destructorEntries + index]); }

    const Entry* table;
    Self* self;

    static void NoDestruction (HostObject*) {}
};

/** A text the host hands the module to fill (names, value texts): reads back what the module set. */
class HostString
{
public:
    static constexpr uint32_t sizeLimit = 1024;

    /** The pointer the module receives. */
    void* Pointer() noexcept                         { return &raw; }
    const std::string& Text() const noexcept         { return text; }

private:
    using Raw = HostObject<HostString>;

    static uint32_t Size (Raw* r)                    { return static_cast<uint32_t> (r->self->text.size()); }
    static uint32_t SizeLimit (Raw*)                 { return sizeLimit; }
    static const char* Get (Raw* r)                  { return r->self->text.c_str(); }
    static void Set (Raw* r, const char* t)          { r->self->text = t != nullptr ? t : ""; }
    static Raw* AssignText (Raw* r, const char* t)   { Set (r, t); return r; }

    static Raw* AssignString (Raw* r, Raw* other)
    {
        // Another string of the module's: read it through its own table, the third operation (Get).
        Set (r, other->Operation<const char* (Raw*)> (2) (other));
        return r;
    }

    static inline const auto table = Raw::Table (&Size, &SizeLimit, &Get, &Set, &AssignText, &AssignString);

    std::string text;
    Raw raw { table.data(), this };
};

/** One MIDI message as the host lays it out in a node's buffer. */
struct MidiPacket
{
    uint32_t timestamp = 0;
    uint32_t length = 0;
    uint8_t data[4] = {};
    bool isImmediate = false;
};

/** A MIDI node of one algorithm context: the block's messages the module reads, and the
    ones it posts.
*/
class MidiNode
{
public:
    /** The pointer the context holds. */
    void* Pointer() noexcept   { return &raw; }

    std::vector<MidiPacket> messages;
    std::vector<MidiPacket> posted;

    /** Packets in storage of the host's own, handed out in place of messages when set. */
    MidiPacket* hostPackets = nullptr;
    uint32_t numHostPackets = 0;

private:
    struct Stream
    {
        uint32_t size;
        MidiPacket* buffer;
    };

    using Raw = HostObject<MidiNode>;

    static Stream* NodeBuffer (Raw* r)
    {
        auto& node = *r->self;
        node.stream = node.hostPackets != nullptr ? Stream { node.numHostPackets, node.hostPackets }
                                                  : Stream { static_cast<uint32_t> (node.messages.size()), node.messages.data() };
        return &node.stream;
    }

    static int32_t Post (Raw* r, MidiPacket* packet)   { r->self->posted.push_back (*packet); return 0; }

    static inline const auto table = Raw::Table (&NodeBuffer, &Post);

    Stream stream {};
    Raw raw { table.data(), this };
};

/** The host object an effect instance is attached to: a controller running at 48 kHz in
    stereo (versions 1 and 3) and an automation delegate, every call logged.
*/
struct InstanceHost
{
    static constexpr float sampleRate = 48000.0f;
    static constexpr int32_t stemStereo = 0x00010002;

    Host host;
    Object& object = host.AddObject ("instance host");

    InstanceHost()
    {
        object.Grant (Ids::controllerV1, "controller v1")
            .On<4> ([] (float* rate) { *rate = sampleRate; return 0; })
            .On<5> ([] (int32_t* format) { *format = stemStereo; return 0; })
            .On<6> ([] (int32_t* format) { *format = stemStereo; return 0; })
            .On<10> ([] (int32_t) { return 0; })
            .On<12> ([] (int32_t, const void*, uint32_t) { return 0; });
        object.Grant (Ids::controllerV3, "controller v3")
            .On<25> ([] (bool* mainOutputOnly) { *mainOutputOnly = false; return 0; });

        const auto identifier = [] (const char*) { return 0; };
        const auto value = [] (const char*, double) { return 0; };
        object.Grant (Ids::automationDelegateV1, "automation")
            .On<3> (identifier).On<4> (identifier).On<5> (value).On<6> (value).On<7> (identifier).On<8> (identifier);
    }
};
} // namespace ScriptedAax
