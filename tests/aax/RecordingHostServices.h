#pragma once

#include <string>
#include <vector>

#include <AAX_Assert.h>

/** Host services that record every trace and assertion report, installed as the module's
    host services for the lifetime of the object (the previous value is restored afterwards).
*/
class RecordingHostServices  : public AAX_IHostServices
{
public:
    struct Trace
    {
        int32_t priority;
        std::string text;
    };

    RecordingHostServices() : previous (AAX::hostServices)   { AAX::hostServices = this; }
    ~RecordingHostServices() override                         { AAX::hostServices = previous; }

    AAX_Result ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) override
    {
        assertions.push_back (std::string (file) + ":" + std::to_string (line) + ":" + expression + ":" + std::to_string (flags));
        return scriptedResult;
    }

    AAX_Result WriteTrace (int32_t priority, const char* text) override
    {
        traces.push_back ({ priority, text });
        return scriptedResult;
    }

    AAX_Result HostOpA() override   { return scriptedResult; }

    std::vector<Trace> traces;
    std::vector<std::string> assertions;
    AAX_Result scriptedResult = AAX_SUCCESS;

private:
    AAX_IHostServices* previous;

    RecordingHostServices (const RecordingHostServices&) = delete;
    RecordingHostServices& operator= (const RecordingHostServices&) = delete;
};
