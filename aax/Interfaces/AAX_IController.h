#pragma once

#include "AAX_Enums.h"

class AAX_IPageTable;

/** The host's controller of one effect instance: sample rate, stem formats, latency,
    packets and page tables.

    Implemented by the library's controller proxy, which forwards each operation to the host
    interface version that carries it and returns a fixed non-zero result (or null) when the
    host lacks that version.
*/
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpA() = 0;

    virtual AAX_Result GetSampleRate (AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* stemFormat) const = 0;
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* stemFormat) const = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpB() = 0;
    virtual AAX_Result HostOpC() = 0;
    virtual AAX_Result HostOpD() = 0;

    /** Reports the effect's latency in samples. */
    virtual AAX_Result SetSignalLatency (int32_t latencySamples) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpE() = 0;

    /** Posts a packet of data to a port of the effect's algorithm. */
    virtual AAX_Result SendPacket (AAX_CFieldIndex portId, const void* data, uint32_t size) = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpF (int32_t value) = 0;
    virtual AAX_Result HostOpG (int32_t first, int32_t second, int32_t third) = 0;
    virtual AAX_Result HostOpH() = 0;
    virtual AAX_Result HostOpI() = 0;
    virtual AAX_Result HostOpJ() = 0;
    virtual AAX_Result HostOpK() = 0;
    virtual AAX_Result HostOpL() = 0;
    virtual AAX_Result HostOpM() = 0;
    virtual AAX_Result HostOpN() = 0;
    virtual AAX_Result HostOpO() = 0;
    virtual AAX_Result HostOpP (void** out) = 0;
    virtual AAX_Result HostOpQ() = 0;
    virtual AAX_Result HostOpR() = 0;

    /** Whether the instance runs as an offline (AudioSuite) process. */
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const = 0;

    /** New page tables filled by the host, or null; the caller owns them. */
    virtual AAX_IPageTable* ObtainPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const = 0;
    virtual AAX_IPageTable* ObtainPageTable2 (intptr_t a, intptr_t b, int32_t c, int32_t d) const = 0;
    virtual AAX_IPageTable* ObtainPageTable3 (intptr_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const = 0;
    virtual AAX_IPageTable* ObtainPageTable4 (intptr_t a, int32_t b, intptr_t c, int32_t d, int32_t e) const = 0;
};
