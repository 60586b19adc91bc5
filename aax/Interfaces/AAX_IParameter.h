/*
 * Declares the abstract parameter interface through which the effect-parameters base reaches each
 * parameter. Every operation is pure virtual, so a parameter is used only through a pointer to
 * this class. A value moves in two forms: a normalised double, and typed or text forms, which
 * implementations derive through the float taper and display delegates handed in by ReplaceTaper
 * and ReplaceDisplay. Value changes and gestures reach the host through the automation delegate
 * given to AssignAutomationDelegate.
 */
#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_ITaperDelegate.h"

/* Only declared, since the interface uses these types by pointer alone and needs no full
   definition. */
class AAX_IAutomationDelegate;
class AAX_IParameterValue;

/** One plug-in parameter as the host sees it: identifier, names, steps, kind, orientation,
    value conversions, and the road of value requests and gestures to the host's automation.

    Implemented by AAX_CParameter<float>. The effect-parameters base owns its parameters and
    forwards the host's per-parameter requests to these operations; typed conversions a
    parameter does not support answer false.
*/
class AAX_IParameter
{
public:
    /* Virtual, so the owner can delete any implementation through this base. */
    virtual ~AAX_IParameter() = default;

    /* Returns a detached copy of the identifier and current value; the caller owns it and must
       delete it. */
    virtual AAX_IParameterValue* DuplicateValue() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName (const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName (const AAX_CString& name) = 0;
    virtual const AAX_CString& AbbreviationWithin (int32_t maxChars) const = 0;
    virtual void ClearAbbreviations() = 0;
    virtual bool Automatable() const = 0;
    /* The delegate is borrowed: the effect-parameters base builds and deletes it, so the parameter
       must not delete it. */
    virtual void AssignAutomationDelegate (AAX_IAutomationDelegate* delegate) = 0;
    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    virtual void AssignNormalized (double normalizedValue) = 0;
    virtual double Normalized() const = 0;
    virtual void SetNormalizedDefaultValue (double normalizedDefault) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void ResetToDefault() = 0;
    virtual void SetNumberOfSteps (uint32_t numSteps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t StepIndex() const = 0;
    virtual double NormalizedAtStep (uint32_t step) const = 0;
    virtual uint32_t StepAtNormalized (double normalizedValue) const = 0;
    virtual void AssignStepIndex (uint32_t step) = 0;
    virtual bool ValueTextWithin (int32_t maxChars, AAX_CString* out) const = 0;
    virtual bool ValueText (AAX_CString* out) const = 0;
    virtual bool NormalizedFromBool (bool value, double* out) const = 0;
    virtual bool NormalizedFromInt32 (int32_t value, double* out) const = 0;
    virtual bool NormalizedFromFloat (float value, double* out) const = 0;
    virtual bool NormalizedFromDouble (double value, double* out) const = 0;
    virtual bool NormalizedFromText (const AAX_CString& text, double* out) const = 0;
    virtual bool BoolFromNormalized (double normalizedValue, bool* out) const = 0;
    virtual bool Int32FromNormalized (double normalizedValue, int32_t* out) const = 0;
    virtual bool FloatFromNormalized (double normalizedValue, float* out) const = 0;
    virtual bool DoubleFromNormalized (double normalizedValue, double* out) const = 0;
    virtual bool TextFromNormalizedWithin (double normalizedValue, int32_t maxChars, AAX_CString* out) const = 0;
    virtual bool TextFromNormalized (double normalizedValue, AAX_CString* out) const = 0;
    virtual bool AssignFromText (const AAX_CString& text) = 0;
    virtual bool ReadAsBool (bool* out) const = 0;
    virtual bool ReadAsInt32 (int32_t* out) const = 0;
    virtual bool ReadAsFloat (float* out) const = 0;
    virtual bool ReadAsDouble (double* out) const = 0;
    /* The string may belong to the host, so an implementation writes into it only through Set,
       since the slots of the assignment overloads differ between compilers. */
    virtual bool ReadAsText (AAX_IString* out) const = 0;
    virtual bool WriteBool (bool value) = 0;
    virtual bool WriteInt32 (int32_t value) = 0;
    virtual bool SetValueWithFloat (float value) = 0;
    virtual bool WriteDouble (double value) = 0;
    /* The text may come from the host, so an implementation reads it only through Size and Get. */
    virtual bool WriteText (const AAX_IString& text) = 0;
    virtual void SetType (int32_t kind) = 0;
    virtual int32_t GetType() const = 0;
    virtual void SetOrientation (int32_t flags) = 0;
    virtual int32_t OrientationFlags() const = 0;
    /* Taken by reference, because the parameter keeps its own copy made with Duplicate, so the
       caller may pass a temporary taper. */
    virtual void ReplaceTaper (const AAX_ITaperDelegate<float>& newTaper, bool keepRealValue) = 0;
    /* Taken by reference for the same reason: the parameter stores its own Duplicate of the
       display. */
    virtual void ReplaceDisplay (const AAX_IDisplayDelegate<float>& newDisplay) = 0;
    virtual void CommitNormalized (double normalizedValue) = 0;
};
