#pragma once

#include "AAX_Enums.h"

class AAX_IPropertyMap;

/** Describes one audio-processing component of an effect: the fields of its algorithm
    context, its process procedure and its properties.

    Implemented by the library's component-descriptor proxy; owned by the effect descriptor
    that made it.
*/
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpA() = 0;

    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpB() = 0;
    virtual AAX_Result HostOpC() = 0;

    virtual AAX_Result AddSideChainIn (AAX_CFieldIndex field) = 0;

    /** A data port of the given byte size. */
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t size, int32_t value = 0) = 0;

    /** An extra output stem; the first value is always 0. */
    virtual AAX_Result AddAuxOutputStem (int32_t value, int32_t stemFormat, const char* name) = 0;

    /** A field of private data of the given byte size. */
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, uint32_t size, int32_t value = 0) = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpD() = 0;
    virtual AAX_Result HostOpE() = 0;

    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIds, uint32_t meterCount) = 0;
    virtual AAX_Result AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpF() = 0;

    /** A new property map owned by this descriptor. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;

    /** A new property map owned by this descriptor, holding the source's values. */
    virtual AAX_IPropertyMap* CopyPropertyMap (const AAX_IPropertyMap& source) = 0;

    /** Registers the component's audio callback with its properties. */
    virtual AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc,
                                              AAX_IPropertyMap* properties = nullptr,
                                              void* instanceInitProc = nullptr,
                                              void* backgroundProc = nullptr,
                                              AAX_CTypeID* procedureId = nullptr) = 0;

    /** Registers a process procedure found by name in a library file. */
    virtual AAX_Result AddNamedProcedure (const char* libraryFileName, const char* procedureName,
                                          AAX_IPropertyMap* properties, void* instanceInitProc,
                                          void* backgroundProc, AAX_CTypeID* procedureId) = 0;

    /** Registers the procedures the map's properties name. */
    virtual AAX_Result AddProceduresFromProperties (AAX_IPropertyMap* properties, AAX_CTypeID* procedureIds,
                                                    int32_t capacity) = 0;

    /** Registers an audio callback taking the component's own context type. */
    template <typename Context>
    AAX_Result AddProcessProc_Native (void (AAX_CALLBACK* processProc) (Context* const instancesBegin[], const void* const instancesEnd),
                                      AAX_IPropertyMap* properties = nullptr)
    {
        // The host calls the callback with the context layout described by the fields above.
        return AddProcessProc_Native (reinterpret_cast<AAX_CProcessProc> (processProc), properties);
    }
};
