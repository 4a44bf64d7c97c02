// Plain ASCII text handling shared by the platforms' case mappings: most path names are ASCII,
// and for them upper-casing needs no locale service.
#pragma once

#include <string>
#include <string_view>

namespace oxl::platform {

bool IsAscii(std::string_view text);

// Appends `text` with a-z turned into A-Z and every other byte unchanged.
void AppendAsciiUpper(std::string_view text, std::string& out);

}  // namespace oxl::platform
