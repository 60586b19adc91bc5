#pragma once

#include "AAX_CString.h"

/** Root of the display delegates: deleted through this base by their owner. */
class AAX_IDisplayDelegateBase
{
public:
    AAX_IDisplayDelegateBase() = default;
    // Copied by the implementations' Duplicate; declared, since the destructor is.
    AAX_IDisplayDelegateBase (const AAX_IDisplayDelegateBase&) = default;
    AAX_IDisplayDelegateBase& operator= (const AAX_IDisplayDelegateBase&) = default;
    virtual ~AAX_IDisplayDelegateBase() = default;
};

/** Turns a parameter's real value into text and text into a real value.

    Implemented by the library's displays; owned by a parameter, which keeps its own copy made
    with Duplicate. Holds no mutable state, so every operation may run on any thread.
*/
template <typename T>
class AAX_IDisplayDelegate  : public AAX_IDisplayDelegateBase
{
public:
    /** A new display with the same settings; the caller owns it. */
    virtual AAX_IDisplayDelegate* Duplicate() const = 0;

    /** The value's text cut to at most maxChars characters; replaces the content of out. */
    virtual bool TextWithin (T realValue, int32_t maxChars, AAX_CString* out) const = 0;

    /** The value's text; replaces the content of out. */
    virtual bool Text (T realValue, AAX_CString* out) const = 0;

    /** Reads a value from text; false (and 0 in out) when the text holds no number. */
    virtual bool ParseText (const AAX_CString& text, T* out) const = 0;
};
