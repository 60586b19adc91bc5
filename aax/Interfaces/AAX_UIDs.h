#pragma once

#include "AAX_GUID.h"

/** Every identifier the library asks for, answers or hands to the host, defined once.

    Host interfaces are versioned: each version has its own identifier and never changes
    once published. "Class" identifiers name objects the host creates through its
    object factory; the others name interfaces.
*/

// Object model -------------------------------------------------------------------------
/** IACFUnknown, the identity every ACF object answers. */
inline constexpr AAX_GUID IID_IACFUnknown = AAX::GuidFromText ("00000000-0000-0000-C000-000000000046");

/** The host's object factory, through which the library has the host create objects. */
inline constexpr AAX_GUID AAXIID_HostObjectFactory = AAX::GuidFromText ("382B6A96-7FD0-11D6-BCFE-00306542A024");

// Plug-in side interfaces ----------------------------------------------------------------
/** The effect-parameters interface, versions 1 to 4 (all answered by one object). */
inline constexpr AAX_GUID AAXIID_EffectParameters   = AAX::GuidFromText ("964E333D-334C-533F-C2C7-3834C3C23E3E");
inline constexpr AAX_GUID AAXIID_EffectParametersV2 = AAX::GuidFromText ("F1F47D06-308F-4CC5-9C7C-50A83F8AB813");
inline constexpr AAX_GUID AAXIID_EffectParametersV3 = AAX::GuidFromText ("D2540E9D-9163-42BB-A6FD-81E10EA32498");
inline constexpr AAX_GUID AAXIID_EffectParametersV4 = AAX::GuidFromText ("2E485536-31A3-4697-9C16-E59BF6B28A41");

/** The effect-GUI interface. */
inline constexpr AAX_GUID AAXIID_EffectGUI = AAX::GuidFromText ("964E323D-424C-5E1A-2227-282423222E1E");

/** The plug-in definition the registration hands back to the host. */
inline constexpr AAX_GUID AAXIID_PluginDefinition = AAX::GuidFromText ("00EEF015-7FD0-11D6-8485-00306542A024");

// Run-time host interfaces -----------------------------------------------------------------
inline constexpr AAX_GUID AAXIID_Controller   = AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E");
inline constexpr AAX_GUID AAXIID_ControllerV2 = AAX::GuidFromText ("4C59AA0E-D7C0-4205-8B6C-32468D42D202");
inline constexpr AAX_GUID AAXIID_ControllerV3 = AAX::GuidFromText ("DD6F168C-DA86-44F8-B864-D6CD221926E7");
inline constexpr AAX_GUID AAXIID_ControllerV4 = AAX::GuidFromText ("2E9D35FB-BACC-4B2C-B5D7-C6E851F569BD");
inline constexpr AAX_GUID AAXIID_ControllerV5 = AAX::GuidFromText ("06C6B83E-9D87-4938-8A38-F8E45B10A24A");

/** Host services: one class, created through the factory once per version. */
inline constexpr AAX_GUID AAXCLSID_HostServices   = AAX::GuidFromText ("88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA");
inline constexpr AAX_GUID AAXIID_HostServices     = AAX::GuidFromText ("96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA");
inline constexpr AAX_GUID AAXIID_HostServicesV2   = AAX::GuidFromText ("A207EE9E-B442-11E4-A71E-12E3F512A338");
inline constexpr AAX_GUID AAXIID_HostServicesV3   = AAX::GuidFromText ("12BEA399-9A4F-4353-8098-3916FA71898D");

inline constexpr AAX_GUID AAXIID_AutomationDelegate = AAX::GuidFromText ("9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E");

inline constexpr AAX_GUID AAXIID_Transport   = AAX::GuidFromText ("5CEE4EF4-6337-4359-B63B-FE58DC36543A");
inline constexpr AAX_GUID AAXIID_TransportV2 = AAX::GuidFromText ("203CBD9F-982C-4FE6-A827-07480257AEC3");
inline constexpr AAX_GUID AAXIID_TransportV3 = AAX::GuidFromText ("AF79E815-ECFE-1FB4-8A2E-24AB0EC08EF0");

inline constexpr AAX_GUID AAXIID_ViewContainer   = AAX::GuidFromText ("22DA0BBC-D550-4D5E-8CC6-734483B8837F");
inline constexpr AAX_GUID AAXIID_ViewContainerV2 = AAX::GuidFromText ("9143A0BE-7A79-4D02-AE25-AADBA76A50B2");

inline constexpr AAX_GUID AAXIID_PageTable      = AAX::GuidFromText ("33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64");
inline constexpr AAX_GUID AAXIID_PageTableV2    = AAX::GuidFromText ("D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7");
/** The empty page table the controller has the host create (asked for as version 2). */
inline constexpr AAX_GUID AAXCLSID_EmptyPageTable = AAX::GuidFromText ("DBC22879-A24E-4AC6-9721-938B72D8E81B");

// Description host interfaces --------------------------------------------------------------
inline constexpr AAX_GUID AAXCLSID_Collection = AAX::GuidFromText ("89882C2D-77BC-42EF-707B-7981B7BD0CCA");
inline constexpr AAX_GUID AAXIID_Collection   = AAX::GuidFromText ("96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA");

inline constexpr AAX_GUID AAXIID_DescriptionHost = AAX::GuidFromText ("E5BC71DF-4C1F-4CC4-814A-5A7DD0E70EF5");
inline constexpr AAX_GUID AAXIID_Definition      = AAX::GuidFromText ("E51741F1-7FCF-11D6-AAC3-00306542A024");
inline constexpr AAX_GUID AAXIID_FeatureInfo     = AAX::GuidFromText ("24545609-A7C4-44D4-ABB8-CF13EA9D0BDF");

inline constexpr AAX_GUID AAXCLSID_EffectDescriptor = AAX::GuidFromText ("89872C2D-75BC-423F-401B-F9A1BAAD0CCA");
inline constexpr AAX_GUID AAXIID_EffectDescriptor   = AAX::GuidFromText ("96D42C2D-EBBC-41EF-D1CB-499442E40FDA");
inline constexpr AAX_GUID AAXIID_EffectDescriptorV2 = AAX::GuidFromText ("41ECCC52-416B-4072-84BD-40B05210A74C");

inline constexpr AAX_GUID AAXCLSID_ComponentDescriptor = AAX::GuidFromText ("94872C3D-95BC-413D-D0DB-D9B12AAD0CCA");
inline constexpr AAX_GUID AAXIID_ComponentDescriptor   = AAX::GuidFromText ("96E42C2D-E2BC-51EF-61C7-48994AEB0CDA");
inline constexpr AAX_GUID AAXIID_ComponentDescriptorV2 = AAX::GuidFromText ("1895259E-AAA9-4F0F-A985-149837B76F89");
inline constexpr AAX_GUID AAXIID_ComponentDescriptorV3 = AAX::GuidFromText ("979CFCD4-2BCB-43AE-9CD0-2D0ECD2ADCD5");

inline constexpr AAX_GUID AAXCLSID_PropertyMap = AAX::GuidFromText ("A587AD3D-D53C-4ADC-D0DD-D9D12DDDDCDA");
inline constexpr AAX_GUID AAXIID_PropertyMap   = AAX::GuidFromText ("96EE2C2D-EECC-5EFF-E2D7-E849E3E2EEEE");
inline constexpr AAX_GUID AAXIID_PropertyMapV2 = AAX::GuidFromText ("7177DF80-7C9C-11E2-B92A-0800200C9A66");
inline constexpr AAX_GUID AAXIID_PropertyMapV3 = AAX::GuidFromText ("6D4AB208-D34B-4368-B4F1-58BC243F45C9");

// Host features --------------------------------------------------------------------------
/** The host's stem-format support, asked for while the plug-in describes its components. */
inline constexpr AAX_GUID AAXATTR_ClientFeature_StemFormat = AAX::GuidFromText ("729DD3E6-D3DC-484C-9169-F064A012601D");
