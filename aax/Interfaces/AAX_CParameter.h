/*
 * Declares the float parameter that host and plug-in read and change as normalised values, step
 * indices, typed reads and writes, and text. The identifier and the real value live together in
 * mCurrentValue, while the name, abbreviations, default, step count, kind and orientation sit in
 * separate fields. Requested changes go through ApplyRealValue, which depends on whatever
 * AssignAutomationDelegate last stored. The taper and display are copies the parameter owns; the
 * automation delegate is held only as a plain pointer.
 */
#pragma once

#include <map>
#include <memory>

#include "AAX_CParameterValue.h"
#include "AAX_Enums.h"
#include "AAX_IParameter.h"

/** The library's parameter: identifier, names and abbreviations, current and default real
    values, steps, kind and orientation, with its own copies of a taper and a display and a
    borrowed automation delegate. Only the float instance exists.
*/
template <typename T>
class AAX_CParameter;

/* Any T other than float leaves the primary template incomplete, so such a use fails to compile. */
template <>
class AAX_CParameter<float>  : public AAX_IParameter
{
public:
    /** Keeps copies of the name and the two delegates; the caller keeps its own objects. */
    AAX_CParameter (AAX_CParamID identifier,
                    const AAX_IString& name,
                    float defaultValue,
                    const AAX_ITaperDelegate<float>& taper,
                    const AAX_IDisplayDelegate<float>& display,
                    bool automatable);

    /* The two unique_ptr fields destroy the owned taper and display copies along with the
       parameter. */
    ~AAX_CParameter() override;

    AAX_IParameterValue* DuplicateValue() const override;
    AAX_CParamID Identifier() const override;
    void SetName (const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    void AddShortenedName (const AAX_CString& name) override;
    const AAX_CString& AbbreviationWithin (int32_t maxChars) const override;
    void ClearAbbreviations() override;
    bool Automatable() const override;
    /* Stores the pointer without taking ownership, so the delegate must outlive its use by this
       parameter. */
    void AssignAutomationDelegate (AAX_IAutomationDelegate* delegate) override;
    void BeginGesture() override;
    void EndGesture() override;
    void AssignNormalized (double normalizedValue) override;
    double Normalized() const override;
    void SetNormalizedDefaultValue (double normalizedDefault) override;
    double GetNormalizedDefaultValue() const override;
    void ResetToDefault() override;
    void SetNumberOfSteps (uint32_t numSteps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t StepIndex() const override;
    double NormalizedAtStep (uint32_t step) const override;
    uint32_t StepAtNormalized (double normalizedValue) const override;
    void AssignStepIndex (uint32_t step) override;
    bool ValueTextWithin (int32_t maxChars, AAX_CString* out) const override;
    bool ValueText (AAX_CString* out) const override;
    bool NormalizedFromBool (bool value, double* out) const override;
    bool NormalizedFromInt32 (int32_t value, double* out) const override;
    bool NormalizedFromFloat (float value, double* out) const override;
    bool NormalizedFromDouble (double value, double* out) const override;
    bool NormalizedFromText (const AAX_CString& text, double* out) const override;
    bool BoolFromNormalized (double normalizedValue, bool* out) const override;
    bool Int32FromNormalized (double normalizedValue, int32_t* out) const override;
    bool FloatFromNormalized (double normalizedValue, float* out) const override;
    bool DoubleFromNormalized (double normalizedValue, double* out) const override;
    bool TextFromNormalizedWithin (double normalizedValue, int32_t maxChars, AAX_CString* out) const override;
    bool TextFromNormalized (double normalizedValue, AAX_CString* out) const override;
    bool AssignFromText (const AAX_CString& text) override;
    bool ReadAsBool (bool* out) const override;
    bool ReadAsInt32 (int32_t* out) const override;
    bool ReadAsFloat (float* out) const override;
    bool ReadAsDouble (double* out) const override;
    bool ReadAsText (AAX_IString* out) const override;
    bool WriteBool (bool value) override;
    bool WriteInt32 (int32_t value) override;
    bool SetValueWithFloat (float value) override;
    bool WriteDouble (double value) override;
    bool WriteText (const AAX_IString& text) override;
    void SetType (int32_t kind) override;
    int32_t GetType() const override;
    void SetOrientation (int32_t flags) override;
    int32_t OrientationFlags() const override;
    /* The incoming taper is passed by reference, so the parameter must keep its own copy in mTaper
       rather than the caller's object. */
    void ReplaceTaper (const AAX_ITaperDelegate<float>& newTaper, bool keepRealValue) override;
    void ReplaceDisplay (const AAX_IDisplayDelegate<float>& newDisplay) override;
    void CommitNormalized (double normalizedValue) override;

private:
    /** Every requested change goes this way: through the host when a delegate is attached. */
    void ApplyRealValue (float realValue);

    AAX_CString mName;
    /* A std::map keeps one name per key, in ascending key order; adding under an existing key
       cannot create a second entry. */
    std::map<uint32_t, AAX_CString> mAbbreviations;
    bool mAutomatable;
    /* Starts at zero, so a parameter has no step count until SetNumberOfSteps is called. */
    uint32_t mStepCount = 0;
    /* A new parameter is continuous until SetType says otherwise. */
    int32_t mKind = AAX_eParameterType_Continuous;
    int32_t mOrientationFlags = 0;
    /* Owned exclusively, so ReplaceTaper and ReplaceDisplay swap the object held here and the old
       one is destroyed. */
    std::unique_ptr<AAX_ITaperDelegate<float>> mTaper;
    std::unique_ptr<AAX_IDisplayDelegate<float>> mDisplay;
    /* Stays null until AssignAutomationDelegate is called, so ApplyRealValue has no host to go
       through before that. */
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    bool mForcedNotify = true;
    /* Holds the identifier, cut to 31 characters by StoreIdentifier, and the current real value,
       which starts at 0. */
    AAX_CParameterValue<float> mCurrentValue;
    /* Kept as a real value, not a normalised one, so changing the taper changes the normalised
       default it corresponds to. */
    float mDefaultValue;

    /* The unique_ptr fields already rule out copying; deleting the copy operations states this
       where readers look first. */
    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;
};
