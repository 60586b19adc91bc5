/*
 * Pins the contract of the two exception types. Compile-time checks cover copying, moving and
 * inheritance. The tests then cover the composed description, a result error built from a code,
 * what a move leaves in its source, and catching a thrown result error through its base.
 */
#include <gtest/gtest.h>

#include <exception>
#include <type_traits>
#include <utility>

#include <AAX_Exception.h>

namespace
{
using AAX::Exception::Any;
using AAX::Exception::ResultError;

// Both types can only be moved, never copied; the move test below checks what a move leaves in the
// source.
static_assert (! std::is_copy_constructible_v<Any> && ! std::is_copy_assignable_v<Any>);
static_assert (! std::is_copy_constructible_v<ResultError> && ! std::is_copy_assignable_v<ResultError>);
// A non-throwing move lets a thrown ResultError be moved without raising a second exception.
static_assert (std::is_nothrow_move_constructible_v<ResultError>);
static_assert (std::is_base_of_v<Any, ResultError>);
// Because Any is not a std::exception, a handler for standard exceptions and a handler for Any
// catch disjoint sets. The registration failure rows in the exports tests trace these two cases
// differently.
static_assert (! std::is_base_of_v<std::exception, Any>, "a handler for standard exceptions must not catch ours");

TEST (AAX_Exception, DescriptionAddsFunctionAndLineOnlyWhenKnown)
{
    struct Row { const char* what; const char* function; const char* line; const char* description; };

    const Row rows[] =
    {
        { "failed", "",  "",   "failed" },
        { "failed", "F", "12", "failed func:F line:12" },
        { "failed", "F", "",   "failed func:F" },
        { "failed", "",  "12", "failed line:12" },
        { "",       "",  "",   "" },
    };

    for (const auto& row : rows)
    {
        // Each suffix appears only when its text is non-empty. Function "F" and line "12" give
        // "failed func:F line:12"; an empty function drops " func:F".
        EXPECT_EQ (AAX::Exception::ComposeDescription (row.what, row.function, row.line), row.description);

        const Any exception (row.what, row.function, row.line);
        EXPECT_EQ (exception.Description(), row.description);
        // mWhat keeps the bare message without the suffixes.
        EXPECT_EQ (exception.mWhat, row.what);
    }
}

TEST (AAX_Exception, ResultErrorDescribesItsCode)
{
    const ResultError error (AAX_ERROR_NULL_OBJECT);

    EXPECT_EQ (error.mResultCode, -20004);
    EXPECT_EQ (error.Description(), "AAX_ERROR_NULL_OBJECT (-20004)");
    // For a result error, the message and the description are the same text, and no function or
    // line is recorded.
    EXPECT_EQ (error.mWhat, error.mDescription);
    EXPECT_TRUE (error.mFunction.empty());
    EXPECT_TRUE (error.mLine.empty());
}

TEST (AAX_Exception, MoveTakesAllTextsAndLeavesTheSourceEmpty)
{
    // -20700 lies in the plug-in band, so its text is the band's wording rather than a constant's
    // name.
    ResultError source (-20700);
    const ResultError moved (std::move (source));

    EXPECT_EQ (moved.mResultCode, -20700);
    EXPECT_EQ (moved.Description(), "plug-in defined error (-20700)");
    EXPECT_EQ (moved.mWhat, "plug-in defined error (-20700)");

    // The moved-from texts are empty, while the integer code keeps its value.
    EXPECT_TRUE (source.mWhat.empty());
    EXPECT_TRUE (source.mDescription.empty());
    EXPECT_EQ (source.mResultCode, -20700);

    Any target ("old", "F", "1");
    Any other ("new", "G", "2");
    // Move assignment replaces every text, including the description, and empties the source's
    // function, line and description.
    target = std::move (other);
    EXPECT_EQ (target.Description(), "new func:G line:2");
    EXPECT_TRUE (other.mFunction.empty() && other.mLine.empty() && other.mDescription.empty());
}

TEST (AAX_Exception, ThrownResultErrorIsCaughtThroughTheBase)
{
    try
    {
        throw ResultError (AAX_ERROR_UNIMPLEMENTED);
    }
    catch (const Any& caught)
    {
        EXPECT_EQ (caught.Description(), "AAX_ERROR_UNIMPLEMENTED (-20009)");
        // The dynamic type survives catching by base reference, so a handler can recover the code
        // by downcasting.
        ASSERT_NE (dynamic_cast<const ResultError*> (&caught), nullptr);
        EXPECT_EQ (dynamic_cast<const ResultError&> (caught).mResultCode, -20009);
    }
}
} // namespace
