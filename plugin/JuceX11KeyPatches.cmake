# Checked replacements in the shared code's copy of JUCE's X11 window system
# (juce_linux_XWindowSystem.cpp), which turns the X server's key presses into JUCE's.
#
# A key press that switches the host's locale.
#
# JUCE switches the whole process into the environment's locale around each key lookup, so
# that Xlib gives the character as UTF-8, and back afterwards. The module lives in the host's
# process: every key pressed in one of its windows (Return or Escape in the About box) would
# switch the host's locale for a moment while the host's own threads format and parse numbers
# with it. The lookup now runs in whatever locale the host keeps, and its bytes are read in
# either encoding that gives: UTF-8 in a host that runs in the user's locale, Latin-1 in one
# that stays in "C", where a byte that cannot begin a UTF-8 character is its own character.
# Every key the module's windows react to (Return, Escape, Tab, the arrows) reads the same
# in both. A typed character beyond Latin-1 (Cyrillic, kana) comes through only in a host that
# runs in a UTF-8 locale: in "C" Xlib gives no bytes for it, and the key arrives by its key
# code alone. The module's windows take no typed text.

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_x11_key_patches "${CMAKE_CURRENT_LIST_DIR}/JuceX11KeyPatches.cmake")

function(vellomaric_patch_x11_key_lookup text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_x11_key_patches}" text "${file}"
        [=[
        String oldLocale (::setlocale (LC_ALL, nullptr));
        ::setlocale (LC_ALL, "");
        X11Symbols::getInstance()->xLookupString (&keyEvent, utf8, sizeof (utf8), &sym, nullptr);

        if (oldLocale.isNotEmpty())
            ::setlocale (LC_ALL, oldLocale.toRawUTF8());

        unicodeChar = *CharPointer_UTF8 (utf8);
]=]
        [=[
        // A plug-in never switches its host's locale, not even around a lookup. Xlib then gives
        // UTF-8 in a host that runs in the user's locale and Latin-1 in one that stays in "C",
        // where a byte that cannot begin a UTF-8 character is that character itself.
        X11Symbols::getInstance()->xLookupString (&keyEvent, utf8, sizeof (utf8), &sym, nullptr);

        if (CharPointer_UTF8::isValidString (utf8, (int) sizeof (utf8)))
            unicodeChar = *CharPointer_UTF8 (utf8);
        else
            unicodeChar = (juce_wchar) (uint8) utf8[0];

]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
