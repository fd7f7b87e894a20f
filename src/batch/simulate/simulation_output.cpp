/*
 * Formats the results of a simulation as a readable summary, a JSON document or the contents of
 * CSV files. Results are held in feet, psi and gpm, and Units supplies the factors that convert
 * them on output. SeriesTexts can format the JSON series during the run: Add copies the newest
 * report time into a queue, a worker thread appends it to one text per figure and element, and
 * Finish joins the worker. Only then may WriteSimulationJson read the texts; without usable texts
 * it formats the same series from the results.
 */
#include "batch/simulate/simulation_output.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <system_error>
#include <type_traits>

#include "core/network/element_kinds.h"

namespace vorta {

namespace {

using hydraulics::LinkState;

constexpr double kMetresPerFoot = 0.3048;
constexpr double kKpaPerPsi = 6.894757;
constexpr double kGpmPerLps = 15.850323;
constexpr std::size_t kBufferBytes = 1 << 16;  // the output written in pieces of about this
// Larger batches wake the worker less often but keep more copied report times waiting.
constexpr std::size_t kFramesAtOnce = 8;       // report times handed to the formatting at once

// Text built in memory, numbers formatted straight into it; a long document goes out in pieces.
struct Num {
  explicit Num(double v) : value(v) {}  // Num(x): clang 14 has no parenthesised aggregates
  double value;
};

struct Text {
  std::string s;
  Text& operator<<(std::string_view v) {
    s.append(v);
    return *this;
  }
  // Without this overload a literal would be ambiguous between the view and the string.
  Text& operator<<(const char* v) { return *this << std::string_view(v); }
  Text& operator<<(const std::string& v) { return *this << std::string_view(v); }
  // Chosen over the integer template for a char, so ',' is written as a comma and not as 44.
  Text& operator<<(char c) {
    s.push_back(c);
    return *this;
  }
  template <typename Integer>
  requires std::is_integral_v<Integer> Text& operator<<(Integer v) {
    // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run
    // out of room.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    s.append(buffer, end);
    return *this;
  }
  // A double must come wrapped as Num: the integer template does not take it, and a bare one would
  // convert to the char overload.
  Text& operator<<(Num n);
};

// A number as JSON and CSV give it: the shortest text that reads back to the same double, null
// where it is not finite.
void AppendNumber(std::string& s, double v) {
  // JSON has no notation for infinities or NaN.
  if (!std::isfinite(v)) {
    s.append("null");
    return;
  }
  // The longest shortest-form double, such as -1.7976931348623157e+308, has 24 characters.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  s.append(buffer, end);
}

Text& Text::operator<<(Num n) {
  AppendNumber(s, n.value);
  return *this;
}

// A name of the file as a JSON string: valid UTF-8 kept, any other byte read as Latin-1.
std::string JsonName(std::string_view name) {
  std::string out = "\"";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // The lead byte gives the sequence's length: C3 announces 2 bytes and E2 announces 3, while
      // a stray continuation byte such as A9 gives 0.
      std::size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
      // The length is compared with what is left of the name before the loop reads the following
      // bytes.
      bool valid = n > 0 && i + n <= name.size();
      for (std::size_t k = 1; valid && k < n; ++k)
        valid = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
      if (valid) {
        out.append(name.substr(i, n));
        // One less than the length, because the loop's own step adds the last.
        i += n - 1;
      } else {
        // The two-byte UTF-8 form of a Latin-1 character: E9 becomes C3 A9. Only this byte is
        // consumed, and the next is examined afresh.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }
  return out + "\"";
}

// A name in a CSV field, quoted where it holds a separator, a quote or a line end.
std::string CsvName(const std::string& name) {
  if (name.find_first_of(",\"\r\n") == std::string::npos) return name;
  std::string out = "\"";
  for (char c : name) {
    // A quote inside the field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

const char* StateName(LinkState s) {
  switch (s) {
    case LinkState::Closed: return "closed";
    case LinkState::Open: return "open";
    case LinkState::Active: return "active";
    case LinkState::TempClosed: return "tempclosed";
    case LinkState::Xhead: return "xhead";
    case LinkState::Xflow: return "xflow";
    case LinkState::Xpressure: return "xpressure";
  }
  // Reached only by a value outside the cases above.
  return "open";
}

// The defaults are the units of the results themselves, hence factors of 1.
struct Units {
  double head = 1, pressure = 1, flow = 1;
  const char *headName = "ft", *pressureName = "psi", *flowName = "gpm";
};

// Factors multiply a result: 100 psi becomes 689.4757 kPa, and 100 gpm about 6.309 L/s.
Units UnitsOf(bool si) {
  Units u;
  if (si) {
    u.head = kMetresPerFoot;
    u.pressure = kKpaPerPsi;
    u.flow = 1.0 / kGpmPerLps;
    u.headName = "m";
    u.pressureName = "kPa";
    u.flowName = "L/s";
  }
  return u;
}

// One figure of the series: its name, and the value of element i at report time t.
struct Figure {
  // Serves as the JSON key, the CSV file's suffix and the key of SeriesOf. It points to a string
  // literal, so SeriesTexts can keep the pointer.
  const char* name;
  // True when the series has a value per node, false when it has one per link.
  bool node;
  double factor;
};

// Status is left out because it is text, not a number with a factor: JSON adds it separately, and
// the CSV files do not carry it.
std::vector<Figure> Figures(const SeriesChoice& series, const Units& u) {
  std::vector<Figure> f;
  if (series.head) f.push_back({"head", true, u.head});
  if (series.pressure) f.push_back({"pressure", true, u.pressure});
  if (series.demand) f.push_back({"demand", true, u.flow});
  if (series.flow) f.push_back({"flow", false, u.flow});
  return f;
}

// The rows are report times and the columns elements. A name other than the three tested yields
// the flow series, so a new figure needs its own line here.
const std::vector<std::vector<double>>& SeriesOf(const hydraulics::SimulationResult& res,
                                                 std::string_view name) {
  if (name == "head") return res.head;
  if (name == "pressure") return res.pressure;
  if (name == "demand") return res.demand;
  return res.flow;
}

// Hours run on past a day: 90061 seconds gives 25:01:01.
std::string Clock(long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// Keeps a thread off the CPU the caller runs on. A short run's threads are otherwise often left
// on one CPU together, taking turns: the formatting then slows the run instead of going on
// beside it.
void KeepOffThisCpu(std::thread& thread) {
#ifdef __linux__
  cpu_set_t allowed;
  const int here = sched_getcpu();
  // Placement only affects speed, so when the CPU or the mask cannot be had the thread is left as
  // it is.
  if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  // Starting from the caller's own mask keeps the worker within the CPUs this thread may use.
  CPU_CLR(here, &allowed);
  // Where the caller has a single CPU the mask is now empty, and the worker has to share it.
  if (CPU_COUNT(&allowed) > 0)
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#else
  (void)thread;
#endif
}

// Writes the text so far to the output and empties it.
void Emit(std::ostream& out, Text& t) {
  out.write(t.s.data(), static_cast<std::streamsize>(t.s.size()));
  // Clearing keeps the string's memory in practice, so the next piece needs no new allocation.
  t.s.clear();
}

// Writes the texts of elements 0 .. count-1, each made by write(i, text), to the output through
// a buffer of kBufferBytes.
template <typename Write>
void WriteParts(std::ostream& out, std::size_t count, const Write& write) {
  Text t;
  // The size is tested only after a whole element, so the buffer can pass kBufferBytes; the extra
  // 4096 bytes absorb a small overrun without reallocating.
  t.s.reserve(kBufferBytes + 4096);
  for (std::size_t i = 0; i < count; ++i) {
    write(i, t);
    if (t.s.size() >= kBufferBytes) Emit(out, t);
  }
  // Sends the remainder that did not fill a buffer.
  Emit(out, t);
}

}  // namespace

// On an unknown name `bad` receives it and `choice` is left as it was; an empty list also leaves
// `choice` alone. Repeated names do no harm.
bool ParseSeriesChoice(const std::vector<std::string>& names, SeriesChoice* choice,
                       std::string* bad) {
  if (names.empty()) return true;
  // Starts with nothing chosen, so that naming one figure excludes those not named.
  SeriesChoice c{false, false, false, false, false};
  for (const std::string& n : names) {
    if (n == "head")
      c.head = true;
    else if (n == "pressure")
      c.pressure = true;
    else if (n == "demand")
      c.demand = true;
    else if (n == "flow")
      c.flow = true;
    else if (n == "status")
      c.status = true;
    else {
      *bad = n;
      return false;
    }
  }
  *choice = c;
  return true;
}

void WriteSimulationSummary(const SimulationReport& r, std::ostream& out) {
  const Units u = UnitsOf(r.si);
  const hydraulics::SimulationResult& res = r.result;
  const Network& net = r.net;
  out << "Extended-period simulation: " << res.times.size() << " report times from "
      << Clock(res.times.empty() ? 0 : res.times.front()) << " to "
      << Clock(res.times.empty() ? 0 : res.times.back()) << ", " << r.summary.steps
      << " hydraulic steps\n";
  if (!r.summary.unbalanced.empty())
    out << r.summary.unbalanced.size() << " steps did not converge, the first at "
        << Clock(r.summary.unbalanced.front().time) << "\n";

  // Tanks: their lowest and highest level over the report times.
  bool tankHeading = false;
  // A level is head minus elevation, both in feet. For an elevation of 30.48 m, `elFt` is 100; a
  // head of 110 ft is then a level of 10 ft, printed as 3.05 in metres.
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    if (net.nodes[i].kind != NodeKind::Tank || res.head.empty()) continue;
    if (!tankHeading) {
      out << "\nTank levels [" << u.headName << "]        lowest    highest\n";
      tankHeading = true;
    }
    const double el = net.nodes[i].elevation;  // file units
    const double elFt = IsUsCustomary(net.options.flowUnits) ? el : el / kMetresPerFoot;
    // Opposite infinities, so the first head replaces both.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& h : res.head) {
      lo = std::min(lo, h[i] - elFt);
      hi = std::max(hi, h[i] - elFt);
    }
    char line[160];
    std::snprintf(line, sizeof line, "  %-24s %10.2f %10.2f\n", net.nodes[i].name.c_str(),
                  lo * u.head, hi * u.head);
    out << line;
  }

  if (!res.energy.empty()) {
    out << "\nPumps                    on line %  avg eff %     kWh     peak kW   cost/day\n";
    for (const hydraulics::PumpEnergy& e : res.energy) {
      char line[200];
      std::snprintf(line, sizeof line, "  %-24s %8.2f %10.2f %9.2f %10.2f %10.2f\n",
                    net.links[static_cast<std::size_t>(e.pump)].name.c_str(), e.utilization,
                    e.averageEfficiency, e.kwh, e.peakKw, e.costPerDay);
      out << line;
    }
    char line[120];
    std::snprintf(line, sizeof line, "  Demand charge: %.2f\n", res.demandCharge);
    out << line;
  }

  if (!res.actions.empty()) {
    out << "\nControl actions\n";
    for (const hydraulics::ControlAction& a : res.actions)
      out << "  " << Clock(a.time) << "  " << net.links[static_cast<std::size_t>(a.link)].name
          << " " << StateName(a.from) << " -> " << StateName(a.to) << " (" << a.cause << ")\n";
  }

  // The lowest junction pressure and where and when.
  double lowest = std::numeric_limits<double>::infinity();
  std::size_t where = 0, when = 0;
  // The comparison is strict, so among equal pressures the earliest time wins, and within it the
  // first node.
  for (std::size_t t = 0; t < res.pressure.size(); ++t)
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
      if (net.nodes[i].kind == NodeKind::Junction && res.pressure[t][i] < lowest) {
        lowest = res.pressure[t][i];
        where = i;
        when = t;
      }
  // Still infinite when there was no report time or no junction, and then the line is left out.
  if (std::isfinite(lowest)) {
    char line[200];
    std::snprintf(line, sizeof line, "\nLowest pressure: %.2f %s at %s, %s\n", lowest * u.pressure,
                  u.pressureName, net.nodes[where].name.c_str(), Clock(res.times[when]).c_str());
    out << line;
  }
}

SeriesTexts::SeriesTexts(const Network& net, bool si, SeriesChoice series,
                         std::size_t expectedTimes) {
  const Units u = UnitsOf(si);
  for (const Figure& f : Figures(series, u)) {
    // Only node figures are listed here, in the order of Figures, which the JSON writer counts
    // through again; flow and status have members of their own.
    if (!f.node) continue;
    nodeFigure_.push_back(f.name);
    nodeFactor_.push_back(f.factor);
  }
  flowFactor_ = u.flow;
  flowWanted_ = series.flow;
  statusWanted_ = series.status;
  nodeCount_ = net.nodes.size();
  linkCount_ = net.links.size();
  expectedTimes_ = expectedTimes;
  // The thread starts once the members that Prepare reads are set. Add may already queue report
  // times while Prepare is running, since the worker touches the queue only afterwards.
  try {
    worker_ = std::thread([this] {
      Prepare();
      Work();
    });
  } catch (const std::system_error&) {
    // No thread to be had: each report time is formatted as it is handed over.
    Prepare();
    return;
  }
  KeepOffThisCpu(worker_);
}

// The texts, their room made for the report times expected (on the worker's thread, while the
// run starts).
void SeriesTexts::Prepare() {
  // For 25 report times this reserves 500 bytes per element; longer texts simply grow.
  const std::size_t reserve = 20 * expectedTimes_;  // most numbers have 15 to 17 digits
  node_.assign(nodeFigure_.size(), std::vector<std::string>(nodeCount_));
  for (auto& texts : node_)
    for (std::string& text : texts) text.reserve(reserve);
  // An unwanted series gets no texts at all, which makes the loops in Format skip it.
  flow_.assign(flowWanted_ ? linkCount_ : 0, std::string());
  for (std::string& text : flow_) text.reserve(reserve);
  status_.assign(statusWanted_ ? linkCount_ : 0, std::string());
  // A closed state with its separator and quotes takes 10 characters.
  for (std::string& text : status_) text.reserve(10 * expectedTimes_);
}

// Joins the worker when the caller leaves early: destroying a thread that is still joinable would
// end the program.
SeriesTexts::~SeriesTexts() { Finish(); }

// Takes the last report time of `result`, so it must be called once after each one is added, in
// order.
void SeriesTexts::Add(const hydraulics::SimulationResult& result) {
  if (result.times.empty()) return;
  Frame frame;
  frame.index = result.times.size() - 1;
  // The rows are copied, so the worker does not read the results while the run extends them.
  for (const char* name : nodeFigure_) frame.node.push_back(SeriesOf(result, name).back());
  if (flowWanted_) frame.flow = result.flow.back();
  if (statusWanted_) frame.status = result.status.back();
  // Without a worker the formatting happens here, on the caller's thread.
  if (!worker_.joinable()) {
    Format(frame);
    return;
  }
  // The worker woken for every kFramesAtOnce report times, not for each.
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(frame));
    // Decided under the lock, but the notification follows its release, so the woken worker need
    // not wait for it.
    wake = pending_.size() >= kFramesAtOnce;
  }
  if (wake) ready_.notify_one();
}

// May be called repeatedly: after the join the thread is no longer joinable, so the destructor's
// call returns at once.
void SeriesTexts::Finish() {
  if (!worker_.joinable()) return;
  {
    // Setting the flag under the lock keeps the worker from missing the notification between
    // testing its condition and going to sleep.
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ready_.notify_one();
  worker_.join();
}

void SeriesTexts::Work() {
  std::vector<Frame> frames;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A partial batch waits for more: with 20 report times, the last few may be formatted only
      // once Finish sets `done_`.
      ready_.wait(lock, [this] { return done_ || pending_.size() >= kFramesAtOnce; });
      // The wait ends with an empty queue only when `done_` is set, so nothing handed over is
      // lost.
      if (pending_.empty()) return;
      // Swapping keeps the lock short; the formatting below runs without it, so Add is not held
      // up.
      frames.swap(pending_);
    }
    for (const Frame& frame : frames) Format(frame);
    frames.clear();
  }
}

// Appends to the texts, so frames must arrive in time order; a single worker taking whole batches
// keeps it.
void SeriesTexts::Format(const Frame& frame) {
  const char* separator = frame.index ? ", " : "";
  for (std::size_t f = 0; f < node_.size(); ++f)
    for (std::size_t i = 0; i < node_[f].size(); ++i) {
      node_[f][i].append(separator);
      AppendNumber(node_[f][i], frame.node[f][i] * nodeFactor_[f]);
    }
  for (std::size_t k = 0; k < flow_.size(); ++k) {
    flow_[k].append(separator);
    AppendNumber(flow_[k], frame.flow[k] * flowFactor_);
  }
  for (std::size_t k = 0; k < status_.size(); ++k) {
    status_[k].append(separator);
    status_[k].push_back('"');
    status_[k].append(StateName(frame.status[k]));
    status_[k].push_back('"');
  }
  // The number of report times formatted so far, which the JSON writer compares with the results.
  times_ = frame.index + 1;
}

void WriteSimulationJson(const SimulationReport& r, std::ostream& out, const SeriesTexts* texts) {
  const Units u = UnitsOf(r.si);
  const hydraulics::SimulationResult& res = r.result;
  const Network& net = r.net;
  const std::size_t times = res.times.size();
  // Texts that do not cover exactly the report times of the results are ignored, and the series
  // are formatted from the results.
  if (texts && texts->Times() != times) texts = nullptr;
  Text t;
  t << "{\"schema\": 3, \"source\": \"epanet\", \"units\": {\"head\": \"" << u.headName
    << "\", \"elevation\": \"" << u.headName << "\", \"pressure\": \"" << u.pressureName
    << "\", \"demand\": \"" << u.flowName << "\", \"flow\": \"" << u.flowName
    << "\", \"time\": \"s\", \"energy\": \"kWh\", \"power\": \"kW\"}, \"converged\": "
    << (r.summary.unbalanced.empty() ? "true" : "false") << ", \"times\": [";
  for (std::size_t ti = 0; ti < times; ++ti) t << (ti ? ", " : "") << res.times[ti];
  t << "],\n\"nodes\": [";
  // WriteParts has a buffer of its own, so what is gathered in `t` must go out first to keep the
  // document in order.
  Emit(out, t);
  const std::vector<Figure> figures = Figures(r.series, u);
  WriteParts(out, net.nodes.size(), [&](std::size_t i, Text& part) {
    part << (i ? ",\n" : "\n") << "{\"name\": " << JsonName(net.nodes[i].name) << ", \"kind\": \""
         << NodeKindName(net.nodes[i].kind) << "\"";
    // Counts node figures only, matching the order in which SeriesTexts stored them.
    std::size_t nodeFigure = 0;
    for (const Figure& f : figures) {
      if (!f.node) continue;
      part << ", \"" << f.name << "\": [";
      if (texts) {
        part << texts->Node(nodeFigure++, i);
      } else {
        const auto& series = SeriesOf(res, f.name);
        for (std::size_t ti = 0; ti < series.size(); ++ti)
          part << (ti ? ", " : "") << Num(series[ti][i] * f.factor);
      }
      part << "]";
    }
    part << "}";
  });
  t << "],\n\"items\": [";
  Emit(out, t);
  WriteParts(out, net.links.size(), [&](std::size_t k, Text& part) {
    const Link& l = net.links[k];
    part << (k ? ",\n" : "\n") << "{\"name\": " << JsonName(l.name) << ", \"kind\": \""
         << LinkKindName(l) << "\", \"up\": " << JsonName(net.nodes[l.from].name)
         << ", \"dn\": " << JsonName(net.nodes[l.to].name);
    // Flow is the only figure of a link, so the prepared texts need no figure index here.
    for (const Figure& f : figures) {
      if (f.node) continue;
      part << ", \"" << f.name << "\": [";
      if (texts) {
        part << texts->Flow(k);
      } else {
        for (std::size_t ti = 0; ti < res.flow.size(); ++ti)
          part << (ti ? ", " : "") << Num(res.flow[ti][k] * f.factor);
      }
      part << "]";
    }
    if (r.series.status) {
      part << ", \"status\": [";
      if (texts) {
        part << texts->Status(k);
      } else {
        for (std::size_t ti = 0; ti < res.status.size(); ++ti)
          part << (ti ? ", " : "") << "\"" << StateName(res.status[ti][k]) << "\"";
      }
      part << "]";
    }
    part << "}";
  });
  t << "],\n\"energy\": [";
  for (std::size_t j = 0; j < res.energy.size(); ++j) {
    const hydraulics::PumpEnergy& e = res.energy[j];
    t << (j ? ",\n" : "\n") << "{\"pump\": " << JsonName(net.links[e.pump].name)
      << ", \"kwh\": " << Num(e.kwh) << ", \"average_efficiency\": " << Num(e.averageEfficiency)
      << ", \"peak_kw\": " << Num(e.peakKw) << ", \"cost\": " << Num(e.costPerDay)
      << ", \"utilization\": " << Num(e.utilization) << ", \"average_kw\": " << Num(e.averageKw)
      << ", \"kwh_per_flow\": " << Num(e.kwhPerFlow)
      << ", \"hours_on_line\": " << Num(e.hoursOnLine) << "}";
  }
  t << "],\n\"demand_charge\": " << Num(res.demandCharge) << ",\n\"actions\": [";
  for (std::size_t j = 0; j < res.actions.size(); ++j) {
    const hydraulics::ControlAction& a = res.actions[j];
    // The cause is free text, so it is escaped like a name; the state names are fixed words and
    // need no escaping.
    t << (j ? ",\n" : "\n") << "{\"time\": " << a.time
      << ", \"item\": " << JsonName(net.links[a.link].name) << ", \"cause\": " << JsonName(a.cause)
      << ", \"from\": \"" << StateName(a.from) << "\", \"to\": \"" << StateName(a.to)
      << "\", \"setting\": " << Num(a.setting) << "}";
  }
  t << "],\n\"unbalanced\": [";
  for (std::size_t j = 0; j < r.summary.unbalanced.size(); ++j) {
    const hydraulics::UnbalancedStep& s = r.summary.unbalanced[j];
    t << (j ? ", " : "") << "{\"time\": " << s.time << ", \"iterations\": " << s.iterations
      << ", \"relative_error\": " << Num(s.relativeError) << "}";
  }
  t << "]}\n";
  Emit(out, t);
}

// Returns pairs of file name and contents without writing anything, so the caller can write them
// together. When status is the only figure chosen, the result is the long file with its heading
// alone.
std::vector<std::pair<std::string, std::string>> SimulationCsvFiles(const SimulationReport& r,
                                                                    const std::string& prefix) {
  const Units u = UnitsOf(r.si);
  const hydraulics::SimulationResult& res = r.result;
  const Network& net = r.net;
  std::vector<std::pair<std::string, std::string>> files;
  const std::vector<Figure> figures = Figures(r.series, u);
  std::vector<std::string> nodeNames, linkNames;
  // Quoted once in advance, since each name recurs in many rows.
  for (const NetworkNode& n : net.nodes) nodeNames.push_back(CsvName(n.name));
  for (const Link& l : net.links) linkNames.push_back(CsvName(l.name));

  // The long form: a row per report time, figure and element.
  Text longForm;
  longForm << "time,element,figure,value\n";
  // With 25 report times, 2 node figures and 10 nodes this makes 500 rows below the heading. Times
  // are in seconds.
  for (std::size_t t = 0; t < res.times.size(); ++t)
    for (const Figure& f : figures) {
      const auto& series = SeriesOf(res, f.name);
      const std::vector<std::string>& names = f.node ? nodeNames : linkNames;
      for (std::size_t i = 0; i < names.size(); ++i)
        longForm << res.times[t] << ',' << names[i] << ',' << f.name << ','
                 << Num(series[t][i] * f.factor) << '\n';
    }
  files.push_back({prefix + "-series.csv", std::move(longForm.s)});
  // The wide form: a file per figure, with a row per report time and a column per element, in the
  // order of the heading.
  for (const Figure& f : figures) {
    Text wide;
    const std::vector<std::string>& names = f.node ? nodeNames : linkNames;
    wide << "time";
    for (const std::string& name : names) wide << ',' << name;
    wide << '\n';
    const auto& series = SeriesOf(res, f.name);
    for (std::size_t t = 0; t < res.times.size(); ++t) {
      wide << res.times[t];
      for (std::size_t i = 0; i < names.size(); ++i) wide << ',' << Num(series[t][i] * f.factor);
      wide << '\n';
    }
    files.push_back({prefix + "-" + f.name + ".csv", std::move(wide.s)});
  }
  return files;
}

}  // namespace vorta
