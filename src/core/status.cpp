/*
 * Puts a Status into words: the text joined to any detail by a colon, and the location chosen by
 * the place alone, so a filled element or node name is left out unless the place points to it.
 */
#include "core/status.h"

namespace vorta {

std::string StatusText(const Status& status) {
  return status.detail.empty() ? status.text : status.text + ": " + status.detail;
}

std::string StatusWhere(const Status& status) {
  switch (status.place) {
    case StatusPlace::Element: return "IN ITEM " + status.element;
    case StatusPlace::Node: return "AT NODE " + status.node;
    case StatusPlace::None: break;
  }
  return {};
}

std::string StatusKind(const Status& status) {
  switch (status.place) {
    case StatusPlace::Element: return "item";
    case StatusPlace::Node: return "node";
    case StatusPlace::None: break;
  }
  return {};
}

}  // namespace vorta
