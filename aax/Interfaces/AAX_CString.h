#pragma once

#include <string>

#include "AAX_IString.h"

/** The library's string: an owned byte string (8-bit characters, normally without NULs).

    Besides the host-facing interface it offers what the parameter model, the number display
    and the chunk parser need: erasing a range, appending a number in fixed notation and
    reading a number back. Numbers are always written and read in the classic "C" locale,
    whatever the process locale is. A plain value with no locking.
*/
class AAX_CString  : public AAX_IString
{
public:
    AAX_CString() = default;

    /** The text up to its NUL; a null pointer gives the empty string. */
    AAX_CString (const char* text);

    /** The other's whole content, every byte of its length. */
    AAX_CString (const AAX_CString& other) = default;

    /** The other's text up to its first NUL. */
    explicit AAX_CString (const AAX_IString& other);

   #if AAX_ONE_DESTRUCTOR_ENTRY
    virtual ~AAX_CString() = default;

    /** Destroys the string and frees it when bit 0 of flags is set; returns its address. */
    void* DeletingDestructor (unsigned int flags) override;
   #else
    ~AAX_CString() override = default;
   #endif

    //==============================================================================
    uint32_t Size() const override;
    uint32_t SizeLimit() const override;
    const char* Get() const override;

    /** Replaces the content with the text up to its NUL; a null pointer empties the string. */
    void Set (const char* text) override;

    AAX_CString& operator= (const char* text) override;
    AAX_CString& operator= (const AAX_IString& other) override;

    /** The other's whole content; assigning a string to itself changes nothing. */
    AAX_CString& operator= (const AAX_CString& other);

    //==============================================================================
    /** Empties the content. */
    void Clear() noexcept;

    /** Removes up to count characters from position on, fewer when the content ends first.
        A position past the end throws std::out_of_range and changes nothing.
    */
    void Erase (uint32_t position, uint32_t count);

    /** Appends the value in fixed notation with exactly three decimals, e.g. "-0.250". */
    void AppendFixedNumber (double value);

    /** Reads a number from the start of the content (leading white space skipped, anything
        after the number ignored). Writes 0.0 and returns false when there is none or it is
        out of the double range. A null out gives false.
    */
    bool ParseDouble (double* out) const;

    /** True when the content equals the text (up to the text's NUL). */
    [[nodiscard]] bool operator== (const char* text) const;
    [[nodiscard]] bool operator!= (const char* text) const   { return ! operator== (text); }

private:
    std::string mContent;
};
