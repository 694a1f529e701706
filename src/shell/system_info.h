// What the protocol header and the About window say about the machine:
// the operating system and the number of processors.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// "Linux 6.1 (Build 12: 6.1.12-amd64)": the system's name, the major and
// minor version and the patch level of its release, then the release text.
// "Linux 6.1 (Build 0)" when the release says no more than its numbers;
// just the name when the release does not start with a version.
std::string format_os_text(std::string_view system_name, std::string_view release);
std::string operating_system_text();

int processor_count();

}  // namespace velmora
