// Hidden and system entries are made the way Windows marks them: by their attributes.
#include <windows.h>

#include <stdexcept>

#include "support/hidden.h"
#include "support/temp_tree.h"

namespace oxl::test {

namespace {

void AddAttributes(const std::string& path, DWORD added) {
  const std::wstring name = FromUtf8(path).wstring();
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !::SetFileAttributesW(name.c_str(), attributes | added)) {
    throw std::runtime_error("cannot set the attributes of " + path);
  }
}

}  // namespace

void MakeHidden(const std::string& path) {
  AddAttributes(path, FILE_ATTRIBUTE_HIDDEN);
}

void MakeSystem(const std::string& path) {
  AddAttributes(path, FILE_ATTRIBUTE_SYSTEM);
}

}  // namespace oxl::test
