/*
 * Implements a float-valued parameter: a taper delegate converts between real values and
 * normalized positions, a display delegate converts real values to and from text, and an optional
 * automation delegate stands for the host. Every write goes through ApplyRealValue: with a
 * delegate attached it only requests the change inside a gesture, and the value is stored only
 * when CommitNormalized is called; without one it commits at once. Steps, text and typed
 * conversions all work on normalized positions derived through the taper. Only float and text
 * values are accepted; the other typed conversions and writes report failure.
 */
#include "Interfaces/AAX_CParameter.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_IAutomationDelegate.h"

namespace
{
    /** Where the parameter's assertion reports say they come from. */
    constexpr const char* assertionPath = "Interfaces\\AAX_CParameter";

    /** Every parameter starts with this many steps, until its creator assigns its own. */
    constexpr uint32_t initialStepCount = 128;
}

AAX_CParameter<float>::AAX_CParameter (AAX_CParamID identifier,
                                       const AAX_IString& name,
                                       float defaultValue,
                                       const AAX_ITaperDelegate<float>& taper,
                                       const AAX_IDisplayDelegate<float>& display,
                                       bool automatable)
    : mName (name.Get()),
      mAutomatable (automatable),
      mTaper (taper.Duplicate()),
      mDisplay (display.Duplicate()),
      mCurrentValue (identifier),
      mDefaultValue (defaultValue)
{
    // Runs after the initializer list has duplicated the taper, which ApplyRealValue below needs.
    SetNumberOfSteps (initialStepCount);

    // No delegate yet, so the default is committed at once, constrained to the taper's range.
    ApplyRealValue (defaultValue);
}

AAX_CParameter<float>::~AAX_CParameter()
{
    // The member is cleared first, so the parameter holds no pointer to the delegate while
    // withdrawing from it.
    if (auto* const delegate = std::exchange (mAutomationDelegate, nullptr))
        delegate->WithdrawParameter (Identifier());

    mTaper.reset();
    mDisplay.reset();
}

//==============================================================================
AAX_IParameterValue* AAX_CParameter<float>::DuplicateValue() const   { return mCurrentValue.Duplicate(); }
AAX_CParamID AAX_CParameter<float>::Identifier() const               { return mCurrentValue.Identifier(); }
void AAX_CParameter<float>::SetName (const AAX_CString& name)        { mName = name; }
const AAX_CString& AAX_CParameter<float>::Name() const               { return mName; }

void AAX_CParameter<float>::AddShortenedName (const AAX_CString& name)
{
    // Keyed by length, so a later abbreviation of the same length replaces the earlier one, and
    // the map stays sorted shortest first.
    mAbbreviations[name.Size()] = name;
}

const AAX_CString& AAX_CParameter<float>::AbbreviationWithin (int32_t maxChars) const
{
    // The full name is returned when there is no limit, it already fits, or there are no
    // abbreviations: with the name "Frequency" and maxChars 9, the name itself.
    if (maxChars < 0 || maxChars >= static_cast<int32_t> (mName.Size()) || mAbbreviations.empty())
        return mName;

    // The longest that fits; when none fits, the shortest there is.
    auto fitting = mAbbreviations.upper_bound (static_cast<uint32_t> (maxChars));

    // With abbreviations of lengths 2, 4 and 6 and maxChars 5, upper_bound finds 6 and its
    // predecessor, 4, is returned; with maxChars 1 it finds 2 at the start and returns it even
    // though it exceeds the limit.
    if (fitting == mAbbreviations.begin())
        return fitting->second;

    return std::prev (fitting)->second;
}

void AAX_CParameter<float>::ClearAbbreviations()   { mAbbreviations.clear(); }
bool AAX_CParameter<float>::Automatable() const    { return mAutomatable; }

// The old delegate is withdrawn before the new one enrols, so assigning the same delegate again
// re-enrols it; assigning null makes later writes commit directly.
void AAX_CParameter<float>::AssignAutomationDelegate (AAX_IAutomationDelegate* delegate)
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->WithdrawParameter (Identifier());

    mAutomationDelegate = delegate;

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->EnrolParameter (Identifier());
}

void AAX_CParameter<float>::BeginGesture()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->BeginGesture (Identifier());
}

void AAX_CParameter<float>::EndGesture()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->EndGesture (Identifier());
}

//==============================================================================
void AAX_CParameter<float>::AssignNormalized (double normalizedValue)
{
    // The real value is converted back to a position in ApplyRealValue, so what is stored is the
    // taper's round trip of the given position.
    ApplyRealValue (mTaper->RealFromNormalized (normalizedValue));
}

double AAX_CParameter<float>::Normalized() const
{
    return mTaper->NormalizedFromReal (mCurrentValue.Get());
}

void AAX_CParameter<float>::SetNormalizedDefaultValue (double normalizedDefault)
{
    // Only the stored default changes; the current value keeps its value until ResetToDefault.
    mDefaultValue = mTaper->Constrain (mTaper->RealFromNormalized (normalizedDefault));
}

double AAX_CParameter<float>::GetNormalizedDefaultValue() const
{
    return mTaper->NormalizedFromReal (mDefaultValue);
}

void AAX_CParameter<float>::ResetToDefault()
{
    ApplyRealValue (mDefaultValue);
}

void AAX_CParameter<float>::ApplyRealValue (float realValue)
{
    const auto normalized = mTaper->NormalizedFromReal (realValue);

    // With a host attached the value only changes when the host answers with a commit.
    if (mAutomationDelegate != nullptr)
    {
        BeginGesture();
        mAutomationDelegate->RequestValueChange (Identifier(), normalized);
        EndGesture();
        return;
    }

    // Forcing makes the commit store and publish even a value equal to the current one, as in the
    // constructor's first value or a reset to an unchanged default.
    mForcedNotify = true;
    CommitNormalized (normalized);
}

void AAX_CParameter<float>::CommitNormalized (double normalizedValue)
{
    const auto realValue = mTaper->RealFromNormalized (normalizedValue);

    // A commit whose real value equals the stored one is dropped without publishing unless forced.
    if (! mForcedNotify && realValue == mCurrentValue.Get())
        return;

    mCurrentValue.Set (realValue);

    // The host is told the position it asked for, not one recomputed from the stored value.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PublishValue (Identifier(), normalizedValue);

    // When a delegate is attached, a flag set by ReplaceTaper stays set until the next commit
    // arrives, which then publishes even an unchanged value.
    mForcedNotify = false;
}

//==============================================================================
void AAX_CParameter<float>::SetNumberOfSteps (uint32_t numSteps)
{
    // Zero is refused with an assertion report and leaves the previous count in place.
    if (numSteps == 0)
    {
        AAX::ReportAssertion (assertionPath, 834, "0 < numSteps");
        return;
    }

    mStepCount = numSteps;
}

uint32_t AAX_CParameter<float>::GetNumberOfSteps() const   { return mStepCount; }
uint32_t AAX_CParameter<float>::StepIndex() const          { return StepAtNormalized (Normalized()); }

double AAX_CParameter<float>::NormalizedAtStep (uint32_t step) const
{
    const auto count = GetNumberOfSteps();

    if (count < 2)
        return 0.0;

    // With 5 steps the width is 0.25: step 3 gives 0.75, and step 9 gives 2.25, clamped to 1.0.
    const auto stepWidth = 1.0 / (static_cast<double> (count) - 1.0);
    const auto position = stepWidth * static_cast<double> (step);
    return position < 0.0 ? 0.0 : std::min (1.0, position);
}

uint32_t AAX_CParameter<float>::StepAtNormalized (double normalizedValue) const
{
    const auto count = GetNumberOfSteps();

    if (count < 2)
        return 0;

    const auto stepWidth = 1.0 / (static_cast<double> (count) - 1.0);
    // Adding half a step rounds to the nearest step: with 5 steps, position 0.6 gives 2.9 and step
    // 2, position 0.65 gives 3.1 and step 3. The min below caps it at count minus 1.
    const auto step = normalizedValue / stepWidth + 0.5;

    // Written so that NaN lands on step 0 too instead of reaching the conversion.
    if (! (step > 0.0))
        return 0;

    return static_cast<uint32_t> (std::min (static_cast<double> (count - 1), step));
}

void AAX_CParameter<float>::AssignStepIndex (uint32_t step)
{
    // With fewer than two steps every position is step 0, so there is nothing to move to.
    if (GetNumberOfSteps() < 2)
        return;

    AssignNormalized (NormalizedAtStep (step));
}

//==============================================================================
bool AAX_CParameter<float>::ValueTextWithin (int32_t, AAX_CString* out) const
{
    // The current value's text is always given whole; only texts for other values are cut.
    return mDisplay->Text (mCurrentValue.Get(), out);
}

bool AAX_CParameter<float>::ValueText (AAX_CString* out) const
{
    return mDisplay->Text (mCurrentValue.Get(), out);
}

// A float parameter converts only float values and text.
bool AAX_CParameter<float>::NormalizedFromBool (bool, double*) const       { return false; }
bool AAX_CParameter<float>::NormalizedFromInt32 (int32_t, double*) const   { return false; }
bool AAX_CParameter<float>::NormalizedFromDouble (double, double*) const   { return false; }
bool AAX_CParameter<float>::BoolFromNormalized (double, bool*) const       { return false; }
bool AAX_CParameter<float>::Int32FromNormalized (double, int32_t*) const   { return false; }
bool AAX_CParameter<float>::DoubleFromNormalized (double, double*) const   { return false; }

bool AAX_CParameter<float>::NormalizedFromFloat (float value, double* out) const
{
    if (out == nullptr)
        return false;

    *out = mTaper->NormalizedFromReal (value);
    return true;
}

bool AAX_CParameter<float>::NormalizedFromText (const AAX_CString& text, double* out) const
{
    float realValue = 0.0f;

    if (out == nullptr || ! mDisplay->ParseText (text, &realValue))
        return false;

    *out = mTaper->NormalizedFromReal (realValue);
    return true;
}

bool AAX_CParameter<float>::FloatFromNormalized (double normalizedValue, float* out) const
{
    if (out == nullptr)
        return false;

    *out = mTaper->RealFromNormalized (normalizedValue);
    return true;
}

// Besides a written text, the result requires the real value to lie between LowerValue and
// UpperValue; out keeps the text even when false is returned.
bool AAX_CParameter<float>::TextFromNormalizedWithin (double normalizedValue, int32_t maxChars, AAX_CString* out) const
{
    const auto realValue = mTaper->RealFromNormalized (normalizedValue);
    const auto written = mDisplay->TextWithin (realValue, maxChars, out);
    return written && mTaper->LowerValue() <= realValue && realValue <= mTaper->UpperValue();
}

bool AAX_CParameter<float>::TextFromNormalized (double normalizedValue, AAX_CString* out) const
{
    const auto realValue = mTaper->RealFromNormalized (normalizedValue);
    const auto written = mDisplay->Text (realValue, out);
    // The same bounds test as the version with a character limit.
    return written && mTaper->LowerValue() <= realValue && realValue <= mTaper->UpperValue();
}

bool AAX_CParameter<float>::AssignFromText (const AAX_CString& text)
{
    float realValue = 0.0f;

    if (! mDisplay->ParseText (text, &realValue))
        return false;

    // Parsed text takes the same request or commit path as every other write; the taper decides
    // what a value outside its range becomes.
    ApplyRealValue (realValue);
    return true;
}

//==============================================================================
bool AAX_CParameter<float>::ReadAsBool (bool* out) const       { return mCurrentValue.ReadAsBool (out); }
bool AAX_CParameter<float>::ReadAsInt32 (int32_t* out) const   { return mCurrentValue.ReadAsInt32 (out); }
bool AAX_CParameter<float>::ReadAsFloat (float* out) const     { return mCurrentValue.ReadAsFloat (out); }
bool AAX_CParameter<float>::ReadAsDouble (double* out) const   { return mCurrentValue.ReadAsDouble (out); }

bool AAX_CParameter<float>::ReadAsText (AAX_IString* out) const
{
    if (out == nullptr)
        return false;

    AAX_CString text;
    // The current value's text is given whole, as ValueText writes it.
    const auto written = ValueText (&text);

    // The caller's string may be a host's: only its text-setting entry is called.
    if (written)
        out->Set (text.Get());

    return written;
}

bool AAX_CParameter<float>::WriteBool (bool)         { return false; }
bool AAX_CParameter<float>::WriteInt32 (int32_t)     { return false; }
bool AAX_CParameter<float>::WriteDouble (double)     { return false; }

// Returns true even when the change has only been requested of the host and not yet stored.
bool AAX_CParameter<float>::SetValueWithFloat (float value)
{
    ApplyRealValue (value);
    return true;
}

bool AAX_CParameter<float>::WriteText (const AAX_IString& text)
{
    return AssignFromText (AAX_CString (text));
}

//==============================================================================
void AAX_CParameter<float>::SetType (int32_t kind)               { mKind = kind; }
int32_t AAX_CParameter<float>::GetType() const                   { return mKind; }
void AAX_CParameter<float>::SetOrientation (int32_t flags)       { mOrientationFlags = flags; }
int32_t AAX_CParameter<float>::OrientationFlags() const          { return mOrientationFlags; }

void AAX_CParameter<float>::ReplaceTaper (const AAX_ITaperDelegate<float>& newTaper, bool keepRealValue)
{
    // The old position is taken before the taper is replaced: with range 0 to 10 and value 5, it
    // is 0.5.
    const auto previousPosition = Normalized();
    mTaper.reset (newTaper.Duplicate());
    // Forced because the position may change even where the real value does not: moving to range 0
    // to 20 while keeping the value 5 moves the position from 0.5 to 0.25, while keeping the
    // position 0.5 sets the value to 10.
    mForcedNotify = true;

    if (keepRealValue)
        ApplyRealValue (mCurrentValue.Get());
    else
        CommitNormalized (previousPosition);
}

void AAX_CParameter<float>::ReplaceDisplay (const AAX_IDisplayDelegate<float>& newDisplay)
{
    // The current value is left as it was; only the way it is shown changes.
    mDisplay.reset (newDisplay.Duplicate());

    // The host reads the text anew when the value is published again.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PublishValue (Identifier(), Normalized());
}
