#include "core/compiler/name_order.h"

#include "core/model/number_text.h"

namespace vorta {
namespace {

// Length of the leading run of characters with code 58 or more.
std::size_t NamePrefixLength(std::string_view name) {
  std::size_t n = 0;
  while (n < name.size() && static_cast<unsigned char>(name[n]) >= 58) ++n;
  return n;
}

}  // namespace

bool NameOrder(std::string_view a, std::string_view b) {
  // string_view comparison works on unsigned character codes, as the plain text order needs.
  if (a.size() == b.size()) return a > b;
  const std::size_t prefixA = NamePrefixLength(a);
  const std::size_t prefixB = NamePrefixLength(b);
  const int byPrefix = a.substr(0, prefixA).compare(b.substr(0, prefixB));
  if (byPrefix != 0) return byPrefix > 0;
  return NumericValue(a.substr(prefixA)) > NumericValue(b.substr(prefixB));
}

}  // namespace vorta
