// Korean particles after a filled-in word: a text written with both forms ("을(를)", "이(가)",
// "은(는)", "과(와)", "(이)라면", "(으)로") gets the one the word before it takes, by whether
// its last syllable ends in a consonant as read aloud (digits and the letters A to C by their
// Korean names). Text without such forms comes back as it is.
#pragma once

#include <string>

class KoreanParticles {
public:
    KoreanParticles() = delete;

    static std::string attach(const std::string& text);
};
