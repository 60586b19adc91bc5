#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_OwnedProxies.h"

class AAX_VPropertyMap;

/** The library's proxy of the host's record of one audio-processing component.

    Made and owned by an effect descriptor; owns the property maps made through it, copies
    included. Holds a reference on the collection's host object while it lives.
*/
class AAX_VComponentDescriptor  : public AAX_IComponentDescriptor
{
public:
    /** Throws AAX::resultPointerError when the host grants its factory as null. */
    explicit AAX_VComponentDescriptor (IACFUnknown* host);
    ~AAX_VComponentDescriptor() override;

    using AAX_IComponentDescriptor::AddProcessProc_Native;

    AAX_Result HostOpA() override;
    AAX_Result AddAudioIn (AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) override;
    AAX_Result HostOpB() override;
    AAX_Result HostOpC() override;
    AAX_Result AddSideChainIn (AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t size, int32_t value = 0) override;
    AAX_Result AddAuxOutputStem (int32_t value, int32_t stemFormat, const char* name) override;
    AAX_Result AddPrivateData (AAX_CFieldIndex field, uint32_t size, int32_t value = 0) override;
    AAX_Result HostOpD() override;
    AAX_Result HostOpE() override;
    AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIds, uint32_t meterCount) override;
    AAX_Result AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask) override;
    AAX_Result HostOpF() override;
    AAX_IPropertyMap* NewPropertyMap() override;

    /** A new map owned by this component with every value (ids 10 to 401) of the source, or
        null when no map can be made.
    */
    AAX_IPropertyMap* CopyPropertyMap (const AAX_IPropertyMap& source) override;

    AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties = nullptr,
                                      void* instanceInitProc = nullptr, void* backgroundProc = nullptr,
                                      AAX_CTypeID* procedureId = nullptr) override;
    AAX_Result AddNamedProcedure (const char* libraryFileName, const char* procedureName,
                                  AAX_IPropertyMap* properties, void* instanceInitProc,
                                  void* backgroundProc, AAX_CTypeID* procedureId) override;

    /** With version 3 the host reads the map itself; with only version 1 the procedures are
        added one by one (ManuallyAddProcessProcs); otherwise AAX_ERROR_NULL_OBJECT.
    */
    AAX_Result AddProceduresFromProperties (AAX_IPropertyMap* properties, AAX_CTypeID* procedureIds, int32_t capacity) override;

    /** Adds the native procedure (properties 13 or 14) and the one in a named library file
        (property 15) that the map names, and writes their identifiers, then a 0, to the
        array. AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW when it has no room for them all (nothing is
        written; the procedures stay added); a host error is returned at once.
    */
    AAX_Result ManuallyAddProcessProcs (AAX_IPropertyMap& properties, AAX_CTypeID* procedureIds, int32_t capacity);

    /** The host's descriptor (version 1), without an added reference. */
    [[nodiscard]] IACFUnknown* HostDescriptor() const noexcept   { return mIComponentDescriptor.Get(); }

private:
    /** The map to register the native procedure with: a copy without the audio buffer length
        when the map has one, since that property is the host's to set.
    */
    AAX_IPropertyMap* MapForNativeProcedure (AAX_IPropertyMap& properties);

    AAX::HostReference<IACFUnknown> mHostObject;
    AAX::HostReference<AAX_IACFComponentDescriptor> mIComponentDescriptor;
    AAX::HostReference<AAX_IACFComponentDescriptor_V2> mIComponentDescriptorV2;
    AAX::HostReference<AAX_IACFComponentDescriptor_V3> mIComponentDescriptorV3;
    AAX::OwnedProxies<AAX_VPropertyMap> mPropertyMaps;

    AAX_VComponentDescriptor (const AAX_VComponentDescriptor&) = delete;
    AAX_VComponentDescriptor& operator= (const AAX_VComponentDescriptor&) = delete;
};
