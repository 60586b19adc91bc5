#pragma once

#include "AAX_Enums.h"

/** The host's transport: tempo, meter, play state and positions.

    Implemented by the library's transport proxy, which forwards each operation to the host
    interface version that carries it and returns a non-zero result when the host lacks it, so
    a non-zero result always means "not available". Positions are in samples or in ticks.
*/
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;

    virtual AAX_Result GetCurrentTempo (double* beatsPerMinute) const = 0;
    virtual AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying (bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentTickPosition (int64_t* ticks) const = 0;
    virtual AAX_Result GetCurrentLoopPosition (bool* isLooping, int64_t* loopStartTick, int64_t* loopEndTick) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* samplePosition) const = 0;
    virtual AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t samplePosition) const = 0;
    virtual AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t samplePosition) const = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpD() const = 0;
    virtual AAX_Result HostOpE() const = 0;

    /** The position the transport stops at (the start of the timeline selection). */
    virtual AAX_Result GetTimelineSelectionStartPosition (int64_t* samplePosition) const = 0;

    virtual AAX_Result GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) const = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpF() const = 0;
    virtual AAX_Result HostOpG() const = 0;
    virtual AAX_Result HostOpH() const = 0;
};
