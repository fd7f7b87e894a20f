// Number text is built from std::to_chars. The search it replaced (the fewest digits, up to 16,
// whose printf rounding strtod reads back) is kept here as the reference; both must give the same
// text, digit for digit, for the values the reports print and for close to two million others.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/model/number_text.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

namespace vorta {
namespace {

// ---- The reference: number text as it was written before std::to_chars, word for word. ------

struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ShortestDecimal(double magnitude) {
  char buf[40];
  Decimal d;
  for (int precision = 1; precision <= 16; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
    if (precision == 16 || std::strtod(buf, nullptr) == magnitude) break;
  }
  // buf is "d.ddddde[+-]xx" or "de[+-]xx".
  std::string s(buf);
  std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  d.exponent = std::atoi(s.c_str() + e + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string ReferenceNumberText(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  std::string out = value < 0 ? "-" : " ";
  if (value == 0) return out + "0";
  Decimal d = ShortestDecimal(std::fabs(value));
  const int len = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  const int positions = e >= 0 ? std::max(e + 1, len) : (-e - 1) + len;
  if (positions <= 16) {
    if (e >= 0) {
      if (len <= e + 1) {
        out += d.digits + std::string(static_cast<std::size_t>(e + 1 - len), '0');
      } else {
        out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(e + 1));
      }
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits.front();
  if (len > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%03d", e < 0 ? '-' : '+', std::abs(e));
  return out + exp;
}

// ---------------------------------------------------------------------------------------------

// The first value of `values` whose two texts differ, or nothing.
std::optional<double> FirstDifference(const std::vector<double>& values) {
  for (double v : values)
    if (NumberText(v) != ReferenceNumberText(v)) return v;
  return std::nullopt;
}

// Compares the texts of `values` in four threads.
void ExpectSameTextInThreads(const std::vector<double>& values) {
  constexpr std::size_t kThreads = 4;
  std::vector<std::vector<double>> parts(kThreads);
  for (std::size_t i = 0; i < values.size(); ++i) parts[i % kThreads].push_back(values[i]);
  std::vector<std::optional<double>> found(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &parts, &found] { found[t] = FirstDifference(parts[t]); });
  for (std::thread& t : threads) t.join();
  for (const std::optional<double>& v : found)
    if (v)
      ADD_FAILURE() << "value " << std::hexfloat << *v << std::defaultfloat << ": \""
                    << NumberText(*v) << "\" against \"" << ReferenceNumberText(*v) << "\"";
}

TEST(NumberTextReference, SameTextForEveryFigureOfEverySolvedModel) {
  std::vector<double> values;
  for (const char* folder : {"/examples", "/tests/e2e/models"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VORTA_SOURCE_DIR) + folder)) {
      auto model = std::make_unique<NetworkModel>();
      auto net = std::make_unique<CompiledNetwork>();
      auto solver = std::make_unique<SolverState>();
      if (!ReadModelFile(entry.path().string(), *model).ok()) continue;
      if (CompileNetwork(*model, *net, nullptr) && CheckSolveReady(*model, *net) &&
          InitialiseSolve(*model, *net, *solver)) {
        solver->IterationCount = 0;
        RunSolve(*model, *net, *solver, {.tolerance = 0.1, .maxIterations = 1000});
      }
      for (const Equipment& e : model->EquipmentTable)
        values.insert(values.end(), {e.D1, e.D2, e.D3, e.D4, e.D5});
      for (const Node& n : model->NodeTable) values.insert(values.end(), {n.NodeElev, n.NetFlow});
      values.insert(values.end(), {model->LiquidDensity, model->LiquidViscosity});
      for (const auto* table : {&solver->ItemFlow, &solver->FlowCoefficient, &solver->Conductance})
        values.insert(values.end(), table->begin(), table->end());
      for (const auto* table : {&solver->NodeHead, &solver->NodeImbalance})
        for (double v : *table) {
          values.push_back(v);
          values.push_back(v / solver->PsiPerFoot);  // the head in feet, as the reports show it
        }
    }
  }
  EXPECT_GE(values.size(), 5000u);
  ExpectSameTextInThreads(values);
}

TEST(NumberTextReference, SameTextAroundPowersOfTwoAndTenAndAtTheDigitBoundaries) {
  std::vector<double> values;
  // The neighbours of every power of two, where the gap below a value is half the gap above.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    double down = p, up = p;
    values.push_back(p);
    for (int k = 0; k < 16; ++k) {
      down = std::nextafter(down, 0.0);
      up = std::nextafter(up, HUGE_VAL);
      values.insert(values.end(), {down, up});
    }
  }
  // Powers of ten and their neighbours, where the digit count and the fixed form's 16 positions
  // change.
  for (int e = -30; e <= 30; ++e) {
    double down = std::pow(10.0, e), up = down;
    for (int k = 0; k < 50; ++k) {
      down = std::nextafter(down, 0.0);
      up = std::nextafter(up, HUGE_VAL);
      values.insert(values.end(), {down, up});
    }
  }
  // Decimals of exactly 15, 16 and 17 significant digits, and their neighbours.
  std::mt19937_64 rng(1616);
  for (int i = 0; i < 60000; ++i) {
    const int digits = 15 + i % 3;
    const std::uint64_t low = digits == 15   ? 100000000000000ull
                              : digits == 16 ? 1000000000000000ull
                                             : 10000000000000000ull;
    const std::uint64_t mantissa = low + rng() % (9 * low);
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa),
                  static_cast<int>(rng() % 60) - 40);
    const double v = std::strtod(text, nullptr);
    values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)});
  }
  ExpectSameTextInThreads(values);
}

// A million and a half random doubles: any bit pattern (mostly 17 digits, the whole exponent range,
// subnormals, infinities and NaNs) and short decimals as a model holds them.
TEST(NumberTextReference, SameTextForRandomDoubles) {
  std::vector<double> values;
  std::mt19937_64 rng(16);
  for (int i = 0; i < 1500000; ++i) {
    if (i % 2 == 0) {
      values.push_back(std::bit_cast<double>(rng()));
    } else {
      const double mantissa = static_cast<double>(rng() % 100000000) / 1000;
      values.push_back(mantissa * std::pow(10.0, static_cast<int>(rng() % 24) - 12));
    }
  }
  ExpectSameTextInThreads(values);
}

}  // namespace
}  // namespace vorta
