/*
 * Reads the host's transport state: the constructor queries three transport versions on the host
 * object, and each method forwards its output pointers, plus a sample position where one is given,
 * to the version that has the operation. Base-version reads fall back to AAX_ERROR_NULL_OBJECT, V2
 * and V3 reads to AAX_ERROR_UNIMPLEMENTED.
 */
#include "Interfaces/AAX_VTransport.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"

AAX_VTransport::AAX_VTransport (IACFUnknown* host)
{
    // Each query stands alone, so a host with only the base transport still answers tempo, meter,
    // play state and positions.
    mITransport.Query (host, AAXIID_Transport);
    mITransportV2.Query (host, AAXIID_TransportV2);
    mITransportV3.Query (host, AAXIID_TransportV3);
}

AAX_Result AAX_VTransport::GetCurrentTempo (double* beatsPerMinute) const
{
    return mITransport.Forward (&AAX_IACFTransport::ReadTempo, AAX_ERROR_NULL_OBJECT, beatsPerMinute);
}

AAX_Result AAX_VTransport::GetCurrentMeter (int32_t* numerator, int32_t* denominator) const
{
    return mITransport.Forward (&AAX_IACFTransport::ReadMeter, AAX_ERROR_NULL_OBJECT, numerator, denominator);
}

AAX_Result AAX_VTransport::IsTransportPlaying (bool* isPlaying) const
{
    return mITransport.Forward (&AAX_IACFTransport::ReadPlaying, AAX_ERROR_NULL_OBJECT, isPlaying);
}

AAX_Result AAX_VTransport::GetCurrentTickPosition (int64_t* ticks) const
{
    return mITransport.Forward (&AAX_IACFTransport::HostOpA, AAX_ERROR_NULL_OBJECT, ticks);
}

AAX_Result AAX_VTransport::GetCurrentLoopPosition (bool* isLooping, int64_t* loopStartTick, int64_t* loopEndTick) const
{
    return mITransport.Forward (&AAX_IACFTransport::ReadLoop, AAX_ERROR_NULL_OBJECT, isLooping, loopStartTick, loopEndTick);
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation (int64_t* samplePosition) const
{
    return mITransport.Forward (&AAX_IACFTransport::ReadPlayPosition, AAX_ERROR_NULL_OBJECT, samplePosition);
}

// Unlike GetCurrentTickPosition, the caller supplies the sample position, which the host receives
// after the output pointer.
AAX_Result AAX_VTransport::GetCustomTickPosition (int64_t* ticks, int64_t samplePosition) const
{
    return mITransport.Forward (&AAX_IACFTransport::HostOpB, AAX_ERROR_NULL_OBJECT, ticks, samplePosition);
}

// Bars, beats and display ticks are all outputs filled for the caller's sample position, which the
// host receives last.
AAX_Result AAX_VTransport::GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t samplePosition) const
{
    return mITransport.Forward (&AAX_IACFTransport::HostOpC, AAX_ERROR_NULL_OBJECT, bars, beats, displayTicks, samplePosition);
}

AAX_Result AAX_VTransport::HostOpD() const   { return mITransport.Forward (&AAX_IACFTransport::HostOpD, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VTransport::HostOpE() const   { return mITransport.Forward (&AAX_IACFTransport::HostOpE, AAX_ERROR_NULL_OBJECT); }

// The selection start is read through the V2 operation ReadStoppedPosition, so a host with only
// the base transport returns AAX_ERROR_UNIMPLEMENTED.
AAX_Result AAX_VTransport::GetTimelineSelectionStartPosition (int64_t* samplePosition) const
{
    return mITransportV2.Forward (&AAX_IACFTransport_V2::ReadStoppedPosition, AAX_ERROR_UNIMPLEMENTED, samplePosition);
}

// Frame rate and offset both come from the one V2 call ReadTimecodeRate.
AAX_Result AAX_VTransport::GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) const
{
    return mITransportV2.Forward (&AAX_IACFTransport_V2::ReadTimecodeRate, AAX_ERROR_UNIMPLEMENTED, frameRate, offset);
}

AAX_Result AAX_VTransport::HostOpF() const   { return mITransportV2.Forward (&AAX_IACFTransport_V2::HostOpF, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VTransport::HostOpG() const   { return mITransportV2.Forward (&AAX_IACFTransport_V2::HostOpG, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VTransport::HostOpH() const   { return mITransportV3.Forward (&AAX_IACFTransport_V3::HostOpH, AAX_ERROR_UNIMPLEMENTED); }
