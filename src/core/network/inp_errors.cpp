/*
 * Builds the faults of an input file and turns them into text. InpFault fills a Status with line,
 * section, element and number, and InpErrorText later joins the parts that are present into one
 * message, so an empty or zero part is how a caller says that it does not apply.
 */
#include "core/network/inp_errors.h"

namespace vorta {

std::string_view InpErrorMessage(int code) {
  switch (code) {
    case 201: return "syntax error";
    case 202: return "illegal numeric value";
    case 203: return "undefined node";
    case 204: return "undefined link";
    case 205: return "undefined time pattern";
    case 206: return "undefined curve";
    case 207: return "attempt to control CV/GPV link";
    case 208: return "illegal PDA pressure limits";
    case 209: return "illegal node property value";
    case 211: return "illegal link property value";
    case 212: return "undefined trace node";
    case 213: return "invalid option value";
    case 214: return "too many characters in input line";
    case 215: return "duplicate ID label";
    case 216: return "reference to undefined pump";
    case 217: return "invalid pump energy data";
    case 219: return "illegal valve connection to tank node";
    case 220: return "illegal valve connection to another valve";
    case 221: return "mis-placed rule clause in rule-based control";
    case 222: return "same start and end nodes for link";
    case 223: return "not enough nodes in network";
    case 224: return "no tanks or reservoirs in network";
    case 225: return "invalid lower/upper levels for tank";
    case 226: return "no head curve or power rating for pump";
    case 227: return "invalid head curve for pump";
    case 230: return "nonincreasing x-values for curve";
    case 231: return "no data provided for curve";
    case 232: return "no data provided for pattern";
    case 233: return "network has unconnected nodes";
    case 252: return "invalid ID name";
    case 299: return "invalid section keyword";
    // An empty view tells the caller that the number has no text here.
    default: return {};
  }
}

std::string EchoedText(std::string_view text) {
  if (text.size() <= kMaxEchoedText) return std::string(text);
  // The dots come on top of the limit, so a text of 50 characters comes out with 43.
  return std::string(text.substr(0, kMaxEchoedText)) + "...";
}

Status InpFault(long line, std::string section, std::string element, int number, std::string text) {
  Status fault{.code = StatusCode::NetworkFault, .text = std::move(text)};
  fault.element = std::move(element);
  fault.line = line;
  // The test reads fault.element because `element` itself has been moved from.
  fault.place = fault.element.empty() ? StatusPlace::None : StatusPlace::Element;
  fault.number = number;
  fault.part = std::move(section);
  return fault;
}

std::string InpErrorText(const Status& fault) {
  std::string s;
  if (fault.line > 0) s += "LINE " + std::to_string(fault.line) + ": ";
  if (!fault.part.empty()) s += "[" + fault.part + "] ";
  // Cutting an element that was cut before changes nothing: its first 40 characters and the dots
  // come out the same.
  if (!fault.element.empty()) s += EchoedText(fault.element) + ": ";
  if (fault.number != 0) s += "error " + std::to_string(fault.number) + ": ";
  s += fault.text;
  return s;
}

}  // namespace vorta
