/*
 * Compile-time AAX GUIDs that a scripted test host matches against incoming requests or hands out
 * when it creates objects. Most entries come in groups: a class identifier followed by the
 * interface versions the host recognises for it. Because the header declares them inline
 * constexpr, every test source that includes it shares one definition of each, and the text is
 * parsed when the code is built.
 */
#pragma once

#include <AAX_GUID.h>

/** The identifiers a scripted host answers or creates objects for, as
    the host knows them (independent of the library's own table).
*/
namespace ScriptedAax::Ids
{
// The factory identifier stands alone; every other group follows it.
inline constexpr AAX_GUID factory = AAX::GuidFromText ("382B6A96-7FD0-11D6-BCFE-00306542A024");

// One class identifier, then the versions the host can answer queries for.
inline constexpr AAX_GUID servicesClass = AAX::GuidFromText ("88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA");
inline constexpr AAX_GUID servicesV1 = AAX::GuidFromText ("96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA");
inline constexpr AAX_GUID servicesV3 = AAX::GuidFromText ("12BEA399-9A4F-4353-8098-3916FA71898D");

// These have no class identifier of their own and are matched only by version.
inline constexpr AAX_GUID controllerV1 = AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E");
inline constexpr AAX_GUID controllerV3 = AAX::GuidFromText ("DD6F168C-DA86-44F8-B864-D6CD221926E7");
inline constexpr AAX_GUID automationDelegateV1 = AAX::GuidFromText ("9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E");

// Identifiers the host checks for while a plug-in describes itself, including the feature info and
// stem format queries.
inline constexpr AAX_GUID pluginDefinition = AAX::GuidFromText ("00EEF015-7FD0-11D6-8485-00306542A024");
inline constexpr AAX_GUID descriptionHost = AAX::GuidFromText ("E5BC71DF-4C1F-4CC4-814A-5A7DD0E70EF5");
inline constexpr AAX_GUID definition = AAX::GuidFromText ("E51741F1-7FCF-11D6-AAC3-00306542A024");
inline constexpr AAX_GUID featureInfoV1 = AAX::GuidFromText ("24545609-A7C4-44D4-ABB8-CF13EA9D0BDF");
inline constexpr AAX_GUID stemFormatFeature = AAX::GuidFromText ("729DD3E6-D3DC-484C-9169-F064A012601D");

// Each remaining group repeats the pattern of one class identifier followed by its numbered
// versions.
inline constexpr AAX_GUID collectionClass = AAX::GuidFromText ("89882C2D-77BC-42EF-707B-7981B7BD0CCA");
inline constexpr AAX_GUID collectionV1 = AAX::GuidFromText ("96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA");

inline constexpr AAX_GUID effectClass = AAX::GuidFromText ("89872C2D-75BC-423F-401B-F9A1BAAD0CCA");
inline constexpr AAX_GUID effectV1 = AAX::GuidFromText ("96D42C2D-EBBC-41EF-D1CB-499442E40FDA");
inline constexpr AAX_GUID effectV2 = AAX::GuidFromText ("41ECCC52-416B-4072-84BD-40B05210A74C");

// Three versions are listed here, so the host can recognise a request for any of them.
inline constexpr AAX_GUID componentClass = AAX::GuidFromText ("94872C3D-95BC-413D-D0DB-D9B12AAD0CCA");
inline constexpr AAX_GUID componentV1 = AAX::GuidFromText ("96E42C2D-E2BC-51EF-61C7-48994AEB0CDA");
inline constexpr AAX_GUID componentV2 = AAX::GuidFromText ("1895259E-AAA9-4F0F-A985-149837B76F89");
inline constexpr AAX_GUID componentV3 = AAX::GuidFromText ("979CFCD4-2BCB-43AE-9CD0-2D0ECD2ADCD5");

// The last three map identifiers do not follow the text pattern of the first, so each must be
// copied exactly.
inline constexpr AAX_GUID mapClass = AAX::GuidFromText ("A587AD3D-D53C-4ADC-D0DD-D9D12DDDDCDA");
inline constexpr AAX_GUID mapV1 = AAX::GuidFromText ("96EE2C2D-EECC-5EFF-E2D7-E849E3E2EEEE");
inline constexpr AAX_GUID mapV2 = AAX::GuidFromText ("7177DF80-7C9C-11E2-B92A-0800200C9A66");
inline constexpr AAX_GUID mapV3 = AAX::GuidFromText ("6D4AB208-D34B-4368-B4F1-58BC243F45C9");
} // namespace ScriptedAax::Ids
