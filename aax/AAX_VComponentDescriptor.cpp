/*
 * Presents the host's component descriptor to the plug-in and registers its processing procedures.
 * The constructor creates the host descriptor through the factory and queries the V2 and V3
 * interfaces only if that worked. Most methods forward to the base interface; HostOpD forwards to
 * V2. AddProceduresFromProperties uses the V3 host call when it is available. Otherwise it reads
 * the procedure pointers from a property map itself and registers a native procedure, a named one,
 * or both. Property maps made here, copies included, are owned and deleted with the descriptor.
 */
#include "Interfaces/AAX_VComponentDescriptor.h"

#include <vector>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VPropertyMap.h"

namespace
{
/** The property ids a map copy covers. */
constexpr int32_t firstCopiedProperty = 10;
// CopyPropertyMap visits every id from firstCopiedProperty up to this one inclusive, 392 ids; ids
// outside the range are not copied.
constexpr int32_t lastCopiedProperty = 401;

/** Where the host's assertion log places this file's two checks. */
constexpr const char* assertionSourcePath = "Libs\\AAXLibrary\\source\\AAX_VComponentDescriptor";
// Each check in MapForNativeProcedure reports its line number together with assertionSourcePath.
constexpr int32_t bufferLengthReadLine = 89;
constexpr int32_t bufferLengthRemovedLine = 93;

/** The companions of the two kinds of procedure: pointer values the map may hold. */
constexpr auto nativeInstanceInitProc = static_cast<AAX_EProperty> (37);
constexpr auto nativeBackgroundProc = static_cast<AAX_EProperty> (38);
constexpr auto namedInstanceInitProc = static_cast<AAX_EProperty> (41);
constexpr auto namedBackgroundProc = static_cast<AAX_EProperty> (42);

// Turns a failed read into null, for the optional init and background procedures.
const void* ReadPointerOrNull (const AAX_IPropertyMap& map, AAX_EProperty property)
{
    const void* value = nullptr;
    return map.ReadPointer (property, &value) ? value : nullptr;
}

/** A pointer the registration needs; a missing one is traced and registration goes on with null. */
const void* ReadRequiredPointer (const AAX_IPropertyMap& map, AAX_EProperty property, const char* propertyName)
{
    const void* value = nullptr;

    if (! map.ReadPointer (property, &value))
    {
        // A failed read is traced and null is returned; the caller still registers using that
        // null.
        AAX::TraceMessage (AAX::tracePriorityNormal,
                           "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for %s", propertyName);
        return nullptr;
    }

    return value;
}

// Presence test only: the value read is discarded.
bool HasValue (const AAX_IPropertyMap& map, AAX_EProperty property)
{
    AAX_CPropertyValue value = 0;
    return map.GetProperty (property, &value);
}
} // namespace

//==============================================================================
AAX_VComponentDescriptor::AAX_VComponentDescriptor (IACFUnknown* host)
{
    // The raw host object is held so that property maps can be created from it later.
    mHostObject.Hold (host);
    mIComponentDescriptor.CreateThroughFactoryOf (host, AAXCLSID_ComponentDescriptor, AAXIID_ComponentDescriptor);

    // V2 and V3 are queried only from a created descriptor; when creation fails, all three stay
    // empty.
    if (mIComponentDescriptor)
    {
        mIComponentDescriptorV2.Query (mIComponentDescriptor.Get(), AAXIID_ComponentDescriptorV2);
        mIComponentDescriptorV3.Query (mIComponentDescriptor.Get(), AAXIID_ComponentDescriptorV3);
    }
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor()
{
    // Deletes every map made by NewPropertyMap, including copies that CopyPropertyMap handed out.
    mPropertyMaps.DeleteAll();
}

//==============================================================================
using Host = AAX_IACFComponentDescriptor;

AAX_Result AAX_VComponentDescriptor::HostOpA()                                   { return mIComponentDescriptor.Forward (&Host::HostOpA, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VComponentDescriptor::AddAudioIn (AAX_CFieldIndex field)          { return mIComponentDescriptor.Forward (&Host::AddAudioIn, AAX_ERROR_NULL_OBJECT, field); }
AAX_Result AAX_VComponentDescriptor::AddAudioOut (AAX_CFieldIndex field)         { return mIComponentDescriptor.Forward (&Host::AddAudioOut, AAX_ERROR_NULL_OBJECT, field); }
AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex field) { return mIComponentDescriptor.Forward (&Host::AddAudioBufferLength, AAX_ERROR_NULL_OBJECT, field); }
AAX_Result AAX_VComponentDescriptor::HostOpB()                                   { return mIComponentDescriptor.Forward (&Host::HostOpB, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VComponentDescriptor::HostOpC()                                   { return mIComponentDescriptor.Forward (&Host::HostOpC, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VComponentDescriptor::AddSideChainIn (AAX_CFieldIndex field)      { return mIComponentDescriptor.Forward (&Host::AddSideChainIn, AAX_ERROR_NULL_OBJECT, field); }

AAX_Result AAX_VComponentDescriptor::AddDataInPort (AAX_CFieldIndex field, uint32_t size, int32_t value)
{
    return mIComponentDescriptor.Forward (&Host::AddDataInPort, AAX_ERROR_NULL_OBJECT, field, size, value);
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem (int32_t value, int32_t stemFormat, const char* name)
{
    return mIComponentDescriptor.Forward (&Host::AddAuxOutputStem, AAX_ERROR_NULL_OBJECT, value, stemFormat, name);
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData (AAX_CFieldIndex field, uint32_t size, int32_t value)
{
    return mIComponentDescriptor.Forward (&Host::AddPrivateData, AAX_ERROR_NULL_OBJECT, field, size, value);
}

// Falls back to AAX_ERROR_UNIMPLEMENTED instead of AAX_ERROR_NULL_OBJECT; V2 can be absent even
// when the base descriptor exists.
AAX_Result AAX_VComponentDescriptor::HostOpD()   { return mIComponentDescriptorV2.Forward (&AAX_IACFComponentDescriptor_V2::HostOpD, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VComponentDescriptor::HostOpE()   { return mIComponentDescriptor.Forward (&Host::HostOpE, AAX_ERROR_NULL_OBJECT); }

AAX_Result AAX_VComponentDescriptor::AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIds, uint32_t meterCount)
{
    return mIComponentDescriptor.Forward (&Host::AddMeters, AAX_ERROR_NULL_OBJECT, field, meterIds, meterCount);
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask)
{
    // The MIDI node type goes to the host as its int32_t value.
    return mIComponentDescriptor.Forward (&Host::AddMIDINode, AAX_ERROR_NULL_OBJECT, field, static_cast<int32_t> (nodeType), name, channelMask);
}

AAX_Result AAX_VComponentDescriptor::HostOpF()   { return mIComponentDescriptor.Forward (&Host::HostOpF, AAX_ERROR_NULL_OBJECT); }

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    // CopyPropertyMap treats a null result from here as failure.
    return mPropertyMaps.Keep (AAX_VPropertyMap::CreateFromHost (mHostObject.Get()));
}

AAX_IPropertyMap* AAX_VComponentDescriptor::CopyPropertyMap (const AAX_IPropertyMap& source)
{
    auto* const copy = NewPropertyMap();

    if (copy == nullptr)
        return nullptr;

    // For each id a plain value is tried first, and a pointer only if that read fails, so an id is
    // copied at most once; ids with neither are skipped.
    for (auto id = firstCopiedProperty; id <= lastCopiedProperty; ++id)
    {
        const auto property = static_cast<AAX_EProperty> (id);
        AAX_CPropertyValue value = 0;
        const void* pointer = nullptr;

        if (source.GetProperty (property, &value))
            copy->AddProperty (property, value);
        else if (source.ReadPointer (property, &pointer))
            copy->WritePointer (property, pointer);
    }

    return copy;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                                           void* instanceInitProc, void* backgroundProc, AAX_CTypeID* procedureId)
{
    // The process procedure is passed as void*, and the map is unwrapped to the host interface
    // beneath the wrapper.
    return mIComponentDescriptor.Forward (&Host::AddProcessProc_Native, AAX_ERROR_NULL_OBJECT,
                                          reinterpret_cast<void*> (processProc), AAX_VPropertyMap::HostInterfaceOf (properties),
                                          instanceInitProc, backgroundProc, procedureId);
}

AAX_Result AAX_VComponentDescriptor::AddNamedProcedure (const char* libraryFileName, const char* procedureName,
                                                       AAX_IPropertyMap* properties, void* instanceInitProc,
                                                       void* backgroundProc, AAX_CTypeID* procedureId)
{
    return mIComponentDescriptor.Forward (&Host::AddNamedProcedure, AAX_ERROR_NULL_OBJECT, libraryFileName, procedureName,
                                          AAX_VPropertyMap::HostInterfaceOf (properties), instanceInitProc, backgroundProc, procedureId);
}

//==============================================================================
AAX_Result AAX_VComponentDescriptor::AddProceduresFromProperties (AAX_IPropertyMap* properties, AAX_CTypeID* procedureIds, int32_t capacity)
{
    // With V3 the host reads the procedures from the map itself and fills procedureIds, so the
    // manual path below runs only without V3.
    if (mIComponentDescriptorV3)
        return mIComponentDescriptorV3.Get()->AddProceduresFromProperties (AAX_VPropertyMap::HostInterfaceOf (properties), procedureIds, capacity);

    // Without V3, a null map or a missing base descriptor falls through to AAX_ERROR_NULL_OBJECT.
    if (mIComponentDescriptor && properties != nullptr)
        return ManuallyAddProcessProcs (*properties, procedureIds, capacity);

    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::ManuallyAddProcessProcs (AAX_IPropertyMap& properties, AAX_CTypeID* procedureIds, int32_t capacity)
{
    // The kind of procedure follows from which plug-in IDs the map holds. A Native or AudioSuite
    // ID adds one native procedure, and a TI ID adds one named procedure. Example: a map with
    // Native and TI IDs registers both and reports two identifiers.
    const auto hasNative = HasValue (properties, AAX_eProperty_PlugInID_Native);
    const auto hasAudioSuite = HasValue (properties, AAX_eProperty_PlugInID_AudioSuite);
    const auto hasNamed = HasValue (properties, AAX_eProperty_PlugInID_TI);

    std::vector<AAX_CTypeID> added;

    // Native and AudioSuite share one native procedure; having both IDs still adds only one.
    if (hasNative || hasAudioSuite)
    {
        const auto* const processProc = ReadRequiredPointer (properties, AAX_eProperty_NativeProcessProc, "AAX_eProperty_NativeProcessProc");
        auto* const instanceInitProc = const_cast<void*> (ReadPointerOrNull (properties, nativeInstanceInitProc));
        auto* const backgroundProc = const_cast<void*> (ReadPointerOrNull (properties, nativeBackgroundProc));

        AAX_CTypeID procedureId = 0;
        // MapForNativeProcedure may pass a copy without the audio buffer length in place of the
        // map itself.
        const auto result = AddProcessProc_Native (reinterpret_cast<AAX_CProcessProc> (const_cast<void*> (processProc)),
                                                   MapForNativeProcedure (properties),
                                                   instanceInitProc, backgroundProc, &procedureId);
        // A failure returns at once and procedureIds is not written; a procedure already added
        // before the failure stays registered.
        if (result != AAX_SUCCESS)
            return result;

        added.push_back (procedureId);
    }

    if (hasNamed)
    {
        // The library file name and procedure name are stored in the map as pointers and are cast
        // back to C strings below.
        const auto* const libraryFileName = ReadRequiredPointer (properties, AAX_eProperty_TIDLLFileName, "AAX_eProperty_TIDLLFileName");
        const auto* const procedureName = ReadRequiredPointer (properties, AAX_eProperty_TIProcessProc, "AAX_eProperty_TIProcessProc");
        auto* const instanceInitProc = const_cast<void*> (ReadPointerOrNull (properties, namedInstanceInitProc));
        auto* const backgroundProc = const_cast<void*> (ReadPointerOrNull (properties, namedBackgroundProc));

        AAX_CTypeID procedureId = 0;
        // The named procedure gets the original map, audio buffer length included.
        const auto result = AddNamedProcedure (static_cast<const char*> (libraryFileName), static_cast<const char*> (procedureName),
                                               &properties, instanceInitProc, backgroundProc, &procedureId);
        if (result != AAX_SUCCESS)
            return result;

        added.push_back (procedureId);
    }

    // A null procedureIds only skips reporting; the procedures are already registered.
    if (procedureIds == nullptr)
        return AAX_SUCCESS;

    // The identifiers are followed by a 0, so the array needs one entry more than there are procedures.
    if (capacity <= static_cast<int32_t> (added.size()))
        return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;

    // Example: two procedures need a capacity of at least 3, with entries 0 and 1 for the
    // identifiers and entry 2 for the 0. A capacity of 2 returns
    // AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW even though both procedures are registered.
    for (size_t i = 0; i < added.size(); ++i)
        procedureIds[i] = added[i];

    // When no ID matched, added is empty and only the 0 is written at index 0, which needs a
    // capacity of at least 1.
    procedureIds[added.size()] = 0;
    return AAX_SUCCESS;
}

AAX_IPropertyMap* AAX_VComponentDescriptor::MapForNativeProcedure (AAX_IPropertyMap& properties)
{
    // Without an audio buffer length the map is used as it is. Only when a length is present is a
    // copy made, so that the length can be removed from what the native procedure receives.
    if (! HasValue (properties, AAX_eProperty_AudioBufferLength))
        return &properties;

    auto* const copy = CopyPropertyMap (properties);

    // If copying fails, the original map is used with its length. A copy that has no host
    // interface still stays in mPropertyMaps until the descriptor is destroyed.
    if (copy == nullptr || copy->HostInterface() == nullptr)
        return &properties;

    if (! HasValue (*copy, AAX_eProperty_AudioBufferLength))
    {
        // The copy should hold the length just found in the original; if it does not, the mismatch
        // is reported and the original map is used.
        AAX::ReportAssertion (assertionSourcePath, bufferLengthReadLine, "0 != gotPropertySuccess");
        return &properties;
    }

    // A failed removal is only reported; the copy is returned anyway, possibly still holding the
    // length.
    if (copy->RemoveValue (AAX_eProperty_AudioBufferLength) != AAX_SUCCESS)
        AAX::ReportAssertion (assertionSourcePath, bufferLengthRemovedLine, "AAX_SUCCESS == removeNativeAudioBufferLengthResult");

    return copy;
}
