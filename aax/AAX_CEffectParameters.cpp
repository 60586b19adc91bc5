/*
 * Serves the host's effect-parameter interface: it answers queries about parameters and applies
 * changes to them, each looked up by identifier in mParameterManager. AttachToHost creates the
 * controller, automation delegate and transport proxies and wires them into the parameter manager
 * and packet dispatcher. It then runs the EffectInit hook and finally counts the parameters that
 * go into the chunk. ReleaseHostAttachment undoes this, and Uninitialize and the destructor both
 * call it. Most operations go through small helpers that return AAX_ERROR_INVALID_PARAMETER_ID for
 * an unknown identifier. Value changes mark the dispatcher's packets dirty and bump
 * mNumPlugInChanges, and FlushPackets sends the dirty packets.
 */
#include "Interfaces/AAX_CEffectParameters.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VAutomationDelegate.h"
#include "Interfaces/AAX_VController.h"
#include "Interfaces/AAX_VPageTable.h"
#include "Interfaces/AAX_VTransport.h"
#include "HostCallGuard.h"

namespace
{
    /** The longest run of text the name-within-length choice splits into lines. */
    constexpr size_t maxSplitChars = 255;

    /** The preview notification carries one int32: non-zero while the host previews. */
    constexpr size_t previewStateSize = sizeof (int32_t);

    /** Of the lines of text whose length is 1 to maxChars, the longest (the first of equals);
        empty when there is none. hasLines tells apart a text without lines.
    */
    std::string_view LongestLineWithin (std::string_view text, int32_t maxChars, bool& hasLines)
    {
        // Only the first 255 characters are split; lines beyond them are never offered.
        text = text.substr (0, maxSplitChars);
        // Only an empty text has no lines.
        hasLines = ! text.empty();

        std::string_view chosen;
        size_t start = 0;

        // start may equal the size, so an empty last line after a final newline is visited and
        // ignored. For "Gain\nGn" with maxChars 3, "Gain" is too long and "Gn" is chosen; with
        // maxChars 4, "Gain" wins.
        while (hasLines && start <= text.size())
        {
            // find gives npos after the last newline; the min turns that into the text's end.
            const auto end = std::min (text.find ('\n', start), text.size());
            const auto line = text.substr (start, end - start);

            // A negative maxChars counts as 0, so no line fits. The strict comparison keeps the
            // first of several equally long lines.
            if (! line.empty() && line.size() <= static_cast<size_t> (std::max (maxChars, 0))
                 && line.size() > chosen.size())
                chosen = line;

            // Past the last line start exceeds the size, which ends the loop.
            start = end + 1;
        }

        return chosen;
    }
} // namespace

//==============================================================================
AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // A host may release the object without detaching it first; its references still go back.
    ReleaseHostAttachment();
}

int32_t AAX_CEffectParameters::PrivateQueryInterface (const AAX_GUID& iid, void** out)
{
    if (out == nullptr)
        return AAX::resultNoInterface;

    // All four interface versions are answered by the same object.
    if (iid == AAXIID_EffectParameters || iid == AAXIID_EffectParametersV2
         || iid == AAXIID_EffectParametersV3 || iid == AAXIID_EffectParametersV4)
    {
        // Every version is answered by the newest interface: each extends the one before.
        auto* const parameters = static_cast<AAX_IACFEffectParameters_V4*> (this);
        *out = parameters;
        // The reference taken here belongs to the caller.
        parameters->AddRef();
        return AAX_SUCCESS;
    }

    // Any other identifier goes to the base class.
    return CACFUnknown::PrivateQueryInterface (iid, out);
}

//==============================================================================
AAX_Result AAX_CEffectParameters::AttachToHost (IACFUnknown* host)
{
    // What the proxies or the derived class's hook throw is traced and answered with a code.
    return AAX::GuardHostCall ("AAX_CEffectParameters::AttachToHost", [this, host] { return AttachToHostUnguarded (host); });
}

// Runs inside GuardHostCall, so what it throws becomes a traced error code.
AAX_Result AAX_CEffectParameters::AttachToHostUnguarded (IACFUnknown* host)
{
    // Attached again without a detach: the earlier proxies and the parameters that borrow
    // their delegate go first, so no host reference is left behind.
    if (mController != nullptr || mAutomationDelegate != nullptr || mTransport != nullptr)
        ReleaseHostAttachment();

    mController = new AAX_VController (host);
    mAutomationDelegate = new AAX_VAutomationDelegate (host);
    mTransport = new AAX_VTransport (host);

    // The delegate is wired in before EffectInit, so the hook runs with the manager and dispatcher
    // already connected.
    mParameterManager.mDelegate = mAutomationDelegate;
    mPacketDispatcher.Initialize (mController, this);

    // If the hook fails, the proxies stay in place, and the bypass exclusion and chunk count are
    // skipped.
    if (const auto result = EffectInit(); result != AAX_SUCCESS)
        return result;

    AAX_CString bypassId;
    // The id is empty when there is no default bypass parameter, and ExcludeFromChunk then gets
    // "".
    FetchMasterBypassId (&bypassId);
    ExcludeFromChunk (bypassId.Get());

    int32_t count = 0;
    CountParameters (&count);

    if (count > 0)
    {
        // With 10 parameters and 1 excluded, 9 are chunked.
        mNumChunkedParameters = count - static_cast<int32_t> (mChunkExclusionSet.size());

        // More exclusions than parameters are reported, but the negative count is kept.
        if (mNumChunkedParameters < 0)
            AAX::ReportAssertion (__FILE__, __LINE__, "mNumChunkedParameters >= 0");
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    ReleaseHostAttachment();
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::ReleaseHostAttachment()
{
    // Parameters are cleared and the delegate pointer dropped before the delegate is deleted. The
    // dispatcher lets go of the controller before the controller is deleted.
    mParameterManager.Clear();
    mParameterManager.mDelegate = nullptr;
    mPacketDispatcher.DetachController();

    delete std::exchange (mController, nullptr);
    delete std::exchange (mAutomationDelegate, nullptr);
    delete std::exchange (mTransport, nullptr);
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size)
{
    // The data is only read when it holds the whole value the notification type carries.
    if (type == AAX_eNotificationEvent_ASPreviewState && data != nullptr && size >= previewStateSize)
    {
        // Without a parameter under cPreviewID the notification is ignored.
        if (auto* const preview = mParameterManager.GetParameterByID (cPreviewID))
        {
            int32_t state = 0;
            // The value is copied, not dereferenced, so data need not be aligned for an int32.
            std::memcpy (&state, data, sizeof (state));
            preview->WriteBool (state != 0);
        }
    }

    return AAX_SUCCESS;
}

//==============================================================================
namespace
{
    /** Runs the operation on the parameter; AAX_ERROR_INVALID_PARAMETER_ID without one. */
    template <typename Parameter, typename Operation>
    AAX_Result WithParameter (Parameter* parameter, Operation&& operation)
    {
        // The operation runs only on a found parameter; its result is passed on unchanged.
        return parameter != nullptr ? operation (*parameter) : AAX_ERROR_INVALID_PARAMETER_ID;
    }

    /** Writes a value into the host's output. */
    template <typename Out, typename Value>
    void Store (Out* out, const Value& value)   { *out = value; }

    /** A host's string is written through its text-setting entry only: its two assignment
        entries are overloads, which compilers order differently in the operation table, so a
        host built with another compiler may hold them in the other order.
    */
    void Store (AAX_IString* out, const AAX_CString& text)   { out->Set (text.Get()); }

    /** Writes what read gives for the parameter into out. */
    template <typename Out, typename Read>
    AAX_Result FetchFrom (const AAX_IParameter* parameter, Out* out, Read&& read)
    {
        if (out == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;

        return WithParameter (parameter, [&] (const AAX_IParameter& p)
        {
            // Store picks the AAX_IString overload for text outputs and plain assignment for the
            // rest.
            Store (out, read (p));
            return AAX_SUCCESS;
        });
    }

    /** Runs an operation that answers nothing on the parameter. */
    template <typename Operation>
    AAX_Result ApplyTo (AAX_IParameter* parameter, Operation&& operation)
    {
        return WithParameter (parameter, [&] (AAX_IParameter& p)
        {
            operation (p);
            return AAX_SUCCESS;
        });
    }

    /** A relative move stays within the normalised range; a NaN is passed on as it is. */
    double ClampedSum (double current, double delta)
    {
        auto value = current + delta;

        // 0.8 + 0.3 gives 1.1, which becomes 1.0. A NaN fails both comparisons and passes through.
        if (1.0 < value)
            value = 1.0;

        if (0.0 > value)
            value = 0.0;

        return value;
    }
} // namespace

AAX_Result AAX_CEffectParameters::CountParameters (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *count = static_cast<int32_t> (mParameterManager.mParameters.size());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::FetchMasterBypassId (AAX_IString* identifier) const
{
    if (identifier == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The default bypass id is reported only when a parameter with that id exists.
    identifier->Set (mParameterManager.GetParameterByID (cDefaultMasterBypassID) != nullptr ? cDefaultMasterBypassID : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::FetchAutomatable (AAX_CParamID identifier, bool* automatable) const
{
    // False is written first, so the output holds false even when the parameter is unknown.
    if (automatable != nullptr)
        *automatable = false;

    return FetchFrom (mParameterManager.GetParameterByID (identifier), automatable,
                      [] (const AAX_IParameter& p) { return p.Automatable(); });
}

AAX_Result AAX_CEffectParameters::FetchStepCount (AAX_CParamID identifier, int32_t* steps) const
{
    if (steps == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return WithParameter (mParameterManager.GetParameterByID (identifier), [steps] (const AAX_IParameter& p)
    {
        const auto stepCount = p.GetNumberOfSteps();

        // The parameter's count is unsigned; a count above the int32 maximum returns an error and
        // leaves steps unwritten.
        if (stepCount > static_cast<uint32_t> (std::numeric_limits<int32_t>::max()))
            return AAX_ERROR_SIGNED_INT_OVERFLOW;

        *steps = static_cast<int32_t> (stepCount);
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID identifier, AAX_IString* name) const
{
    if (name == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const auto* const parameter = mParameterManager.GetParameterByID (identifier);
    // An unknown identifier yields an empty name with success.
    name->Set (parameter != nullptr ? parameter->Name().Get() : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID identifier, AAX_IString* name, int32_t length) const
{
    // A null output returns a conversion error here, unlike the null-argument code of the other
    // getters.
    if (name == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    const auto* const parameter = mParameterManager.GetParameterByID (identifier);

    if (parameter == nullptr)
    {
        // An unknown identifier yields an empty name with success.
        name->Set ("");
        return AAX_SUCCESS;
    }

    // An abbreviation may offer several lines; the longest that fits is the one shown.
    const auto& abbreviation = parameter->AbbreviationWithin (length);
    const std::string_view text (abbreviation.Get(), abbreviation.Size());

    bool hasLines = false;
    const auto chosen = LongestLineWithin (text, length, hasLines);

    // If a line fits, it is used. If none fits, the whole text cut to length characters is used.
    // An empty abbreviation leaves name unchanged.
    if (! chosen.empty())
        name->Set (std::string (chosen).c_str());
    else if (hasLines) // none fits: as much of the whole text as the length allows
        name->Set (std::string (text.substr (0, static_cast<size_t> (std::max (length, 0)))).c_str());

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID identifier, double* value) const
{
    return FetchFrom (mParameterManager.GetParameterByID (identifier), value,
                      [] (const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::AssignDefaultNormalized (AAX_CParamID identifier, double value)
{
    return ApplyTo (mParameterManager.GetParameterByID (identifier),
                    [value] (AAX_IParameter& p) { p.SetNormalizedDefaultValue (value); });
}

AAX_Result AAX_CEffectParameters::FetchParameterKind (AAX_CParamID identifier, int32_t* kind) const
{
    return FetchFrom (mParameterManager.GetParameterByID (identifier), kind,
                      [] (const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::FetchOrientationFlags (AAX_CParamID identifier, int32_t* flags) const
{
    return FetchFrom (mParameterManager.GetParameterByID (identifier), flags,
                      [] (const AAX_IParameter& p) { return p.OrientationFlags(); });
}

AAX_Result AAX_CEffectParameters::FindParameter (AAX_CParamID identifier, AAX_IParameter** parameter) const
{
    if (parameter == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *parameter = mParameterManager.GetParameterByID (identifier);
    // The output is set to null when the identifier is unknown.
    return *parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::FindParameterIndex (AAX_CParamID identifier, int32_t* index) const
{
    if (index == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *index = mParameterManager.ParameterIndexById (identifier);
    // A negative index from the manager means the identifier is unknown; it is still written out.
    return *index >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::FetchParameterIdAt (int32_t index, AAX_IString* identifier) const
{
    if (identifier == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const auto& parameters = mParameterManager.mParameters;
    // An index out of range, negative or too large, gives no parameter instead of an out-of-bounds
    // read.
    const auto* const parameter = index >= 0 && static_cast<size_t> (index) < parameters.size()
                                    ? parameters[static_cast<size_t> (index)] : nullptr;

    // An empty identifier is written on failure as well.
    identifier->Set (parameter != nullptr ? parameter->Identifier() : "");
    return parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::ReservedOperationA (int32_t, int32_t, int32_t* out) const
{
    if (out != nullptr)
        *out = 0;

    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID identifier, double* value, const AAX_IString& text) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return WithParameter (mParameterManager.GetParameterByID (identifier), [&] (const AAX_IParameter& p)
    {
        double normalized = 0.0;

        // A text the parameter cannot parse leaves value unwritten.
        if (! p.NormalizedFromText (AAX_CString (text), &normalized))
            return AAX_ERROR_INVALID_STRING_CONVERSION;

        *value = normalized;
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID identifier, double value, AAX_IString* text, int32_t maxChars) const
{
    if (text == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return WithParameter (mParameterManager.GetParameterByID (identifier), [&] (const AAX_IParameter& p)
    {
        AAX_CString converted;

        // On failure nothing is written to text.
        if (! p.TextFromNormalizedWithin (value, maxChars, &converted))
            return AAX_ERROR_INVALID_STRING_CONVERSION;

        text->Set (converted.Get());
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::FetchValueText (AAX_CParamID identifier, AAX_IString* text, int32_t maxChars) const
{
    return FetchFrom (mParameterManager.GetParameterByID (identifier), text, [maxChars] (const AAX_IParameter& p)
    {
        AAX_CString valueText;
        // Whatever the parameter writes into valueText is stored; its own result is not checked.
        p.ValueTextWithin (maxChars, &valueText);
        return valueText;
    });
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID identifier, double* value) const
{
    return FetchFrom (mParameterManager.GetParameterByID (identifier), value,
                      [] (const AAX_IParameter& p) { return p.Normalized(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID identifier, double value)
{
    return ApplyTo (mParameterManager.GetParameterByID (identifier),
                    [value] (AAX_IParameter& p) { p.AssignNormalized (value); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID identifier, double delta)
{
    double current = 0.0;

    if (const auto result = GetParameterNormalizedValue (identifier, &current); result != AAX_SUCCESS)
        return result;

    // The move is relative to the current value and clamped to 0 to 1. An unknown identifier fails
    // before anything is set.
    return SetParameterNormalizedValue (identifier, ClampedSum (current, delta));
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID identifier)
{
    // Starts a gesture, which ReleaseParameter ends.
    return ApplyTo (mParameterManager.GetParameterByID (identifier), [] (AAX_IParameter& p) { p.BeginGesture(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID identifier)
{
    return ApplyTo (mParameterManager.GetParameterByID (identifier), [] (AAX_IParameter& p) { p.EndGesture(); });
}

AAX_Result AAX_CEffectParameters::ReservedOperationB (AAX_CParamID)   { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID identifier, double value, AAX_EUpdateSource)
{
    return WithParameter (mParameterManager.GetParameterByID (identifier), [&] (AAX_IParameter& p)
    {
        // The old value is read before the commit so the change test below can use it.
        const auto before = p.Normalized();
        p.CommitNormalized (value);
        // The dispatcher's result is returned whether or not the count changes.
        const auto result = mPacketDispatcher.MarkPacketsDirty (identifier);

        // Compared with the value asked for, not with what the parameter made of it; a NaN on
        // either side counts as a change. The count wraps instead of overflowing: the host
        // only looks for a change.
        if (before != value)
            mNumPlugInChanges = static_cast<int32_t> (static_cast<uint32_t> (mNumPlugInChanges) + 1u);

        return result;
    });
}

AAX_Result AAX_CEffectParameters::CommitNormalizedByDelta (AAX_CParamID identifier, double delta)
{
    double current = 0.0;

    if (const auto result = GetParameterNormalizedValue (identifier, &current); result != AAX_SUCCESS)
        return result;

    // Like SetParameterNormalizedRelative, but goes through UpdateParameterNormalizedValue, so
    // packets are marked and the change count can move.
    return UpdateParameterNormalizedValue (identifier, ClampedSum (current, delta), AAX_EUpdateSource {});
}

AAX_Result AAX_CEffectParameters::FlushPackets()
{
    // Sends the packets that value updates have marked dirty.
    return mPacketDispatcher.DispatchDirtyPackets();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* data, uint32_t size) const
{
    // size bytes from data are zeroed.
    if (data != nullptr)
        std::memset (data, 0, size);

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // Once the count has wrapped below zero, the output is left unwritten.
    if (mNumPlugInChanges >= 0)
        *count = mNumPlugInChanges;

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReservedOperationC()   { return AAX_SUCCESS; }

//==============================================================================
AAX_Result AAX_CEffectParameters::GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::ReservedOperationD (int32_t, int32_t, int32_t, uint32_t* out) const
{
    if (out != nullptr)
        *out = 0;

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReservedOperationE()   { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::ReservedOperationF()   { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::ReservedOperationG()   { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CEffectParameters::ReservedOperationH()   { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::ReservedOperationI()   { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::ReceivePageTableRequest (int32_t first, int32_t second, int32_t, IACFUnknown* table)
{
    // The proxy gives the table's references back when it goes out of scope.
    AAX_VPageTable pageTable (table);

    // A table without the version-1 interface is answered with success and left unfilled.
    if (! pageTable.HasVersion1())
        return AAX_SUCCESS;

    return FillPageTable (first, second, &pageTable);
}

AAX_Result AAX_CEffectParameters::FillPageTable (int32_t, int32_t, AAX_IPageTable*) const
{
    // The default fills nothing.
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::EffectInit()
{
    // The hook that AttachToHost runs after wiring the proxies; a failure code stops the attach.
    return AAX_SUCCESS;
}

//==============================================================================
AAX_IController* AAX_CEffectParameters::Controller()               { return mController; }
// The accessors return null before an attach and after a release.
const AAX_IController* AAX_CEffectParameters::Controller() const   { return mController; }
AAX_ITransport* AAX_CEffectParameters::Transport()                 { return mTransport; }
const AAX_ITransport* AAX_CEffectParameters::Transport() const     { return mTransport; }
