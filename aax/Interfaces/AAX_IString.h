#pragma once

#include "AAX.h"

/** Text crossing the boundary between the host and the plug-in.

    Implemented on both sides: the host hands the plug-in its own strings for names, value
    texts and identifiers, and the plug-in hands the host AAX_CString objects. The host calls
    the operations by position, so their order below is a fixed contract.
*/
class AAX_IString
{
public:
   #if AAX_ONE_DESTRUCTOR_ENTRY
    /** The destructor's one entry, as a Windows host calls it: destroys the string and, when
        bit 0 of flags is set, frees it; returns the string's address.
    */
    virtual void* DeletingDestructor (unsigned int flags) = 0;
   #else
    virtual ~AAX_IString() {}
   #endif

    /** The number of characters. */
    virtual uint32_t Size() const = 0;

    /** The largest size the string accepts. */
    virtual uint32_t SizeLimit() const = 0;

    /** The content followed by a NUL; valid until the next change or destruction. */
    virtual const char* Get() const = 0;

    /** Replaces the content with the text up to its NUL. */
    virtual void Set (const char* text) = 0;

    /** The same as Set; returns this string. */
    virtual AAX_IString& operator= (const char* text) = 0;

    /** Replaces the content with the other string's text up to its first NUL; returns this string. */
    virtual AAX_IString& operator= (const AAX_IString& other) = 0;

protected:
    // Spelled out because the assignment above is user-declared: implementations copy their base.
    AAX_IString() = default;
    AAX_IString (const AAX_IString&) = default;

   #if AAX_ONE_DESTRUCTOR_ENTRY
    // Not virtual here: strings are destroyed through the entry above or as what they are.
    ~AAX_IString() = default;
   #endif
};
