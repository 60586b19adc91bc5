#pragma once

#include "AAX.h"

/** Enumerations shared with the host.

    Where the product fixes a value (property identifiers, stem-format guard values, support
    levels, parameter kinds, creation selectors) it is used here; the other values only need to
    be distinct for the library and JUCE's AAX wrapper, and stand until a host says otherwise.
*/

//==============================================================================
/** A stem format: the format's index in bits 16 to 31 (a signed 16-bit number) and its
    channel count in bits 0 to 15.
*/
#define AAX_STEM_FORMAT(index, channelCount) \
    (static_cast<int32_t> ((static_cast<uint32_t> (static_cast<uint16_t> (index)) << 16) | static_cast<uint16_t> (channelCount)))

#define AAX_STEM_FORMAT_INDEX(stemFormat) \
    (static_cast<int16_t> (static_cast<uint16_t> (static_cast<uint32_t> (stemFormat) >> 16)))

#define AAX_STEM_FORMAT_CHANNEL_COUNT(stemFormat) \
    (static_cast<uint16_t> (static_cast<uint32_t> (stemFormat) & 0xFFFFu))

enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_Mono        = AAX_STEM_FORMAT (0, 1),
    AAX_eStemFormat_Stereo      = AAX_STEM_FORMAT (1, 2),
    AAX_eStemFormat_LCR         = AAX_STEM_FORMAT (2, 3),
    AAX_eStemFormat_LCRS        = AAX_STEM_FORMAT (3, 4),
    AAX_eStemFormat_Quad        = AAX_STEM_FORMAT (4, 4),
    AAX_eStemFormat_5_0         = AAX_STEM_FORMAT (5, 5),
    AAX_eStemFormat_5_1         = AAX_STEM_FORMAT (6, 6),
    AAX_eStemFormat_6_0         = AAX_STEM_FORMAT (7, 6),
    AAX_eStemFormat_6_1         = AAX_STEM_FORMAT (8, 7),
    AAX_eStemFormat_7_0_SDDS    = AAX_STEM_FORMAT (9, 7),
    AAX_eStemFormat_7_1_SDDS    = AAX_STEM_FORMAT (10, 8),
    AAX_eStemFormat_7_0_DTS     = AAX_STEM_FORMAT (11, 7),
    AAX_eStemFormat_7_1_DTS     = AAX_STEM_FORMAT (12, 8),
    AAX_eStemFormat_7_0_2       = AAX_STEM_FORMAT (13, 9),
    AAX_eStemFormat_7_1_2       = AAX_STEM_FORMAT (14, 10),
    AAX_eStemFormat_Ambi_1_ACN  = AAX_STEM_FORMAT (15, 4),
    AAX_eStemFormat_Ambi_2_ACN  = AAX_STEM_FORMAT (16, 9),
    AAX_eStemFormat_Ambi_3_ACN  = AAX_STEM_FORMAT (17, 16),
    AAX_eStemFormat_Reserved_1  = AAX_STEM_FORMAT (18, 0),
    AAX_eStemFormat_Reserved_2  = AAX_STEM_FORMAT (19, 0),
    AAX_eStemFormat_Reserved_3  = AAX_STEM_FORMAT (20, 0),
    AAX_eStemFormatNum          = 21,

    // Outside the index range on purpose: the property map lets these two through its
    // stem-format check.
    AAX_eStemFormat_None        = static_cast<int32_t> (0xFFFF0000u),
    AAX_eStemFormat_Any         = static_cast<int32_t> (0xFF9C0000u),

    AAX_eStemFormat_INT32_MAX   = 0x7FFFFFFF
};

//==============================================================================
/** Property identifiers of descriptors and property maps. */
enum AAX_EProperty : int32_t
{
    AAX_eProperty_ManufacturerID                    = 10,
    AAX_eProperty_ProductID                         = 11,
    AAX_eProperty_PlugInID_Native                   = 13,
    AAX_eProperty_PlugInID_AudioSuite               = 14,
    AAX_eProperty_PlugInID_TI                       = 15,
    AAX_eProperty_NativeProcessProc                 = 36,
    AAX_eProperty_TIDLLFileName                     = 39,
    AAX_eProperty_TIProcessProc                     = 40,
    AAX_eProperty_InputStemFormat                   = 51,
    AAX_eProperty_OutputStemFormat                  = 52,
    AAX_eProperty_AudioBufferLength                 = 54,
    AAX_eProperty_CanBypass                         = 60,
    AAX_eProperty_SupportsSideChainInput            = 61,
    AAX_eProperty_SupportsSaveRestore               = 62,
    AAX_eProperty_Constraint_MultiMonoSupport       = 70,
    AAX_eProperty_Constraint_AlwaysProcess          = 71,
    AAX_eProperty_Constraint_DoNotApplyDefaultSettings = 72,
    AAX_eProperty_Meter_Type                        = 80,
    AAX_eProperty_Meter_Orientation                 = 81
};

/** The host's answer to a feature query. */
enum AAX_ESupportLevel : int32_t
{
    AAX_eSupportLevel_Supported     = 2,   ///< as a feature property: the format is available
    AAX_eSupportLevel_ByProperty    = 4    ///< the feature's properties tell what is supported
};

//==============================================================================
/** Selectors under which an effect descriptor records its two creation routines. */
inline constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectParameters = 0;
inline constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectGUI = 1;

/** Parameter kinds. */
enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Discrete     = 0,
    AAX_eParameterType_Continuous   = 1
};

/** Orientation flags of a parameter's controls; stored for the host, not interpreted. */
enum AAX_EParameterOrientationBits : int32_t
{
    AAX_eParameterOrientation_BottomMinTopMax       = 0,
    AAX_eParameterOrientation_TopMinBottomMax       = 1 << 0,
    AAX_eParameterOrientation_LeftMinRightMax       = 0,
    AAX_eParameterOrientation_RightMinLeftMax       = 1 << 1,
    AAX_eParameterOrientation_RotarySingleDotMode   = 0,
    AAX_eParameterOrientation_RotaryLeftMinRightMax = 0,
    AAX_eParameterOrientation_RotaryRightMinLeftMax = 1 << 3
};

/** Where a value update comes from; the library does not look at it. */
enum AAX_EUpdateSource : int32_t
{
};

//==============================================================================
enum AAX_EMeterType : int32_t
{
    AAX_eMeterType_Input,
    AAX_eMeterType_Output,
    AAX_eMeterType_CLGain,
    AAX_eMeterType_EGGain,
    AAX_eMeterType_Analysis,
    AAX_eMeterType_Other
};

enum AAX_EMeterOrientation : int32_t
{
    AAX_eMeterOrientation_TopRight = 1
};

enum AAX_EHighlightColor : int32_t
{
    AAX_eHighlightColor_Red,
    AAX_eHighlightColor_Blue,
    AAX_eHighlightColor_Green,
    AAX_eHighlightColor_Yellow,
    AAX_eHighlightColor_Num
};

//==============================================================================
/** Notifications the host sends to an effect (four-character codes). */
enum AAX_ENotificationEvent : AAX_CTypeID
{
    AAX_eNotificationEvent_ASPreviewState               = 0x41535076,   // 'ASPv'
    AAX_eNotificationEvent_EnteringOfflineMode          = 0x4F666649,   // 'OffI'
    AAX_eNotificationEvent_ExitingOfflineMode           = 0x4F66664F,   // 'OffO'
    AAX_eNotificationEvent_ASProcessingState            = 0x41535072,   // 'ASPr'
    AAX_eNotificationEvent_TrackNameChanged             = 0x54724E6D,   // 'TrNm'
    AAX_eNotificationEvent_SideChainBeingConnected      = 0x5343436E,   // 'SCCn'
    AAX_eNotificationEvent_SideChainBeingDisconnected   = 0x53434463    // 'SCDc'
};

/** The processing state an offline pass reports with AAX_eNotificationEvent_ASProcessingState. */
enum AAX_EProcessingState : int32_t
{
    AAX_eProcessingState_StartPass,
    AAX_eProcessingState_BeginPassGroup
};

/** Largest audio block, as a power of two: 1 << 10 = 1024 samples. */
enum AAX_EAudioBufferLength : int32_t
{
    AAX_eAudioBufferLength_Max = 10
};

/** Response curves a host may ask an effect for (four-character codes). */
enum AAX_ECurveType : AAX_CTypeID
{
    AAX_eCurveType_EQ           = 0x41584551,   // 'AXEQ'
    AAX_eCurveType_Dynamics     = 0x41584479,   // 'AXDy'
    AAX_eCurveType_Reduction    = 0x41585264    // 'AXRd'
};

/** Time-code rate codes; the library passes them through from the host. */
enum AAX_EFrameRate : int32_t
{
};

/** Kinds of native view a host's view container holds. */
enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL    = 0,
    AAX_eViewContainer_Type_NSView  = 1,
    AAX_eViewContainer_Type_HWND    = 3
};

/** Modifier-key bits a view container reports. */
enum AAX_EModifiers : uint32_t
{
    AAX_eModifiers_Shift    = 1u << 0,
    AAX_eModifiers_Alt      = 1u << 2
};

/** MIDI node kinds of a component. */
enum AAX_EMIDINodeType : int32_t
{
    AAX_eMIDINodeType_LocalInput,
    AAX_eMIDINodeType_LocalOutput
};
