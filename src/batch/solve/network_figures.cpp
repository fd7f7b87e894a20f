/*
 * Converts a solution's figures to the chosen output units, and names from network files to valid
 * UTF-8. Results arrive in US customary units and elevations in the file's own, so elevations are
 * first brought to feet and then take the same conversion as the heads. Every array is sized by
 * the network, not by the solution, so callers can index it by node or link.
 */
#include "batch/solve/network_figures.h"

#include <cstddef>

namespace vorta {
namespace {

constexpr double kFeetPerMetre = 1 / 0.3048;
// EPANET's psi per ft of water: the pressure of a head in m of water is its length in m.
constexpr double kPsiPerFootOfWater = 0.4333;

// The length of a well-formed UTF-8 sequence starting at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  // Read as unsigned, because where char is signed the bytes from 0x80 up would be negative and
  // fail the range tests.
  const auto at = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // The second byte has a narrower range after four lead bytes: E0 and F0 exclude overlong
    // forms, ED the surrogates, F4 code points above U+10FFFF. So ED A0 80 (U+D800) gives 0, as A0
    // exceeds 9F.
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below: a sequence cut off by the end of the text is malformed.
  if (i + n > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

NetworkFigures NetworkFiguresIn(const Network& net, const hydraulics::Solution& solution,
                                const OutputUnits& units) {
  NetworkFigures f;
  f.units = units;
  const bool us = IsUsCustomary(net.options.flowUnits);
  const std::size_t nodes = net.nodes.size(), links = net.links.size();
  // A series shorter than the network, or empty, reads as 0 where it has no entry.
  const auto in = [](const std::vector<double>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0.0;
  };
  f.elevation.resize(nodes);
  f.head.resize(nodes);
  f.pressure.resize(nodes);
  f.demand.resize(nodes);
  for (std::size_t i = 0; i < nodes; ++i) {
    const double elevationFt = us ? net.nodes[i].elevation : net.nodes[i].elevation * kFeetPerMetre;
    f.elevation[i] = FromUs(elevationFt, units.length);
    f.head[i] = FromUs(in(solution.head, i), units.length);
    f.pressure[i] = FromUs(in(solution.pressure, i), units.pressure, kPsiPerFootOfWater);
    f.demand[i] = FromUs(in(solution.demand, i), units.flow);
  }
  f.flow.resize(links);
  f.velocity.resize(links);
  f.headLoss.resize(links);
  for (std::size_t i = 0; i < links; ++i) {
    f.flow[i] = FromUs(in(solution.flow, i), units.flow);
    f.velocity[i] = FromUs(in(solution.velocity, i), units.velocity);
    f.headLoss[i] = FromUs(in(solution.headLoss, i), units.length);
  }
  return f;
}

const char* LinkStateName(hydraulics::LinkState state) {
  using hydraulics::LinkState;
  switch (state) {
    case LinkState::Closed: return "closed";
    case LinkState::Open: return "open";
    case LinkState::Active: return "active";
    case LinkState::TempClosed: return "temp_closed";
    case LinkState::Xhead: return "xhead";
    case LinkState::Xflow: return "xflow";
    case LinkState::Xpressure: return "xpressure";
  }
  return "open";
}

std::string NameText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = Utf8Length(bytes, i); n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      // Only one byte is skipped, so the next is tried as a fresh start: C3 41 becomes U+FFFD
      // followed by "A".
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace vorta
