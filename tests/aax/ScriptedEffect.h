#pragma once

#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <AAX_CEffectParameters.h>
#include <AAX_CLinearTaperDelegate.h>
#include <AAX_CNumberDisplayDelegate.h>
#include <AAX_CParameter.h>

#include "support/ScriptedAaxHost.h"

/** Effects for tests: an effect-parameters object whose initialisation hook registers what
    the test hands it, attached to a scripted host that answers as an AAX host does (a value
    request comes back as a commit), and parameters of every value kind the chunk knows.
*/
namespace ScriptedEffect
{
/** The identifiers the host grants, written out here rather than taken from the library. */
inline constexpr AAX_GUID controllerV1 = AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E");
inline constexpr AAX_GUID automationV1 = AAX::GuidFromText ("9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E");
inline constexpr AAX_GUID transportV1  = AAX::GuidFromText ("5CEE4EF4-6337-4359-B63B-FE58DC36543A");
inline constexpr AAX_GUID pageTableV1  = AAX::GuidFromText ("33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64");
inline constexpr AAX_GUID pageTableV2  = AAX::GuidFromText ("D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7");

//==============================================================================
/** A library parameter whose value kind, abbreviation and step count a test chooses.
    Float parameters keep the library's own behaviour; the other kinds keep their value here
    and answer only their own typed read and write.
*/
class Parameter  : public AAX_CParameter<float>
{
public:
    enum class Kind { Float, Int32, Bool, Double, Text };

    explicit Parameter (const char* identifier, Kind kindToUse = Kind::Float, float defaultValue = 0.5f)
        : AAX_CParameter<float> (identifier, AAX_CString (identifier), defaultValue,
                                 AAX_CLinearTaperDelegate<float, 0> (0.0f, 1.0f),
                                 AAX_CNumberDisplayDelegate<float, 3, 0>(), true),
          kind (kindToUse)
    {
    }

    const AAX_CString& AbbreviationWithin (int32_t maxChars) const override
    {
        return abbreviation ? *abbreviation : AAX_CParameter<float>::AbbreviationWithin (maxChars);
    }

    uint32_t GetNumberOfSteps() const override
    {
        return steps ? *steps : AAX_CParameter<float>::GetNumberOfSteps();
    }

    bool Automatable() const override
    {
        return automatable ? *automatable : AAX_CParameter<float>::Automatable();
    }

    bool ReadAsFloat (float* out) const override   { return kind == Kind::Float && AAX_CParameter<float>::ReadAsFloat (out); }
    bool ReadAsInt32 (int32_t* out) const override { return Read (Kind::Int32, out, int32Value); }
    bool ReadAsBool (bool* out) const override     { return Read (Kind::Bool, out, boolValue); }
    bool ReadAsDouble (double* out) const override { return Read (Kind::Double, out, doubleValue); }

    bool ReadAsText (AAX_IString* out) const override
    {
        if (failReads)
            throw std::bad_alloc();

        if (kind != Kind::Text)
            return false;

        *out = textValue.c_str();
        return true;
    }

    bool WriteInt32 (int32_t value) override  { return Write (Kind::Int32, int32Value, value); }
    bool WriteBool (bool value) override      { return Write (Kind::Bool, boolValue, value); }
    bool WriteDouble (double value) override  { return Write (Kind::Double, doubleValue, value); }

    bool WriteText (const AAX_IString& text) override
    {
        return Write (Kind::Text, textValue, std::string (text.Get(), text.Size()));
    }

    /** The float value of a Float parameter. */
    float Value() const
    {
        float value = -1.0f;
        AAX_CParameter<float>::ReadAsFloat (&value);
        return value;
    }

    Kind kind;
    int32_t int32Value = 0;
    bool boolValue = false;
    double doubleValue = 0.0;
    std::string textValue;
    std::optional<AAX_CString> abbreviation;
    std::optional<uint32_t> steps;
    std::optional<bool> automatable;
    bool failReads = false;     ///< the text read throws, as a failed allocation would

private:
    template <typename T>
    bool Read (Kind readKind, T* out, const T& value) const
    {
        if (kind != readKind)
            return false;

        *out = value;
        return true;
    }

    template <typename T>
    bool Write (Kind writeKind, T& slot, T value)
    {
        if (kind != writeKind)
            return false;

        slot = std::move (value);
        return true;
    }
};

//==============================================================================
/** An effect whose initialisation hook runs what the test sets, with its protected state in
    reach. It counts the page tables it is asked to fill, keeps what the last request handed
    it ("first, second, table" or "..., null") and answers fillResult.
*/
class Effect  : public AAX_CEffectParameters
{
public:
    AAX_Result EffectInit() override   { return init ? init (*this) : AAX_SUCCESS; }

    AAX_Result FillPageTable (int32_t first, int32_t second, AAX_IPageTable* table) const override
    {
        ++pageTableFills;
        pageTableRequest = std::to_string (first) + ", " + std::to_string (second) + (table != nullptr ? ", table" : ", null");
        return fillResult;
    }

    /** Records the values that reach the derived class's overrides, as JUCE's wrapper passes
        them on to its own parameters.
    */
    AAX_Result SetParameterNormalizedValue (AAX_CParamID identifier, double value) override
    {
        assigned.push_back (value);
        return AAX_CEffectParameters::SetParameterNormalizedValue (identifier, value);
    }

    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID identifier, double value, AAX_EUpdateSource source) override
    {
        committed.push_back (value);
        return AAX_CEffectParameters::UpdateParameterNormalizedValue (identifier, value, source);
    }

    /** Registers a parameter; the registry owns it. */
    Parameter& Add (const char* identifier, Parameter::Kind kind = Parameter::Kind::Float, float defaultValue = 0.5f)
    {
        auto* parameter = new Parameter (identifier, kind, defaultValue);
        mParameterManager.AddParameter (parameter);
        return *parameter;
    }

    Parameter& Get (const char* identifier)    { return dynamic_cast<Parameter&> (*mParameterManager.GetParameterByID (identifier)); }

    ParameterRegistry& Registry()                          { return mParameterManager; }
    int32_t Changes() const                                { return mNumPlugInChanges; }
    int32_t ChunkedCount() const                           { return mNumChunkedParameters; }
    const std::set<std::string>& Excluded() const          { return mChunkExclusionSet; }
    AAX_CPacketDispatcher& Dispatcher()                    { return mPacketDispatcher; }
    bool HasProxies() const                                { return mController != nullptr && mTransport != nullptr && mAutomationDelegate != nullptr; }

    std::function<AAX_Result (Effect&)> init;
    std::vector<double> assigned, committed;
    mutable int pageTableFills = 0;
    mutable std::string pageTableRequest;
    AAX_Result fillResult = 1234;
};

//==============================================================================
/** One effect instance in a scripted host. The host object grants controller version 1
    (packets are logged and accepted), the automation delegate (a value request is answered
    with a commit of that value into the effect, as a host does) and transport version 1.
    The instance holds one reference to the effect and releases it at the end.
*/
struct Instance
{
    Instance()
    {
        object.Grant (controllerV1, "controller")
            .On<12> ([] (AAX_CFieldIndex, const void*, uint32_t) { return 0; });

        object.Grant (automationV1, "automation")
            .Answer<3, const char*> (0)
            .Answer<4, const char*> (0)
            .On<5> ([this] (const char* identifier, double value)
                    {
                        return effect->UpdateParameterNormalizedValue (identifier, value, AAX_EUpdateSource {});
                    })
            .Answer<6, const char*, double> (0)
            .Answer<7, const char*> (0)
            .Answer<8, const char*> (0);

        object.Grant (transportV1, "transport");
        effect->AddRef();
    }

    ~Instance()
    {
        if (effect != nullptr)
            effect->Release();
    }

    AAX_Result Attach()   { return effect->AttachToHost (object.Unknown()); }

    /** The host's calls since the last look, value requests and packets included. */
    std::vector<std::string> Calls()   { return host.log.Take(); }

    ScriptedAax::Host host;
    ScriptedAax::Object& object = host.AddObject ("host");
    Effect* effect = new Effect();

    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;
};

/** A chunk record as a host allocates one: header and data area, filled with a marker byte
    so that anything written (or left alone) shows.
*/
struct Record
{
    explicit Record (uint32_t dataSize, unsigned char fill = 0xAB)
        : bytes (offsetof (ChunkRecord, fData) + dataSize, fill)
    {
    }

    ChunkRecord* Get()    { return reinterpret_cast<ChunkRecord*> (bytes.data()); }

    std::vector<unsigned char> bytes;
};
} // namespace ScriptedEffect
