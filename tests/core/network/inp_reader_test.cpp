// The .inp reader and writer: every shipped network read as EPANET reads it (counts and ids
// against epanet-js), written and read back to the same network, and refused files with their
// line and EPANET's error number.
#include "core/network/inp_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/network/inp_writer.h"
#include "support/epanet_peer.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// VORTA_SOURCE_DIR comes in as a string literal from the build, so the paths hold whatever
// directory the tests are started in.
std::string Source(const std::string& path) { return std::string(VORTA_SOURCE_DIR) + "/" + path; }

// Lists the .inp files directly in tests/networks, without descending into subdirectories.
// Directory iteration has no fixed order, so the sort keeps the run and its failure messages the
// same from one machine to the next.
std::vector<std::string> ShippedNetworks() {
  std::vector<std::string> paths;
  for (const auto& e : fs::directory_iterator(Source("tests/networks")))
    if (e.path().extension() == ".inp") paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Joins the file-level text and each line error into the message that a failed assertion prints.
std::string ErrorsOf(const InpReadResult& r) {
  std::string s = r.file.text;
  for (const Status& e : r.errors) s += InpErrorText(e) + "\n";
  return s;
}

// EPANET's reading of each file, one JSON document per file (tests/peer/inp-counts.mjs).
std::vector<nlohmann::json> EpanetReadings(const std::vector<std::string>& paths) {
  // All paths go to one node process, which costs one start instead of one per file. The single
  // quotes keep a path with spaces in it as one argument.
  std::string command = "node '" + PeerDirectory() + "/inp-counts.mjs'";
  for (const std::string& p : paths) command += " '" + p + "'";
  // popen hands back standard output only. Without this redirection, whatever node prints to
  // standard error would land in the test log.
  command += " 2>/dev/null";
  std::string text;
  // If the shell cannot be started, text stays empty and the result has no documents. Both callers
  // compare the number of documents with the number of paths before they index into it, so that
  // case fails there.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    ::pclose(pipe);
  }
  std::vector<nlohmann::json> docs;
  std::istringstream lines(text);
  // One line is one document, in the order of the paths. The last argument to parse turns
  // exceptions off: a malformed line becomes a discarded value that still takes its place, so
  // later documents keep the index of their path.
  for (std::string line; std::getline(lines, line);)
    docs.push_back(nlohmann::json::parse(line, nullptr, false));
  return docs;
}

// What EPANET reports of a network, from our reading: counts and ids in EPANET's order.
nlohmann::json ReadingOf(const Network& net) {
  // The kinds start at 0 because a network without, say, pumps must still have the key in order to
  // compare equal, and because the increments below read the old value first.
  nlohmann::json counts = {{"junctions", 0}, {"reservoirs", 0}, {"tanks", 0},
                           {"pipes", 0},     {"pumps", 0},      {"valves", 0}};
  nlohmann::json nodes = nlohmann::json::array(), links = nlohmann::json::array();
  for (const NetworkNode& n : net.nodes) {
    nodes.push_back(n.name);
    // A node that is neither a junction nor a reservoir is counted as a tank. The key is worked
    // out twice, once for the entry written and once for the entry read, so both choices must stay
    // alike.
    counts[n.kind == NodeKind::Junction    ? "junctions"
           : n.kind == NodeKind::Reservoir ? "reservoirs"
                                           : "tanks"] =
        counts[n.kind == NodeKind::Junction    ? "junctions"
               : n.kind == NodeKind::Reservoir ? "reservoirs"
                                               : "tanks"]
            .get<int>() +
        1;
  }
  for (const Link& k : net.links) {
    links.push_back(k.name);
    // Whatever is neither a pump nor a valve counts as a pipe, so a new link kind would silently
    // be added to the pipes here.
    const char* kind = k.kind == LinkKind::Pump    ? "pumps"
                       : k.kind == LinkKind::Valve ? "valves"
                                                   : "pipes";
    counts[kind] = counts[kind].get<int>() + 1;
  }
  // These sizes are stored as unsigned numbers and the counts above as signed ones. The JSON
  // library compares integers by value, so the mix does not upset the comparison with the parsed
  // documents.
  counts["patterns"] = net.patterns.size();
  counts["curves"] = net.curves.size();
  counts["controls"] = net.controls.size();
  // net.rules keeps the text of the rules line by line, so its size is not the number of rules.
  // Only lines that open a rule are counted: "RULE 1" adds one, while its IF and THEN lines add
  // nothing.
  int rules = 0;
  for (const KeptLine& l : net.rules)
    if (l.text.size() >= 4 &&
        (l.text.compare(0, 4, "RULE") == 0 || l.text.compare(0, 4, "rule") == 0))
      ++rules;
  counts["rules"] = rules;
  return {{"counts", counts}, {"nodes", nodes}, {"links", links}};
}

// A directory of its own for one test. The destructor also runs when an ASSERT leaves the test
// early, so failed runs clean up too.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X's with the name it picks, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/vorta-inp-XXXXXX";
    path_ = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path_); }
  // Binary mode writes the bytes as given, with no change to line ends. The stream is a temporary,
  // closed at the end of its statement, so the file is complete by the time its path is returned.
  std::string File(const std::string& name, const std::string& text) const {
    std::string p = path_ + "/" + name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(InpReader, EveryShippedNetworkReadWrittenAndReadAgainToTheSameNetwork) {
  const std::vector<std::string> paths = ShippedNetworks();
  // Without a minimum, an empty directory would let the loop below pass without testing anything.
  ASSERT_GE(paths.size(), 20u);
  for (const std::string& path : paths) {
    const InpReadResult first = ReadInpFile(path);
    ASSERT_TRUE(first.ok()) << path << "\n" << ErrorsOf(first);
    const std::string text = WriteInpText(first.network);
    const InpReadResult again = ReadInpText(text);
    ASSERT_TRUE(again.ok()) << path << "\n" << ErrorsOf(again) << text.substr(0, 2000);
    // The whole networks are compared, so a field that the writer drops, or that the reader does
    // not take back, shows up here.
    EXPECT_TRUE(again.network == first.network) << path;
    // Written again, the text is the same: nothing drifts from one round to the next.
    EXPECT_EQ(WriteInpText(again.network), text) << path;
  }
}

TEST(InpReader, EpanetReadsTheSameCountsAndIdsFromEveryNetworkAndFromItsWrittenCopy) {
  if (const auto missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
  TempDir dir;
  std::vector<std::string> paths = ShippedNetworks();
  std::vector<nlohmann::json> ours;
  // Taken before the loop because paths grows inside it. Afterwards the first half holds the
  // shipped files and the second half their written copies, in the same order.
  const std::size_t originals = paths.size();
  for (std::size_t i = 0; i < originals; ++i) {
    const InpReadResult r = ReadInpFile(paths[i]);
    ASSERT_TRUE(r.ok()) << paths[i] << "\n" << ErrorsOf(r);
    ours.push_back(ReadingOf(r.network));
    // The copy keeps its file name. Names cannot clash, since the originals all come from one
    // directory.
    paths.push_back(dir.File(fs::path(paths[i]).filename().string(), WriteInpText(r.network)));
  }
  const std::vector<nlohmann::json> epanet = EpanetReadings(paths);
  ASSERT_EQ(epanet.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // A copy is held to the reading of its original: with 20 shipped files, index 23 is the copy
    // of file 3, as 23 % 20 = 3.
    const nlohmann::json& want = ours[i % originals];
    const nlohmann::json& got = epanet[i];
    ASSERT_FALSE(got.contains("error")) << paths[i] << ": " << got.dump();
    EXPECT_EQ(got["counts"], want["counts"]) << paths[i];
    EXPECT_EQ(got["nodes"], want["nodes"]) << paths[i];
    EXPECT_EQ(got["links"], want["links"]) << paths[i];
  }
}

// One fixture a fault: its line and EPANET's number. `epanet` false where the reader refuses
// what EPANET takes or reports another fault (inp_reader.h says why).
struct BadFile {
  const char* name;
  // The expected line counts from 1. A 0 stands for a fault of the network as a whole, as in
  // no_fixed_grade, which no single line causes.
  long line;
  int code;
  // The default lets most rows leave the flag out; only rows where the two programs differ spell
  // out false.
  bool epanet = true;
};

// Each name is that of a file in the bad directory, without its extension. The EPANET test builds
// its paths from this table and then indexes both with the same i, so no row may be dropped from
// one of them alone.
const BadFile kBadFiles[] = {
    {"syntax", 10, 201},
    {"short_link_line", 8, 201, false},
    {"illegal_number", 2, 202},
    {"infinite_number", 7, 202, false},
    {"undefined_node", 8, 203},
    {"undefined_link", 10, 204},
    {"undefined_pattern", 2, 205},
    {"undefined_curve", 10, 206},
    {"status_of_check_valve", 10, 207},
    {"pda_limits", 12, 208},
    {"negative_tank_level", 10, 209},
    {"undefined_trace_node", 10, 212},
    {"illegal_option", 10, 213},
    {"line_too_long", 3, 214, false},
    {"duplicate_id", 4, 215},
    {"energy_of_no_pump", 10, 216},
    {"valve_to_reservoir", 10, 219},
    {"misplaced_rule_clause", 11, 221},
    {"same_end_nodes", 9, 222},
    {"no_fixed_grade", 0, 224},
    {"tank_levels", 10, 225},
    {"pump_without_curve", 10, 226},
    {"rising_pump_curve", 10, 227},
    {"curve_x_not_increasing", 14, 230},
    {"unconnected_junction", 4, 233},
    {"id_too_long", 4, 252},
    {"unknown_section", 9, 299},
};

std::string BadPath(const char* name) { return Source("tests/core/network/bad/") + name + ".inp"; }

TEST(InpReader, EachMalformedFileIsRefusedWithItsLineAndEpanetsNumber) {
  for (const BadFile& b : kBadFiles) {
    const InpReadResult r = ReadInpFile(BadPath(b.name));
    // The file status is separate from the list of errors: these files can be read as text, and
    // what is refused is their content.
    EXPECT_TRUE(r.file.ok()) << b.name;
    // Exactly one error is expected, so a fixture also shows that its fault does not set off
    // further messages.
    ASSERT_EQ(r.errors.size(), 1u) << b.name << "\n" << ErrorsOf(r);
    EXPECT_EQ(r.errors[0].line, b.line) << b.name << ": " << InpErrorText(r.errors[0]);
    EXPECT_EQ(r.errors[0].number, b.code) << b.name << ": " << InpErrorText(r.errors[0]);
  }
}

TEST(InpReader, EpanetRefusesEachMalformedFileWithTheSameNumber) {
  if (const auto missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
  std::vector<std::string> paths;
  for (const BadFile& b : kBadFiles) paths.push_back(BadPath(b.name));
  const std::vector<nlohmann::json> epanet = EpanetReadings(paths);
  ASSERT_EQ(epanet.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Rows marked false are still sent to EPANET, which keeps the indices aligned, and are skipped
    // only when the answers are compared.
    if (!kBadFiles[i].epanet) continue;
    ASSERT_TRUE(epanet[i].contains("errors")) << paths[i] << ": " << epanet[i].dump();
    // EPANET may give several numbers for one file, so it is enough that the expected one is among
    // them.
    const std::vector<int> codes = epanet[i]["errors"].get<std::vector<int>>();
    // EPANET numbers an unconnected junction 234 on its line and 233 for the network.
    const int code = kBadFiles[i].code;
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end())
        << paths[i] << ": EPANET says " << epanet[i].dump();
  }
}

TEST(InpReader, EveryFaultOfAFileIsListedInOneRunWithItsLineSectionAndId) {
  const InpReadResult r = ReadInpText(
      "[JUNCTIONS]\n"
      "J1 10 5\n"
      "J2 x 5\n"  // 3: 202
      "J1 4\n"    // 4: 215
      "[RESERVOIRS]\n"
      "R1 50 NOPAT\n"  // 6: 205
      "[PIPES]\n"
      "P1 R1 J1 1000 12 100\n"
      "P2 J1 J7 100 10 100\n"  // 9: 203
      "P3 J1 J2 -4 10 100\n"   // 10: 202
      "[OPTIONS]\n"
      "HEADLOSS X-Y\n"  // 12: 213
      "[STATUS]\n"
      "P9 OPEN\n");  // 14: 204
  ASSERT_FALSE(r.ok());
  std::vector<std::string> texts;
  for (const Status& e : r.errors) texts.push_back(InpErrorText(e));
  // Comparing the whole list fixes the order by line as well as the wording, and fails on an extra
  // message too.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "LINE 3: [JUNCTIONS] J2: error 202: illegal numeric value x",
                       "LINE 4: [JUNCTIONS] J1: error 215: duplicate ID label J1",
                       "LINE 6: [RESERVOIRS] R1: error 205: undefined time pattern NOPAT",
                       "LINE 9: [PIPES] P2: error 203: undefined node J7",
                       "LINE 10: [PIPES] P3: error 202: illegal numeric value -4",
                       // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message
                       "LINE 12: [OPTIONS] HEADLOSS: error 213: invalid option value X-Y (H-W, "
                       "D-W or C-M)",
                       "LINE 14: [STATUS] P9: error 204: undefined link P9"}));
}

TEST(InpReader, ManyFaultsStopAtTheLimitAndSayHowManyWereLeftOut) {
  std::string text = "[JUNCTIONS]\n";
  // Each line holds one bad number, which makes 250 faults. With 150 of them left out, 100 are
  // kept, so a change to kMaxInpErrors also changes the number expected below.
  for (int i = 0; i < 250; ++i) text += "J" + std::to_string(i) + " bad\n";
  const InpReadResult r = ReadInpText(text);
  EXPECT_EQ(r.errors.size(), kMaxInpErrors);
  EXPECT_EQ(r.errorsLeftOut, 150u);
}

TEST(InpReader, LongWordsAreCutInMessages) {
  // The id alone is 300 characters, so a message under 200 can only come from cutting it. The dots
  // after the Q's show that the cut is marked.
  const std::string id(300, 'Q');
  const InpReadResult r = ReadInpText("[JUNCTIONS]\nJ1 1\n[PIPES]\nP1 J1 " + id + "\n");
  ASSERT_EQ(r.errors.size(), 1u);
  const std::string text = InpErrorText(r.errors[0]);
  EXPECT_LT(text.size(), 200u) << text;
  EXPECT_NE(text.find("QQQ..."), std::string::npos) << text;
}

// A complete network that ends in a line break but has no [END], so that each test can append its
// own sections or its own ending.
const char* const kSmall =
    "[TITLE]\nSmall net\n[JUNCTIONS]\nJ1 10 5\nJ2 8 5\n[RESERVOIRS]\nR1 50\n"
    "[PIPES]\nP1 R1 J1 1000 12 100\nP2 J1 J2 1000 10 100\n";

TEST(InpReader, WhatEpanetAcceptsIsAccepted) {
  const InpReadResult plain = ReadInpText(std::string(kSmall) + "[END]\n");
  ASSERT_TRUE(plain.ok()) << ErrorsOf(plain);
  // Holds a variant to the full network read from the plain text, title included, and not merely
  // to being accepted.
  auto same = [&](const std::string& text, const char* what) {
    const InpReadResult r = ReadInpText(text);
    EXPECT_TRUE(r.ok()) << what << "\n" << ErrorsOf(r);
    EXPECT_TRUE(r.network == plain.network) << what;
  };
  std::string crlf, cr;
  // Builds both variants in one pass: each line feed becomes two characters in crlf and a lone
  // carriage return in cr.
  for (char c : std::string(kSmall) + "[END]\n") {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  same(crlf, "CR LF line ends");
  same(cr, "CR line ends");
  same("\xEF\xBB\xBF" + std::string(kSmall), "a byte-order mark, no [END]");
  // The count constructor puts real NUL bytes into the text, where a literal would end at the
  // first. After [END] they do no harm, whereas a NUL within the data gets the file refused as not
  // text.
  same(std::string(kSmall) + "[END]\n" + std::string(300, '\0'), "NUL bytes after [END]");
  same(std::string(kSmall) + "[end]\ngarbage that is never read\n", "lower-case [end]");
  // The options written out here, H-W and GPM, are the defaults. That is why this text can equal
  // the plain one, which has no [OPTIONS] section.
  same(
      "[title]\nSmall net\n[junctions]\nJ1 10 5 ;\nJ2 8 5\n  [Reservoirs]  \nR1 50\n"
      ";a comment line\n[PIPES]\nP1\tR1\tJ1 1000 12 100\nP2 J1 J2 1000 10 100\n"
      "[OPTIONS]\nheadloss h-w\nunits gpm\n",
      "keywords in any case, comments and tabs");
  // A comment after a node's or link's data is its comment.
  const InpReadResult commented =
      ReadInpText(std::string(kSmall) + "[PIPES]\nP3 J2 R1 ;spare main\n");
  ASSERT_TRUE(commented.ok()) << ErrorsOf(commented);
  // The second [PIPES] section adds to the first, so P3 comes third, after P1 and P2. The
  // semicolon is not part of the stored comment.
  EXPECT_EQ(commented.network.links[2].comment, "spare main");
}

TEST(InpReader, DefaultsAreEpanets) {
  const InpReadResult r =
      ReadInpText(std::string(kSmall) + "[PATTERNS]\n1 1.2 0.8\n[PIPES]\nP3 J2 R1\n");
  ASSERT_TRUE(r.ok()) << ErrorsOf(r);
  const Network& n = r.network;
  EXPECT_EQ(n.options.headloss, HeadlossFormula::HazenWilliams);
  EXPECT_EQ(n.options.flowUnits, FlowUnits::GPM);
  // No option names a default pattern, and the one defined in the text above is called 1, which is
  // the id EPANET falls back on.
  EXPECT_EQ(n.options.defaultPattern, "1");
  // A pipe given only its nodes: 330 ft of 10 in, C 130.
  const Link& p3 = n.links[static_cast<std::size_t>(FindLink(n, "P3"))];
  EXPECT_EQ(p3.length, 330);
  EXPECT_EQ(p3.diameter, 10);
  EXPECT_EQ(p3.roughness, 130);
  // Junctions first, then the reservoir, each in file order.
  EXPECT_EQ(n.nodes[2].name, "R1");
  EXPECT_EQ(n.junctionCount, 2);
  // Both steps are in seconds: 360 is a tenth of EPANET's default hydraulic step of one hour.
  EXPECT_EQ(n.times.qualityStep, 360);
  EXPECT_EQ(n.times.ruleStep, 360);
}

TEST(InpReader, UnitsSiIsLitresPerSecondAndATwoFieldTankIsAReservoir) {
  const InpReadResult r = ReadInpText(
      "[JUNCTIONS]\nJ1 10 5\n[TANKS]\nT1 50\n[PIPES]\nP1 T1 J1 1000 300 100\n"
      "[OPTIONS]\nUNITS SI\n");
  ASSERT_TRUE(r.ok()) << ErrorsOf(r);
  EXPECT_EQ(r.network.options.flowUnits, FlowUnits::LPS);
  // Nodes are stored junctions first, so J1 is node 0 and T1 is node 1.
  const NetworkNode& t1 = r.network.nodes[1];
  EXPECT_EQ(t1.kind, NodeKind::Reservoir);
  EXPECT_EQ(t1.elevation, 50);
  // A tank of diameter 0 is a reservoir too, as EPANET reads it.
  const InpReadResult zero = ReadInpText(
      "[JUNCTIONS]\nJ1 10 5\n[TANKS]\nT1 50 5 0 10 0\n[PIPES]\nP1 T1 J1 1000 300 100\n");
  ASSERT_TRUE(zero.ok()) << ErrorsOf(zero);
  EXPECT_EQ(zero.network.nodes[1].kind, NodeKind::Reservoir);
}

TEST(InpReader, DemandsStatusAndPumpsAsEpanetSetsThem) {
  // PAT and C1 are used well before the sections that define them, so a reference must not depend
  // on the order of sections.
  const InpReadResult r = ReadInpText(
      "[JUNCTIONS]\nJ1 10 5 PAT\nJ2 8 1\n[RESERVOIRS]\nR1 50\n"
      "[PIPES]\nP1 R1 J1 1000 12 100 0.5 CV\n"
      "[PUMPS]\nPU1 J1 J2 HEAD C1 SPEED 1.2\n[VALVES]\nV1 J2 J1 8 PRV 30\n"
      "[DEMANDS]\nJ1 7 ;Domestic\nJ1 2 PAT ;Industry\n"
      "[STATUS]\nPU1 0.9\nV1 OPEN\n[PATTERNS]\nPAT 1 2\n[CURVES]\nC1 100 80\n");
  ASSERT_TRUE(r.ok()) << ErrorsOf(r);
  const Network& n = r.network;
  // The first [DEMANDS] line replaces the junction's own demand, the next adds one.
  ASSERT_EQ(n.nodes[0].demands.size(), 2u);
  // The junction's own demand had the pattern PAT, but this line names none. The old demand is
  // replaced whole and its pattern is not inherited, hence kNone.
  EXPECT_EQ(n.nodes[0].demands[0], (Demand{7, kNone, "Domestic"}));
  // The 0 is the index of PAT, the only pattern in the file.
  EXPECT_EQ(n.nodes[0].demands[1], (Demand{2, 0, "Industry"}));
  const Link& p1 = n.links[0];
  EXPECT_TRUE(p1.checkValve);
  EXPECT_EQ(p1.minorLoss, 0.5);
  const Link& pump = n.links[1];
  // The pump's own line gives SPEED 1.2. The number under [STATUS] overrides it and leaves the
  // pump open.
  EXPECT_EQ(pump.speed, 0.9);
  EXPECT_EQ(pump.status, LinkStatus::Open);
  // The [CURVES] line does not say what C1 is for; its kind follows from the pump that uses it.
  EXPECT_EQ(n.curves[0].kind, CurveKind::Pump);
  const Link& v1 = n.links[2];
  EXPECT_EQ(v1.status, LinkStatus::Open);
  // OPEN changes the valve's status only and does not erase the setting of 30.
  EXPECT_EQ(v1.setting, 30);
  // Round trip of the same.
  const InpReadResult again = ReadInpText(WriteInpText(n));
  ASSERT_TRUE(again.ok()) << ErrorsOf(again);
  EXPECT_TRUE(again.network == n);
}

TEST(InpReader, EmptyBinaryAndUnreadableFilesAreToldApart) {
  // No bytes at all, nothing but blanks, and nothing but a byte-order mark all count as empty, and
  // as a fault of the file without a line.
  for (const char* blank : {"", " \r\n\t\n", "\xEF\xBB\xBF\n"}) {
    const InpReadResult empty = ReadInpText(blank);
    EXPECT_EQ(empty.file.code, StatusCode::FileRefused);
    EXPECT_EQ(empty.file.text, "the file is empty");
    EXPECT_EQ(empty.file.line, 0);
    EXPECT_FALSE(empty.ok());
  }
  // The length has to be given because the text contains NUL bytes: 12 for the heading line, 5 for
  // the junction line, 4 for the bytes up to G and 2 NULs make 23. Changing the text means
  // counting again.
  const InpReadResult binary = ReadInpText(std::string("[JUNCTIONS]\nJ1 1\n\x89PNG\0\0", 23));
  EXPECT_EQ(binary.file.code, StatusCode::FileRefused);
  EXPECT_EQ(binary.file.text, "not a text file (a NUL byte on line 3)");
  EXPECT_EQ(binary.file.line, 3);
  EXPECT_TRUE(binary.errors.empty());
  TempDir dir;
  // The path of a directory exists but cannot be read as a file, and it gets the same code as a
  // missing file.
  EXPECT_EQ(ReadInpFile(dir.Path()).file.code, StatusCode::FileUnreadable);
  EXPECT_EQ(ReadInpFile(dir.Path() + "/none.inp").file.code, StatusCode::FileUnreadable);
  const std::string fifo = dir.Path() + "/fifo.inp";
  // Opening a FIFO to read normally blocks until something opens it to write. Nothing does so
  // here, so a reader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const InpReadResult r = ReadInpFile(fifo);  // never waits for a writer
  EXPECT_EQ(r.file.code, StatusCode::FileUnreadable);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message and leaves the rest free.
  EXPECT_EQ(r.file.text.rfind("not a regular file", 0), 0u) << r.file.text;
}

TEST(InpWriter, NumbersReadBackToTheSameDouble) {
  for (double v : {0.1, 1.0 / 3, 1e-300, 123456789.123, -2.5e-7, 6.02214076e23})
    EXPECT_EQ(std::stod(InpNumberText(v)), v) << InpNumberText(v);
  // The sign of a negative zero is dropped in the text. The two zeros still compare equal after
  // reading back.
  EXPECT_EQ(InpNumberText(-0.0), "0");
  // That is 90061 seconds: 25 hours, 1 minute and 1 second. Hours run on past 24 instead of
  // turning into days.
  EXPECT_EQ(InpTimeText(3600 * 25 + 61), "25:01:01");
}

}  // namespace
}  // namespace vorta
