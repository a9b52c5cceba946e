// Unicode simple case folding (one character to one character), as file systems that ignore case
// compare names: "ÜBER" and "über", "ИГРЫ" and "игры" are the same name.
#pragma once

#include <string>
#include <string_view>

namespace toolkit::text {

char32_t SimpleCaseFold(char32_t character);

// The UTF-8 text with every character folded; bytes that are not well-formed UTF-8 stay as they are.
std::string FoldCase(std::string_view utf8);

// Whether two UTF-8 texts are equal once folded; malformed bytes must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

} // namespace toolkit::text
