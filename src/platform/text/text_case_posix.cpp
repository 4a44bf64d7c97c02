// Upper-casing through ICU's full case mapping for the user's locale, with an ASCII fast path:
// most path names are plain ASCII and the walk upper-cases every name it meets.
#include <unicode/ucasemap.h>
#include <unicode/uloc.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/text/ascii_text.h"
#include "platform/text/text_case.h"

namespace oxl::platform {

namespace {

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// The locale's case rules, opened once. Turkic locales map "i" to a dotted capital, so there
// plain ASCII upper-casing would be wrong and every text goes through ICU.
class LocaleCaseMapping {
 public:
  LocaleCaseMapping() {
    const char* locale = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    map_.reset(ucasemap_open(locale, 0, &status));
    if (U_FAILURE(status))
      map_.reset();
    char language[16] = {};
    status = U_ZERO_ERROR;
    uloc_getLanguage(locale, language, sizeof language, &status);
    ascii_is_plain_ = std::strcmp(language, "tr") != 0 && std::strcmp(language, "az") != 0;
  }

  bool AsciiIsPlain() const { return ascii_is_plain_; }

  // Returns false when ICU could not map the text; the caller then keeps it unchanged.
  bool AppendMapped(std::string_view text, std::string& out) const {
    if (!map_)
      return false;
    const std::size_t start = out.size();
    // Full upper-casing grows text by at most three times (one code point to three).
    std::size_t capacity = text.size() * 3 + 16;
    for (int attempt = 0; attempt < 2; ++attempt) {
      out.resize(start + capacity);
      UErrorCode status = U_ZERO_ERROR;
      const int32_t length =
          ucasemap_utf8ToUpper(map_.get(), out.data() + start, static_cast<int32_t>(capacity),
                               text.data(), static_cast<int32_t>(text.size()), &status);
      if (status == U_BUFFER_OVERFLOW_ERROR) {
        capacity = static_cast<std::size_t>(length);
        continue;
      }
      if (U_FAILURE(status))
        break;
      out.resize(start + static_cast<std::size_t>(length));
      return true;
    }
    out.resize(start);
    return false;
  }

 private:
  std::unique_ptr<UCaseMap, CaseMapCloser> map_;
  bool ascii_is_plain_ = true;
};

const LocaleCaseMapping& Mapping() {
  static const LocaleCaseMapping mapping;
  return mapping;
}

}  // namespace

void AppendUpperCase(std::string_view text, std::string& out) {
  const LocaleCaseMapping& mapping = Mapping();
  if (mapping.AsciiIsPlain() && IsAscii(text)) {
    AppendAsciiUpper(text, out);
    return;
  }
  if (!mapping.AppendMapped(text, out))
    out.append(text);
}

}  // namespace oxl::platform
