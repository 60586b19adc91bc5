#include "AboutBoxTexts.h"

namespace
{
    // The Japanese texts are written as UTF-8 bytes so that every compiler reads them alike,
    // whatever encoding it assumes for source files.
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    const juce::String productName (JucePlugin_Name);

    // The last line of the About message, the same in both languages; no line break follows.
    const char* const rightsNotice = "Copyright (C) 2026 KARVO-AUDIO. All rights reserved.";

    juce::String messageWithCredits (const juce::String& credits)
    {
        return juce::String ("Version:") + JucePlugin_VersionString + "\n\n"
             + credits
             + "\n"
             + rightsNotice;
    }
}

AboutBoxTexts AboutBoxTexts::english()
{
    AboutBoxTexts texts;
    texts.aboutTitle = "About " + productName;
    texts.aboutMessage = messageWithCredits ("Sound design : Odran Kessamir\n"
                                             "UI Design : MORISHIKAWA\n"
                                             "Development : KARVO-AUDIO\n"
                                             "Distribute : tavistra Corp.\n");
    texts.questionTitle = "New " + productName + " is released";
    texts.questionMessage = "Do you want to get the new version ? ";
    texts.getVersionButton = "Yes, open the webpage";
    texts.laterButton = "No, check later";
    return texts;
}

AboutBoxTexts AboutBoxTexts::japanese()
{
    AboutBoxTexts texts;

    // "<name>について": about <name>
    texts.aboutTitle = productName + utf8 ("\xe3\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xa6");

    // Sound design, UI design, development and distribution credits.
    texts.aboutMessage = messageWithCredits (utf8 ("\xe3\x82\xb5\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\x89\xe3\x83\x87\xe3\x82\xb6\xe3\x82\xa4\xe3\x83\xb3 : "
                                                   "\xe3\x82\xaa\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xb3\xe6\x99\xaf\xe4\xb8\xb8\n"
                                                   "UI\xe3\x83\x87\xe3\x82\xb6\xe3\x82\xa4\xe3\x83\xb3 : "
                                                   "\xe6\xa3\xae\xe9\xb9\xbf\xe5\xb7\xa5\xe6\x88\xbf\n"
                                                   "\xe9\x96\x8b\xe7\x99\xba : KARVO-AUDIO"
                                                   "\xef\xbc\x88\xe3\x82\xab\xe3\x83\xab\xe3\x83\xb4\xe3\x82\xa9\xe3\x83\xbb\xe3\x82\xaa\xe3\x83\xbc\xe3\x83\x87\xe3\x82\xa3\xe3\x82\xaa\xef\xbc\x89\n"
                                                   "\xe8\xb2\xa9\xe5\xa3\xb2 : "
                                                   "\xef\xbc\x88\xe6\xa0\xaa\xef\xbc\x89\xe3\x81\x9f\xe3\x81\xb3\xe3\x81\x99\xe3\x81\xa8\xe3\x82\x89\n"));

    // "A new version of <name> has been released"
    texts.questionTitle = utf8 ("\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3\xe3\x81\xae")
                        + productName
                        + utf8 ("\xe3\x81\x8c\xe3\x83\xaa\xe3\x83\xaa\xe3\x83\xbc\xe3\x82\xb9\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99");

    // "Get the new version from the web site?"
    texts.questionMessage = utf8 ("Web\xe3\x82\xb5\xe3\x82\xa4\xe3\x83\x88\xe3\x81\x8b\xe3\x82\x89\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84"
                                  "\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3\xe3\x82\x92\xe5\x85\xa5\xe6\x89\x8b"
                                  "\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f ");

    texts.getVersionButton = utf8 ("\xe3\x81\xaf\xe3\x81\x84");       // "yes"
    texts.laterButton = utf8 ("\xe3\x81\x84\xe3\x81\x84\xe3\x81\x88");    // "no"
    return texts;
}

AboutBoxTexts AboutBoxTexts::forDisplayLanguage (const juce::String& displayLanguage)
{
    return isJapanese (displayLanguage) ? japanese() : english();
}

juce::String AboutBoxTexts::allTexts() const
{
    return aboutTitle + aboutMessage + aboutButtonText
         + questionTitle + questionMessage + getVersionButton + laterButton;
}

bool AboutBoxTexts::isJapanese (const juce::String& displayLanguage)
{
    // Windows gives the language as a code ("ja-JP"); Linux gives the locale's language name,
    // with its territory when the locale has one ("Japanese-Japan").
    constexpr auto linuxName = "Japanese";

    return displayLanguage.startsWith ("ja")
        || displayLanguage == linuxName
        || displayLanguage.startsWith (juce::String (linuxName) + "-");
}
