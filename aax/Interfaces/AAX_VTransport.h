#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFTransport.h"
#include "AAX_ITransport.h"

/** The library's proxy of the host's transport: built and deleted by each effect base and
    read by JUCE's play-head query. Every operation is bound to the version that introduced
    it; a missing version answers non-zero, which callers read as "not available".
*/
class AAX_VTransport  : public AAX_ITransport
{
public:
    explicit AAX_VTransport (IACFUnknown* host);
    ~AAX_VTransport() override = default;

    AAX_Result GetCurrentTempo (double* beatsPerMinute) const override;
    AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) const override;
    AAX_Result IsTransportPlaying (bool* isPlaying) const override;
    AAX_Result GetCurrentTickPosition (int64_t* ticks) const override;
    AAX_Result GetCurrentLoopPosition (bool* isLooping, int64_t* loopStartTick, int64_t* loopEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* samplePosition) const override;
    AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t samplePosition) const override;
    AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t samplePosition) const override;
    AAX_Result HostOpD() const override;
    AAX_Result HostOpE() const override;
    AAX_Result GetTimelineSelectionStartPosition (int64_t* samplePosition) const override;
    AAX_Result GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) const override;
    AAX_Result HostOpF() const override;
    AAX_Result HostOpG() const override;
    AAX_Result HostOpH() const override;

private:
    AAX::HostReference<AAX_IACFTransport> mITransport;
    AAX::HostReference<AAX_IACFTransport_V2> mITransportV2;
    AAX::HostReference<AAX_IACFTransport_V3> mITransportV3;

    AAX_VTransport (const AAX_VTransport&) = delete;
    AAX_VTransport& operator= (const AAX_VTransport&) = delete;
};
