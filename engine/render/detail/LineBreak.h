// Engine-internal: where a paragraph of text may be broken into lines.
#pragma once

#include <string>
#include <vector>

namespace cw::detail {

// The paragraph cut into pieces that may each end a line, by the line-breaking rules of
// Unicode for `language` ("en", "ja", "ko", "zh-cn" ...): a piece keeps its trailing
// spaces, and no piece starts with closing punctuation or a small kana. Korean breaks at
// spaces, not between the syllables of a word. Joined, the pieces give the text back.
std::vector<std::string> lineBreakPieces(const std::string& text, const std::string& language);
// Languages whose line rules are loaded.
size_t lineBreakIteratorCount();

}  // namespace cw::detail
