// The writer of EPANET input files: a `Network` as .inp text that EPANET (and ReadInpText) reads
// back to the same network. Numbers are written as the shortest decimal that reads back to the
// same double; IDs as they are (a network's IDs hold no blank, ';' or '"', as EPANET requires).
//
// Layout: sections in the order [TITLE], nodes, links, then the sections that refer to them;
// reservoirs and tanks (and pipes, pumps and valves) in their id order, a new section header
// where the kind changes, so that ids are kept. Fields are padded to columns of 11 characters.
// A section is written when it holds data or notes; [TITLE] and [OPTIONS] always.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/network/inp_sections.h"
#include "core/network/network.h"

namespace vorta {

struct InpWriteOptions {
  std::string lineEnd = "\n";
  // Comment lines (without ';') written at the head of a section, before its column heading;
  // in [TITLE] after the title lines.
  std::array<std::vector<std::string>, static_cast<std::size_t>(InpSection::None)> notes{};
};

// The .inp text of `net`.
std::string WriteInpText(const Network& net, const InpWriteOptions& options = {});

// A number as EPANET reads it back to the same double: the shortest exact decimal ("0" for
// zero of either sign).
std::string InpNumberText(double value);

// Seconds as EPANET's clock form "h:mm:ss", read back to the same seconds.
std::string InpTimeText(long seconds);

}  // namespace vorta
