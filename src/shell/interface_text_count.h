// The size of the interface text table: groups of one text in each of
// the five languages. Shared by the table's build tool and the program.
#pragma once

namespace velmora {

inline constexpr int kLanguageCount = 5;
inline constexpr int kTextGroupCount = 435;
inline constexpr int kTextEntryCount = kTextGroupCount * kLanguageCount;

}  // namespace velmora
