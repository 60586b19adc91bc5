#pragma once

#include "AAX.h"
#include "AAX_BoundaryDestructor.h"

/** Text crossing the boundary between the host and the plug-in.

    Implemented on both sides: the host hands the plug-in its own strings for names, value
    texts and identifiers, and the plug-in hands the host AAX_CString objects. The host calls
    the operations by position, so their order below is a fixed contract, the destructor's
    entry first (see AAX_BoundaryDestructor.h for its Windows form).

    The two assignments are overloads of one name, and compilers disagree on where overloaded
    virtual functions go in the table (Microsoft's groups them in reverse order of declaration).
    So the library writes into a string it did not make only through Set, and reads one only
    through Size and Get.
*/
class AAX_IString
{
public:
    AAX_BOUNDARY_DESTRUCTOR_FIRST (AAX_IString)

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

    AAX_BOUNDARY_DESTRUCTOR_LAST (AAX_IString)
};
