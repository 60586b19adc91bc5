#pragma once

#include "AAX_Enums.h"
#include "IACFUnknown.h"

/** The host's transport, version by version.

    Implemented by the host. The library calls the slots by entry number, noted beside each
    one; a non-zero result means the value is not available. Positions are in samples or ticks.
*/
class AAX_IACFTransport  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t ReadTempo (double* beatsPerMinute) = 0;
    /*  4 */ virtual int32_t ReadMeter (int32_t* numerator, int32_t* denominator) = 0;
    /*  5 */ virtual int32_t ReadPlaying (bool* isPlaying) = 0;
    /*  6 */ virtual int32_t HostOpA (int64_t* ticks) = 0;
    /*  7 */ virtual int32_t ReadLoop (bool* isLooping, int64_t* loopStartTick, int64_t* loopEndTick) = 0;
    /*  8 */ virtual int32_t ReadPlayPosition (int64_t* samplePosition) = 0;
    /*  9 */ virtual int32_t HostOpB (int64_t* ticks, int64_t samplePosition) = 0;
    /* 10 */ virtual int32_t HostOpC (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t samplePosition) = 0;
    /* 11 */ virtual int32_t HostOpD() = 0;
    /* 12 */ virtual int32_t HostOpE() = 0;

protected:
    ~AAX_IACFTransport() = default;
};

class AAX_IACFTransport_V2  : public AAX_IACFTransport
{
public:
    /* 13 */ virtual int32_t ReadStoppedPosition (int64_t* samplePosition) = 0;
    /* 14 */ virtual int32_t ReadTimecodeRate (AAX_EFrameRate* frameRate, int32_t* offset) = 0;
    /* 15 */ virtual int32_t HostOpF() = 0;
    /* 16 */ virtual int32_t HostOpG() = 0;

protected:
    ~AAX_IACFTransport_V2() = default;
};

class AAX_IACFTransport_V3  : public AAX_IACFTransport_V2
{
public:
    /* 17 */ virtual int32_t HostOpH() = 0;

protected:
    ~AAX_IACFTransport_V3() = default;
};
