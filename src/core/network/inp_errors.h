// The problems an EPANET input file can hold, as the .inp reader reports them: one Status per
// fault (code NetworkFault) with its line, section (`part`), element and EPANET's error number
// (`number`: the 200-series of EPANET's errors.dat) where EPANET has one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace vorta {

// EPANET's input error numbers.
namespace inp_error {
inline constexpr int Syntax = 201;
inline constexpr int IllegalNumber = 202;
inline constexpr int UndefinedNode = 203;
inline constexpr int UndefinedLink = 204;
inline constexpr int UndefinedPattern = 205;
inline constexpr int UndefinedCurve = 206;
inline constexpr int ControlOfCvOrGpv = 207;
inline constexpr int PdaPressureLimits = 208;
inline constexpr int IllegalNodeValue = 209;
inline constexpr int IllegalLinkValue = 211;
inline constexpr int UndefinedTraceNode = 212;
inline constexpr int IllegalOption = 213;
inline constexpr int LineTooLong = 214;
inline constexpr int DuplicateId = 215;
inline constexpr int UndefinedPump = 216;
inline constexpr int PumpEnergyData = 217;
inline constexpr int ValveToTank = 219;
inline constexpr int ValveToValve = 220;
inline constexpr int MisplacedRuleClause = 221;
inline constexpr int SameEndNodes = 222;
inline constexpr int TooFewNodes = 223;
inline constexpr int NoFixedGrade = 224;
inline constexpr int TankLevels = 225;
inline constexpr int NoPumpCurve = 226;
inline constexpr int PumpCurve = 227;
inline constexpr int CurveNotIncreasing = 230;
inline constexpr int CurveWithoutData = 231;
inline constexpr int PatternWithoutData = 232;
inline constexpr int UnconnectedNode = 233;
inline constexpr int InvalidId = 252;
inline constexpr int UnknownSection = 299;
}  // namespace inp_error

// EPANET's text of an input error number ("undefined node"), or empty for a number it has none
// for.
std::string_view InpErrorMessage(int code);

// A fault of the file's content: `line` (0 when the fault is on no one line), `part` the section
// ("PIPES", or empty), `element` the element the line is about (its first word, or empty),
// `number` EPANET's error number (0 where EPANET has none), `text` what is wrong ("undefined node
// J9").
Status InpFault(long line, std::string section, std::string element, int number, std::string text);

// "LINE 12: [PIPES] P1: error 203: undefined node J9"; the parts that are missing are left out
// ("[JUNCTIONS] J5: error 233: ..." for a fault of no single line).
std::string InpErrorText(const Status& fault);

// At most this many faults are listed for one file; the reader then says how many it left out.
inline constexpr std::size_t kMaxInpErrors = 100;

// Longest text of a file echoed in a message (an ID, a keyword, a value); longer ones are cut
// and end in "...".
inline constexpr std::size_t kMaxEchoedText = 40;

// `text` cut to kMaxEchoedText characters.
std::string EchoedText(std::string_view text);

}  // namespace vorta
