// The order in which the games browser sorts names and other texts: lower
// case first (Latin, Latin-1, Latin Extended-A and Cyrillic letters), then
// byte by byte, which for UTF-8 is the order of the characters.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

std::string lower_case_text(std::string_view text);

}  // namespace velmora
