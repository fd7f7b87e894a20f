/*
 * Turns a network, or the tables of a model file, into a flat byte string and back. A Writer
 * appends fields in a fixed order with no tags or names, and a Reader takes them off in the same
 * order, so a Put function and its Get partner must list the same fields in the same sequence. The
 * reader checks sizes, codes and ranges as it goes and throws through Reader::Fail. After the last
 * field, leftover bytes are refused, and ids or counters that serve as indexes are checked before
 * the result is returned.
 */
#include "network_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "binding_error.h"

namespace vorta::python {
namespace {

// "VNB" and the format's version; a change to the fields read below takes a new version.
constexpr std::uint32_t kMagic = 0x564E4202;

// Little-endian whole numbers and IEEE doubles by their bits: the same bytes on any machine.
class Writer {
 public:
  // Writes eight bytes, lowest first, by shifting, so the machine's own byte order has no say: 258
  // (0x0102) becomes 02 01 and six zero bytes.
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  // Copies the bits and not a rounded decimal, so -0.0 and the last digit come back unchanged.
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  void Str(const std::string& s) {
    U64(s.size());
    out_.append(s);
  }
  void Doubles(const std::vector<double>& v) {
    U64(v.size());
    for (double d : v) F64(d);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Holds a view and not a copy, so the caller's bytes must outlive the Reader. pos_ never passes
// the end of in_: Need or Count proves the bytes are there before pos_ advances, which also keeps
// in_.size() - pos_ from wrapping around.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint64_t U64() {
    Need(8);
    std::uint64_t v = 0;
    // The cast to unsigned char comes before the widening: a plain char holding FF may be
    // negative, and would set all the higher bits of v.
    for (int i = 0; i < 8; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return v;
  }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  double F64() { return std::bit_cast<double>(U64()); }
  // Ints travel as 64 bits. A value that does not fit 32 bits is refused, as the cast would
  // otherwise change it silently.
  int Int() {
    std::int64_t v = I64();
    if (v < INT32_MIN || v > INT32_MAX) Fail();
    return static_cast<int>(v);
  }
  bool Bool() {
    Need(1);
    char c = in_[pos_++];
    if (c != 0 && c != 1) Fail();
    return c == 1;
  }
  // Accepts codes 0 to count - 1, so Code<NodeKind>(3) takes 0, 1 and 2 and refuses 3. The count
  // is given by hand at the call: an enumerator added past it would be written but refused on
  // reading until the count is raised.
  template <typename Enum>
  Enum Code(int count) {
    int v = Int();
    if (v < 0 || v >= count) Fail();
    return static_cast<Enum>(v);
  }
  // A count of elements each at least `minBytes` long: never more than the bytes left allow.
  std::size_t Count(std::size_t minBytes) {
    std::uint64_t n = U64();
    // Dividing the bytes left avoids the overflow that n * minBytes could have. With 40 bytes left
    // and 16 for an element, 40 / 16 = 2, so a count of 3 fails before memory is taken for it.
    if (n > (in_.size() - pos_) / minBytes) Fail();
    return static_cast<std::size_t>(n);
  }
  std::string Str() {
    std::size_t n = Count(1);
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  std::vector<double> Doubles() {
    std::vector<double> v(Count(8));
    for (double& d : v) d = F64();
    return v;
  }
  bool AtEnd() const { return pos_ == in_.size(); }
  [[noreturn]] static void Fail() {
    throw BindingError(ErrorKind::Data, "the bytes are not a network this module wrote");
  }

 private:
  void Need(std::size_t n) const {
    if (in_.size() - pos_ < n) Fail();
  }
  std::string_view in_;
  std::size_t pos_ = 0;
};

// The smallest encoding of an element, to bound counts: one 8-byte field.
constexpr std::size_t kMinElement = 8;

void Put(Writer& w, const NetworkNode& n) {
  w.Str(n.name);
  w.I64(static_cast<int>(n.kind));
  w.F64(n.elevation);
  w.U64(n.demands.size());
  for (const Demand& d : n.demands) {
    w.F64(d.base);
    w.I64(d.pattern);
    w.Str(d.category);
  }
  w.F64(n.emitterCoefficient);
  w.I64(n.headPattern);
  w.F64(n.initialLevel);
  w.F64(n.minimumLevel);
  w.F64(n.maximumLevel);
  w.F64(n.diameter);
  w.F64(n.minimumVolume);
  w.I64(n.volumeCurve);
  w.Bool(n.canOverflow);
  w.Bool(n.hasCoordinates);
  w.F64(n.x);
  w.F64(n.y);
  w.F64(n.initialQuality);
  w.Str(n.sourceLine);
  w.Str(n.mixingLine);
  w.Str(n.comment);
}

// The order of statements is the format. A read moves the cursor, so swapping two lines of the
// same type would exchange their values with no error.
NetworkNode GetNode(Reader& r) {
  NetworkNode n;
  n.name = r.Str();
  n.kind = r.Code<NodeKind>(3);
  n.elevation = r.F64();
  n.demands.resize(r.Count(kMinElement));
  for (Demand& d : n.demands) {
    d.base = r.F64();
    d.pattern = r.Int();
    d.category = r.Str();
  }
  n.emitterCoefficient = r.F64();
  n.headPattern = r.Int();
  n.initialLevel = r.F64();
  n.minimumLevel = r.F64();
  n.maximumLevel = r.F64();
  n.diameter = r.F64();
  n.minimumVolume = r.F64();
  n.volumeCurve = r.Int();
  n.canOverflow = r.Bool();
  n.hasCoordinates = r.Bool();
  n.x = r.F64();
  n.y = r.F64();
  n.initialQuality = r.F64();
  n.sourceLine = r.Str();
  n.mixingLine = r.Str();
  n.comment = r.Str();
  return n;
}

// The kind decides nothing in the layout: pump and valve fields are written for a pipe too, so
// GetLink can read straight through without branching.
void Put(Writer& w, const Link& l) {
  w.Str(l.name);
  w.I64(static_cast<int>(l.kind));
  w.I64(l.from);
  w.I64(l.to);
  w.I64(static_cast<int>(l.status));
  w.F64(l.length);
  w.F64(l.diameter);
  w.F64(l.roughness);
  w.F64(l.minorLoss);
  w.Bool(l.checkValve);
  w.I64(static_cast<int>(l.pumpKind));
  w.I64(l.headCurve);
  w.F64(l.power);
  w.F64(l.speed);
  w.I64(l.speedPattern);
  w.I64(l.efficiencyCurve);
  w.F64(l.energyPrice);
  w.I64(l.pricePattern);
  w.I64(static_cast<int>(l.valveKind));
  w.F64(l.setting);
  w.I64(l.valveCurve);
  w.Bool(l.hasBulkCoefficient);
  w.Bool(l.hasWallCoefficient);
  w.F64(l.bulkCoefficient);
  w.F64(l.wallCoefficient);
  w.F64(l.leakArea);
  w.F64(l.leakExpansion);
  w.I64(l.modelType);
  // No count goes before modelData. GetLink fills the elements a new Link already has, so both
  // sides must hold the same number.
  for (double d : l.modelData) w.F64(d);
  w.U64(l.vertices.size());
  for (const Vertex& v : l.vertices) {
    w.F64(v.x);
    w.F64(v.y);
  }
  w.Str(l.comment);
}

Link GetLink(Reader& r) {
  Link l;
  l.name = r.Str();
  l.kind = r.Code<LinkKind>(4);
  l.from = r.Int();
  l.to = r.Int();
  l.status = r.Code<LinkStatus>(3);
  l.length = r.F64();
  l.diameter = r.F64();
  l.roughness = r.F64();
  l.minorLoss = r.F64();
  l.checkValve = r.Bool();
  l.pumpKind = r.Code<PumpKind>(2);
  l.headCurve = r.Int();
  l.power = r.F64();
  l.speed = r.F64();
  l.speedPattern = r.Int();
  l.efficiencyCurve = r.Int();
  l.energyPrice = r.F64();
  l.pricePattern = r.Int();
  l.valveKind = r.Code<ValveKind>(7);
  l.setting = r.F64();
  l.valveCurve = r.Int();
  l.hasBulkCoefficient = r.Bool();
  l.hasWallCoefficient = r.Bool();
  l.bulkCoefficient = r.F64();
  l.wallCoefficient = r.F64();
  l.leakArea = r.F64();
  l.leakExpansion = r.F64();
  l.modelType = r.Int();
  for (double& d : l.modelData) d = r.F64();
  // A vertex is exactly two 8-byte doubles, hence 16: 50 bytes left allow at most 3 vertices.
  l.vertices.resize(r.Count(16));
  for (Vertex& v : l.vertices) {
    v.x = r.F64();
    v.y = r.F64();
  }
  l.comment = r.Str();
  return l;
}

void Put(Writer& w, const Curve& c) {
  w.Str(c.name);
  w.I64(static_cast<int>(c.kind));
  w.Doubles(c.x);
  w.Doubles(c.y);
  w.Str(c.comment);
}

Curve GetCurve(Reader& r) {
  Curve c;
  c.name = r.Str();
  c.kind = r.Code<CurveKind>(6);
  c.x = r.Doubles();
  c.y = r.Doubles();
  c.comment = r.Str();
  return c;
}

void Put(Writer& w, const Pattern& p) {
  w.Str(p.name);
  w.Doubles(p.multipliers);
  w.Str(p.comment);
}

Pattern GetPattern(Reader& r) {
  Pattern p;
  p.name = r.Str();
  p.multipliers = r.Doubles();
  p.comment = r.Str();
  return p;
}

void Put(Writer& w, const KeptLine& k) {
  w.I64(k.line);
  w.Str(k.text);
}

KeptLine GetKeptLine(Reader& r) {
  KeptLine k;
  k.line = static_cast<long>(r.I64());
  k.text = r.Str();
  return k;
}

template <typename T>
void PutAll(Writer& w, const std::vector<T>& v) {
  w.U64(v.size());
  for (const T& e : v) Put(w, e);
}

// T comes from the function passed in, so GetAll(r, GetNode) gives a vector of NetworkNode. The
// count is bounded before reserve, and a failure inside get discards the partial vector.
template <typename T>
std::vector<T> GetAll(Reader& r, T (*get)(Reader&)) {
  std::vector<T> v;
  std::size_t n = r.Count(kMinElement);
  v.reserve(n);
  for (std::size_t i = 0; i < n; ++i) v.push_back(get(r));
  return v;
}

void PutOptions(Writer& w, const Options& o) {
  w.I64(static_cast<int>(o.flowUnits));
  w.I64(static_cast<int>(o.headloss));
  w.F64(o.specificGravity);
  w.F64(o.viscosity);
  w.I64(o.trials);
  w.F64(o.accuracy);
  w.F64(o.headError);
  w.F64(o.flowChange);
  w.I64(o.checkFrequency);
  w.I64(o.maxCheck);
  w.F64(o.dampLimit);
  w.Bool(o.unbalancedContinue);
  w.I64(o.unbalancedExtraTrials);
  w.Str(o.defaultPattern);
  w.F64(o.demandMultiplier);
  w.F64(o.emitterExponent);
  w.I64(static_cast<int>(o.demandModel));
  w.F64(o.minimumPressure);
  w.F64(o.requiredPressure);
  w.F64(o.pressureExponent);
  w.Bool(o.emitterBackflow);
  w.F64(o.liquidDensity);
  w.F64(o.liquidViscosity);
  w.U64(o.otherLines.size());
  for (const std::string& s : o.otherLines) w.Str(s);
}

Options GetOptions(Reader& r) {
  Options o;
  o.flowUnits = r.Code<FlowUnits>(11);
  o.headloss = r.Code<HeadlossFormula>(3);
  o.specificGravity = r.F64();
  o.viscosity = r.F64();
  o.trials = r.Int();
  o.accuracy = r.F64();
  o.headError = r.F64();
  o.flowChange = r.F64();
  o.checkFrequency = r.Int();
  o.maxCheck = r.Int();
  o.dampLimit = r.F64();
  o.unbalancedContinue = r.Bool();
  o.unbalancedExtraTrials = r.Int();
  o.defaultPattern = r.Str();
  o.demandMultiplier = r.F64();
  o.emitterExponent = r.F64();
  o.demandModel = r.Code<DemandModel>(2);
  o.minimumPressure = r.F64();
  o.requiredPressure = r.F64();
  o.pressureExponent = r.F64();
  o.emitterBackflow = r.Bool();
  o.liquidDensity = r.F64();
  o.liquidViscosity = r.F64();
  o.otherLines.resize(r.Count(kMinElement));
  for (std::string& s : o.otherLines) s = r.Str();
  return o;
}

// The nine times share one loop, and GetTimes walks the same nine through pointers. A time added
// or moved in one list must take the same place in the other.
void PutTimes(Writer& w, const Times& t) {
  for (long v : {t.duration, t.hydraulicStep, t.qualityStep, t.patternStep, t.patternStart,
                 t.reportStep, t.reportStart, t.ruleStep, t.startClockTime})
    w.I64(v);
  w.Str(t.statistic);
}

Times GetTimes(Reader& r) {
  Times t;
  for (long* v : {&t.duration, &t.hydraulicStep, &t.qualityStep, &t.patternStep, &t.patternStart,
                  &t.reportStep, &t.reportStart, &t.ruleStep, &t.startClockTime})
    *v = static_cast<long>(r.I64());
  t.statistic = r.Str();
  return t;
}

// Every id a network holds must name an element of it (or be kNone): the engine indexes by them.
void CheckIds(const Network& net) {
  // The test for a negative id comes before the cast, which would turn it into a huge size_t. With
  // 4 patterns, ids 0 to 3 pass and 4 fails.
  auto ok = [](ElementId id, std::size_t count) {
    return id == kNone || (id >= 0 && static_cast<std::size_t>(id) < count);
  };
  const std::size_t nodes = net.nodes.size(), curves = net.curves.size(),
                    patterns = net.patterns.size();
  bool good = true;
  for (const NetworkNode& n : net.nodes) {
    good = good && ok(n.headPattern, patterns) && ok(n.volumeCurve, curves);
    for (const Demand& d : n.demands) good = good && ok(d.pattern, patterns);
  }
  for (const Link& l : net.links) {
    // A link needs both ends, so kNone is refused for from and to although ok would accept it; its
    // curves and patterns may be absent.
    good = good && l.from != kNone && l.to != kNone && ok(l.from, nodes) && ok(l.to, nodes) &&
           ok(l.headCurve, curves) && ok(l.speedPattern, patterns) &&
           ok(l.efficiencyCurve, curves) && ok(l.pricePattern, patterns) &&
           ok(l.valveCurve, curves);
  }
  good = good && ok(net.energy.globalPricePattern, patterns);
  if (!good) Reader::Fail();
}

}  // namespace

// Seven lists of kept lines close the data without labels. NetworkFromBytes must name them in the
// same order, or rules, say, would come back as controls.
std::string NetworkToBytes(const Network& net) {
  Writer w;
  // Takes eight bytes like other whole numbers, so the data starts with 02 42 4E 56 and four zero
  // bytes.
  w.U64(kMagic);
  w.Str(net.title);
  PutAll(w, net.nodes);
  PutAll(w, net.links);
  PutAll(w, net.curves);
  PutAll(w, net.patterns);
  PutOptions(w, net.options);
  PutTimes(w, net.times);
  w.F64(net.energy.globalEfficiency);
  w.F64(net.energy.globalPrice);
  w.I64(net.energy.globalPricePattern);
  w.F64(net.energy.demandCharge);
  for (const auto* kept : {&net.controls, &net.rules, &net.report, &net.reactions, &net.labels,
                           &net.backdrop, &net.tags})
    PutAll(w, *kept);
  return w.Take();
}

Network NetworkFromBytes(std::string_view bytes) {
  Reader r(bytes);
  // Checked before the other fields, as another version may lay them out differently. Input
  // shorter than 8 bytes already fails in the read itself.
  if (r.U64() != kMagic) Reader::Fail();
  Network net;
  net.title = r.Str();
  net.nodes = GetAll(r, GetNode);
  net.links = GetAll(r, GetLink);
  net.curves = GetAll(r, GetCurve);
  net.patterns = GetAll(r, GetPattern);
  net.options = GetOptions(r);
  net.times = GetTimes(r);
  net.energy.globalEfficiency = r.F64();
  net.energy.globalPrice = r.F64();
  net.energy.globalPricePattern = r.Int();
  net.energy.demandCharge = r.F64();
  for (auto* kept : {&net.controls, &net.rules, &net.report, &net.reactions, &net.labels,
                     &net.backdrop, &net.tags})
    *kept = GetAll(r, GetKeptLine);
  if (!r.AtEnd()) Reader::Fail();
  // Waits until the tables are all in, since nodes and links refer to curves and patterns that
  // come later in the bytes. IndexNames then rebuilds the name lookups, which are not stored.
  CheckIds(net);
  IndexNames(net);
  return net;
}

namespace {

// Differs from kMagic, so NetworkFromBytes refuses the bytes of a model, and ModelFromBytes those
// of a network.
constexpr std::uint32_t kModelMagic = 0x564D4201;  // "VMB" and the format's version

}  // namespace

// Both tables are written whole, whatever the counters say, and with no count before them. The
// reader relies on a new NetworkModel having tables of the same lengths.
std::string ModelToBytes(const NetworkModel& m) {
  Writer w;
  w.U64(kModelMagic);
  for (const Equipment& e : m.EquipmentTable) {
    w.Str(e.EName);
    w.I64(e.EType);
    w.Str(e.UpNode);
    w.Str(e.DnNode);
    for (double d : {e.D1, e.D2, e.D3, e.D4, e.D5}) w.F64(d);
  }
  for (const Node& n : m.NodeTable) {
    w.Str(n.NodeName);
    w.F64(n.NodeElev);
    w.F64(n.NetFlow);
  }
  w.Str(m.LiquidName);
  w.F64(m.LiquidDensity);
  w.F64(m.LiquidViscosity);
  for (const std::string* t : {&m.EngineerTitle, &m.ProjectTitle, &m.NetworkTitle, &m.OtherTitle})
    w.Str(*t);
  for (int v : {m.EquipmentCount, m.NodeCount, m.PipeCount, m.ValveCount, m.PumpCount, m.InOutCount,
                m.NotCompiled, m.LiquidEntered})
    w.I64(v);
  return w.Take();
}

NetworkModel ModelFromBytes(std::string_view bytes) {
  Reader r(bytes);
  if (r.U64() != kModelMagic) Reader::Fail();
  NetworkModel m;
  for (Equipment& e : m.EquipmentTable) {
    e.EName = r.Str();
    e.EType = r.Int();
    e.UpNode = r.Str();
    e.DnNode = r.Str();
    for (double* d : {&e.D1, &e.D2, &e.D3, &e.D4, &e.D5}) *d = r.F64();
  }
  for (Node& n : m.NodeTable) {
    n.NodeName = r.Str();
    n.NodeElev = r.F64();
    n.NetFlow = r.F64();
  }
  m.LiquidName = r.Str();
  m.LiquidDensity = r.F64();
  m.LiquidViscosity = r.F64();
  for (std::string* t : {&m.EngineerTitle, &m.ProjectTitle, &m.NetworkTitle, &m.OtherTitle})
    *t = r.Str();
  for (int* v : {&m.EquipmentCount, &m.NodeCount, &m.PipeCount, &m.ValveCount, &m.PumpCount,
                 &m.InOutCount, &m.NotCompiled, &m.LiquidEntered})
    *v = r.Int();
  if (!r.AtEnd()) Reader::Fail();
  // The tables' bounds: the model's code indexes by these counters.
  for (int v : {m.EquipmentCount, m.PipeCount, m.ValveCount, m.PumpCount, m.InOutCount})
    if (v < 0 || v > MaxEquipment) Reader::Fail();
  if (m.NodeCount < 0 || m.NodeCount > MaxNodes) Reader::Fail();
  return m;
}

}  // namespace vorta::python
