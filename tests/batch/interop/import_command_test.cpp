// `vorta import`: EPANET's own answer for every test .inp that VORTA imports, export -> import
// giving back the same network, malformed and unrepresentable files refused with a clear
// message and nothing written, the layout file, renaming, the character sets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/interop/interop_commands.h"
#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/interop/epanet_import.h"
#include "core/interop/epanet_units.h"
#include "core/model/number_text.h"
#include "core/pictures/node_positions.h"
#include "support/epanet_peer.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ImportRun {
  int status = 0;
  std::string out, err;
};

ImportRun Import(const std::string& input, const std::string& output = {}, bool rename = false) {
  ImportOptions o;
  o.input = input;
  o.output = output;
  o.rename = rename;
  std::ostringstream out, err;
  ImportRun r;
  r.status = RunImportCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string Source(const std::string& relative) {
  return std::string(VORTA_SOURCE_DIR) + "/" + relative;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ImportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "importXXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string WriteInp(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir;
};

// --- EPANET's answer -------------------------------------------------------------------------

struct PeerInp {
  const char* file;     // in tests/batch/inp
  bool si;              // flows in L/s, pressures in m of liquid
  const char* warning;  // one warning the import must give
};

const PeerInp PeerInps[] = {
    {"USNET.inp", false, "[TANKS] T1: the tank is held at its initial level"},
    {"SINET.inp", true, "[PUMPS] PU2: head curve CM fitted by VORTA's cubic"},
};

TEST_F(ImportCommand, EachTestFileSolvesToEpanetsAnswer) {
  for (const PeerInp& c : PeerInps) {
    const std::string inp = Source(std::string("tests/batch/inp/") + c.file);
    const std::string model = (dir / "NET.DAT").string();
    const ImportRun r = Import(inp, model);
    ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    BatchOptions o;
    o.model = model;
    o.json = true;
    o.tolerance = 0.01;
    std::ostringstream out, err;
    ASSERT_EQ(RunSolveCommand(o, out, err), 0) << c.file << ": " << err.str();
    const json vorta = json::parse(out.str());
    if (std::optional<std::string> missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
    json peer = RunEpanetPeer(inp);
    ASSERT_FALSE(peer.contains("error")) << peer["error"];
    NetworkModel m;
    ASSERT_TRUE(ReadModelFile(model, m).ok());
    if (c.si) {
      // EPANET answers in the file's units: L/s and metres of the liquid.
      const double gpm = epanet::GpmPerCfs / 28.317;
      const double psi = epanet::FeetPerMetre * m.LiquidDensity / 144;
      for (auto& l : peer["links"]) l["flow"] = l["flow"].get<double>() * gpm;
      for (auto& n : peer["nodes"]) n["pressure"] = n["pressure"].get<double>() * psi;
    }
    int compared = 0;
    const std::vector<std::string> differences = PeerDisagreements(m, vorta, peer, &compared);
    EXPECT_GT(compared, 5) << c.file;
    std::string all;
    for (const std::string& d : differences) all += "\n  " + d;
    EXPECT_TRUE(differences.empty()) << c.file << all;
  }
}

TEST_F(ImportCommand, UnitsPatternsAndDemandsAsEpanetReadsThem) {
  const ImportRun r = Import(Source("tests/batch/inp/SINET.inp"));
  ASSERT_EQ(r.status, 0) << r.err;
  NetworkModel m;
  Status e;
  ASSERT_TRUE((e = ParseModelText(r.out, m)).ok()) << e.text;
  const double gpmPerLps = epanet::GpmPerCfs / 28.317;
  // 200 mm, 500 m, 0.05 mm of roughness.
  const Equipment& p1 = m.EquipmentTable[FindEquipment(m, "P1")];
  EXPECT_DOUBLE_EQ(p1.D1, 200 / 25.4);
  EXPECT_DOUBLE_EQ(p1.D2, 500 / 0.3048);
  EXPECT_DOUBLE_EQ(p1.D3, 0.05 / 304.8 / p1.D1);
  // B: [DEMANDS] replaces the junction's 0 by 10 + 2 x 1.5 L/s, times DEMAND MULTIPLIER 1.1.
  EXPECT_NEAR(m.NodeTable[FindNode(m, "B")].NetFlow, 13 * 1.1 * gpmPerLps, 1E-9);
  EXPECT_DOUBLE_EQ(m.NodeTable[FindNode(m, "A")].NodeElev, 10 / 0.3048);
  // SPECIFIC GRAVITY 0.85, VISCOSITY 1.5.
  EXPECT_DOUBLE_EQ(m.LiquidDensity, 0.85 * 144 * 0.4333);
  EXPECT_DOUBLE_EQ(m.LiquidViscosity, epanet::ViscosityOf(m.LiquidDensity, 1.5));
  EXPECT_EQ(m.LiquidName, "LIQUID");
  // A reservoir is a node at its head with an inlet/outlet at 0 psig.
  const Equipment& src = m.EquipmentTable[FindEquipment(m, "SRC")];
  EXPECT_EQ(src.EType, TypeInOut);
  EXPECT_EQ(src.DnNode, "SRC");
  EXPECT_EQ(src.D1, 0);
  EXPECT_DOUBLE_EQ(m.NodeTable[FindNode(m, "SRC")].NodeElev, 60 / 0.3048);

  const ImportRun us = Import(Source("tests/batch/inp/USNET.inp"));
  ASSERT_EQ(us.status, 0) << us.err;
  ASSERT_TRUE((e = ParseModelText(us.out, m)).ok()) << e.text;
  // j2: 150 x PAT1's first multiplier 1.2; J3 without a pattern takes the default pattern 1.
  EXPECT_DOUBLE_EQ(m.NodeTable[FindNode(m, "j2")].NetFlow, 150 * 1.2);
  EXPECT_DOUBLE_EQ(m.NodeTable[FindNode(m, "J3")].NetFlow, 200 * 0.9);
  // The closed pipe is left out; the tank is held at 180 + 20 ft.
  EXPECT_EQ(FindEquipment(m, "P7"), 0);
  EXPECT_NE(us.err.find("[PIPES] P7: closed, left out"), std::string::npos);
  EXPECT_EQ(m.NodeTable[FindNode(m, "T1")].NodeElev, 200);
  EXPECT_NE(us.err.find("[CONTROLS] ignored"), std::string::npos);
  // The TCV's K = 5 in a 6 in valve, the GPV's loss 1E-4 q^2 ft: Cv of the same law.
  EXPECT_NEAR(m.EquipmentTable[FindEquipment(m, "V1")].D1, epanet::CvOfThrottle(5, 6), 1E-9);
  EXPECT_NEAR(m.EquipmentTable[FindEquipment(m, "V2")].D1, std::sqrt(144 / 62.4 / 1E-4), 1E-6);
}

// --- export -> import ------------------------------------------------------------------------

TEST_F(ImportCommand, ExportThenImportGivesBackTheSameNetwork) {
  for (const char* path : {"examples/LOOPMAIN", "examples/TRANSFER", "examples/VALVES",
                           "tests/e2e/models/LOOP.DAT", "tests/e2e/models/COMPOK.DAT",
                           "tests/e2e/models/RPTSIGNS.DAT", "tests/e2e/models/BENCH100.DAT"}) {
    NetworkModel original;
    ASSERT_TRUE(ReadModelFile(Source(path), original).ok());
    BatchOptions o;
    o.model = Source(path);
    const std::string inp = (dir / "net.inp").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunExportCommand(o, inp, out, err), 0) << path << ": " << err.str();
    const ImportRun r = Import(inp);
    ASSERT_EQ(r.status, 0) << path << ": " << r.err;
    NetworkModel back;
    const Status read = ParseModelText(r.out, back);
    ASSERT_TRUE(read.ok()) << read.text;
    if (std::string(path).ends_with("COMPOK.DAT")) {
      EXPECT_NE(r.err.find("the head does not fall all along the curve"), std::string::npos);
    }

    EXPECT_EQ(back.LiquidName, original.LiquidName) << path;
    EXPECT_EQ(NumberText(back.LiquidDensity), NumberText(original.LiquidDensity)) << path;
    EXPECT_EQ(NumberText(back.LiquidViscosity), NumberText(original.LiquidViscosity)) << path;
    EXPECT_EQ(back.EquipmentCount, original.EquipmentCount) << path;
    EXPECT_EQ(back.PipeCount, original.PipeCount);
    EXPECT_EQ(back.ValveCount, original.ValveCount);
    EXPECT_EQ(back.PumpCount, original.PumpCount);
    EXPECT_EQ(back.InOutCount, original.InOutCount);
    for (int s = 1; s <= original.EquipmentCount; ++s) {
      const Equipment& a = original.EquipmentTable[s];
      const int t = FindEquipment(back, a.EName);
      ASSERT_NE(t, 0) << path << ": " << a.EName;
      const Equipment& b = back.EquipmentTable[t];
      EXPECT_EQ(b.EType, a.EType) << a.EName;
      EXPECT_EQ(b.UpNode, a.UpNode) << a.EName;
      EXPECT_EQ(b.DnNode, a.DnNode) << a.EName;
      if (a.EType == TypePump) {
        for (auto [x, y] : {std::pair{a.D1, b.D1}, {a.D2, b.D2}, {a.D3, b.D3}, {a.D4, b.D4}})
          EXPECT_NEAR(y, x, 1E-6 * a.D1) << a.EName;
        EXPECT_EQ(b.D5, a.D5) << a.EName;
      } else {
        EXPECT_EQ(NumberText(b.D1), NumberText(a.D1)) << a.EName;
        if (a.EType == TypePipe) {
          EXPECT_EQ(NumberText(b.D2), NumberText(a.D2)) << a.EName;
          EXPECT_EQ(NumberText(b.D3), NumberText(a.D3)) << a.EName;
        }
      }
    }
    for (int n = 1; n <= original.NodeCount; ++n) {
      const Node& a = original.NodeTable[n];
      const int k = FindNode(back, a.NodeName);
      ASSERT_NE(k, 0) << path << ": node " << a.NodeName;
      EXPECT_EQ(NumberText(back.NodeTable[k].NodeElev), NumberText(a.NodeElev)) << a.NodeName;
      EXPECT_EQ(NumberText(back.NodeTable[k].NetFlow), NumberText(a.NetFlow)) << a.NodeName;
    }
  }
}

// --- refusals --------------------------------------------------------------------------------

const std::string Base =
    "[JUNCTIONS]\nJ1 0 10\n[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 6 0.15\n"
    "[OPTIONS]\nHEADLOSS D-W\n";

std::string ManyJunctions(int n) {
  std::string s = "[JUNCTIONS]\n";
  for (int i = 1; i <= n; ++i) s += "J" + std::to_string(i) + " 0\n";
  return s + "[RESERVOIRS]\nR1 100\n";
}

struct Malformed {
  const char* what;
  std::string text;
  int status;
  const char* message;  // the whole of standard error
};

TEST_F(ImportCommand, MalformedOrUnrepresentableFilesWriteNothing) {
  const Malformed cases[] = {
      {"empty", "", 2, "vorta: IN.inp: the file is empty\n"},
      {"blank lines only", "\r\n\n  \t\n", 2, "vorta: IN.inp: the file is empty\n"},
      {"binary",
       std::string("\x7f"
                   "ELF\x02\x01\n\x00\x00\x00",
                   10),
       2, "vorta: IN.inp: not a text file (a NUL byte on line 2); an EPANET input file is text\n"},
      {"truncated link line", "[JUNCTIONS]\nJ1 0\n[PIPES]\nP1 J1\n", 1,
       "vorta: LINE 4: [PIPES] P1: error 201: syntax error: a pipe needs its ID and its two "
       "nodes\n"},
      {"unknown section", Base + "[PIPEZ]\n", 1,
       "vorta: LINE 9: error 299: invalid section keyword [PIPEZ]: section contents ignored\n"},
      {"header without bracket", "[JUNCTIONS\n", 1,
       "vorta: LINE 1: error 299: invalid section keyword [JUNCTIONS: section contents "
       "ignored\n"},
      {"bad number", "[JUNCTIONS]\nJ1 1x0\n", 1,
       "vorta: LINE 2: [JUNCTIONS] J1: error 202: illegal numeric value 1x0\n"},
      {"duplicate node", Base + "[TANKS]\nJ1 0 10\n", 1,
       "vorta: LINE 10: [TANKS] J1: error 215: duplicate ID label J1\n"},
      {"duplicate link", Base + "[PIPES]\nP1 J1 R1 100 6 0.15\n", 1,
       "vorta: LINE 10: [PIPES] P1: error 215: duplicate ID label P1\n"},
      {"link to a missing node", Base + "[PIPES]\nP2 J1 J9 100 6 0.15\n", 1,
       "vorta: LINE 10: [PIPES] P2: error 203: undefined node J9\n"},
      {"no network", "[TITLE]\nnothing\n[END]\n", 1,
       "vorta: the file holds no junction, reservoir or tank: nothing to import\n"},
      {"Hazen-Williams",
       "[JUNCTIONS]\nJ1 0\n[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 6 130\n"
       "[OPTIONS]\nHEADLOSS H-W\n",
       1,
       "vorta: LINE 8: [OPTIONS] HEADLOSS H-W: VORTA computes Darcy-Weisbach friction only; set "
       "HEADLOSS D-W in EPANET, with the pipes' absolute roughness (millifeet, or mm in SI "
       "units), and import again, or import with --convert-roughness (H-W and C-M)\n"},
      {"no HEADLOSS", "[JUNCTIONS]\nJ1 0\n[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 6 130\n", 1,
       "vorta: the file gives no HEADLOSS, so EPANET uses H-W: VORTA computes Darcy-Weisbach "
       "friction only; set HEADLOSS D-W in EPANET, with the pipes' absolute roughness "
       "(millifeet, or mm in SI units), and import again, or import with --convert-roughness "
       "(H-W and C-M)\n"},
      {"PRV", Base + "[JUNCTIONS]\nJ2 0\n[VALVES]\nV1 J1 J2 6 PRV 40\n", 1,
       "vorta: LINE 12: [VALVES] V1: a PRV holds a pressure or a flow, which VORTA's valves (a "
       "fixed Cv) cannot do; replace it by a TCV or a GPV\n"},
      {"minor loss", Base + "[PIPES]\nP2 J1 R1 100 6 0.15 0.5\n", 1,
       "vorta: LINE 10: [PIPES] P2: a minor loss coefficient (0.5) is not part of VORTA's pipe: "
       "add the fittings' equivalent length to the pipe's length and set the minor loss to 0\n"},
      {"check valve", Base + "[PIPES]\nP2 J1 R1 100 6 0.15 0 CV\n", 1,
       "vorta: LINE 10: [PIPES] P2: a pipe with a check valve (CV) cannot be represented: "
       "VORTA's pipes carry flow both ways\n"},
      {"constant power pump", Base + "[PUMPS]\nPU1 R1 J1 POWER 50\n", 1,
       "vorta: LINE 10: [PUMPS] PU1: a constant-power pump cannot be represented: VORTA's "
       "pumps follow a head curve; give the pump a HEAD curve\n"},
      {"missing curve", Base + "[PUMPS]\nPU1 R1 J1 HEAD C9\n", 1,
       "vorta: LINE 10: [PUMPS] PU1: error 206: undefined curve C9\n"},
      {"curve flows not rising",
       Base + "[PUMPS]\nPU1 R1 J1 HEAD C1\n[CURVES]\nC1 0 100\n"
              "C1 20 90\nC1 10 80\nC1 30 50\n",
       1, "vorta: LINE 12: [CURVES] C1: a pump curve's flows must rise from point to point\n"},
      {"unknown units", Base + "UNITS GALLONS\n", 1,
       "vorta: LINE 9: [OPTIONS] UNITS: error 213: invalid option value GALLONS (CFS, GPM, MGD, "
       "IMGD, AFD, LPS, LPM, MLD, CMH, CMD, CMS or SI)\n"},
      {"several faults", Base + "[PIPES]\nP2 J1 J9 100 6 0.15\nP3 J1 R1 -1 6 0.15\n", 1,
       "vorta: LINE 10: [PIPES] P2: error 203: undefined node J9\n"
       "vorta: LINE 11: [PIPES] P3: error 202: illegal numeric value -1\n"},
      {"a long ID echoed cut", Base + "[PIPES]\nP2 J1 " + std::string(5000, 'Q') + " 100 6 0\n", 1,
       "vorta: LINE 10: [PIPES] P2: error 214: too many characters in input line (5014; EPANET "
       "reads at most 1023)\nvorta: LINE 10: [PIPES] P2: error 203: undefined node "
       "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\n"},
      {"emitters", Base + "[EMITTERS]\nJ1 0.5\n", 1,
       "vorta: LINE 10: [EMITTERS] J1: flow that depends on pressure cannot be represented; "
       "remove the section and import again\n"},
      {"a GPV off the Cv law",
       Base + "[VALVES]\nV1 J1 R1 6 GPV C1\n[CURVES]\nC1 0 0\nC1 100 5\n"
              "C1 200 10\n",
       1,
       "vorta: LINE 10: [VALVES] V1: its head-loss curve C1 is not a loss in proportion to the "
       "square of the flow, the only law a valve of fixed Cv follows\n"},
      {"101 nodes", ManyJunctions(100), 1,
       "vorta: the network has 1 items (pipes, pumps and valves, and one inlet/outlet for each "
       "reservoir and tank) and 101 nodes; VORTA holds at most 100 items and 100 nodes\n"},
      {"long IDs", "[JUNCTIONS]\nJUNCTION_0001 0\nJ2 0\nJUNCTION_0002 0\n[RESERVOIRS]\nR1 1\n", 1,
       "vorta: IDs longer than 10 characters: JUNCTION_0001, JUNCTION_0002; --rename shortens "
       "them and prints the new names\n"},
  };
  for (const Malformed& c : cases) {
    const std::string inp = WriteInp("IN.inp", c.text);
    const fs::path model = dir / "OUT.DAT";
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    const ImportRun r = Import("IN.inp", model.string());
    fs::current_path(cwd);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.message) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << c.what << ": something was written";
  }
}

TEST_F(ImportCommand, AFileThatCannotBeReadIsAUsageError) {
  const ImportRun missing = Import((dir / "none.inp").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "vorta: cannot read " + (dir / "none.inp").string() + ": No such file or directory\n");
  const ImportRun directory = Import(dir.string());
  EXPECT_EQ(directory.status, 2);
  const std::string inp = WriteInp("OK.inp", Base);
  const ImportRun unwritable = Import(inp, (dir / "no" / "such" / "M.DAT").string());
  EXPECT_EQ(unwritable.status, 2);
  // Worded as the other writers word a missing folder.
  EXPECT_EQ(unwritable.err, "vorta: cannot write " + (dir / "no" / "such" / "M.DAT").string() +
                                ": No such file or directory\n");
}

// What EPANET accepts, import accepts: each file gives the model of the plain one.
TEST_F(ImportCommand, ByteOrderMarkLineEndsUnitsSiTwoFieldTanksAndPaddingAfterEnd) {
  const std::string plain =
      "[JUNCTIONS]\nJ1 0 10\n[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 6 0.15\n"
      "[OPTIONS]\nHEADLOSS D-W\nUNITS LPS\n[END]\n";
  const ImportRun want = Import(WriteInp("PLAIN.inp", plain));
  ASSERT_EQ(want.status, 0) << want.err;
  std::string cr = plain;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  std::string si = plain;
  si.replace(si.find("UNITS LPS"), 9, "UNITS SI");
  std::string tank = plain;
  tank.replace(tank.find("[RESERVOIRS]"), 12, "[TANKS]");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" + plain},
      {"CR-only line ends", cr},
      {"UNITS SI", si},
      {"a two-field [TANKS] line", tank},
      {"NUL bytes after [END]", plain + std::string(64, '\0')},
      {"data before the first section (EPANET passes over it)", "J9 0 5\n" + plain},
  };
  for (const auto& c : cases) {
    const ImportRun r = Import(WriteInp("CASE.inp", c.text));
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, want.out) << c.what;
  }
}

// A FIFO with no writer made the import wait for ever, /dev/zero was read until memory ran out.
TEST_F(ImportCommand, OnlyARegularFileIsReadAndWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir / "fifo.inp").c_str(), 0600), 0);
  for (const std::string& path : {(dir / "fifo.inp").string(), std::string("/dev/zero")}) {
    const ImportRun r = Import(path, (dir / "M.DAT").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorta: cannot read " + path +
                         ": not a regular file (a FIFO, a device or a socket is not read)\n");
  }
  EXPECT_FALSE(fs::exists(dir / "M.DAT"));
}

// Names from ;VORTA notes were not checked as IDs are, and numbers turned infinite or NaN in the
// importer's own arithmetic: import said it had written a model that no command could load.
// Every name and value is checked as it is about to be written, refused with its line.
TEST_F(ImportCommand, AModelNoCommandCouldLoadIsNeverWritten) {
  // A reservoir line (line 4) and what follows the network (from line 9 on).
  auto network = [](const std::string& reservoir, const std::string& after = "") {
    return "[JUNCTIONS]\nJ1 0 10\n[RESERVOIRS]\n" + reservoir +
           "\n[PIPES]\nP1 R1 J1 100 6 0.15\n[OPTIONS]\nHEADLOSS D-W\n" + after;
  };
  const struct {
    const char* what;
    std::string text;
    const char* message;  // the whole of standard error
  } cases[] = {
      {"a from-name with quotes",
       network("R1 100 ;VORTA INOUT \"RIO\" FROM A\"B\"C ELEVATION 100 PRESSURE 0 NETFLOW 0"),
       "vorta: LINE 4: item RIO: UPSTREAM NODE A\"B\"C holds a double quote"},
      {"a from-name over 10 characters",
       network("R1 100 ;VORTA INOUT \"RIO\" FROM \"ELEVENCHARS\" ELEVATION 100 PRESSURE 0 "
               "NETFLOW 0"),
       "vorta: LINE 4: item RIO: UPSTREAM NODE ELEVENCHARS is longer than 10 characters"},
      {"a liquid name with a quote", network("R1 100", ";VORTA LIQUID WA\"TER\n"),
       "vorta: LINE 9: the liquid: LIQUID NAME WA\"TER holds a double quote"},
      {"a liquid name with a control character", network("R1 100", ";VORTA LIQUID WA\x01TER\n"),
       "vorta: LINE 9: the liquid: LIQUID NAME WA?TER holds a control character"},
      {"an SI elevation near 1e308",
       "[OPTIONS]\nUNITS LPS\nHEADLOSS D-W\n[JUNCTIONS]\nJ1 1e308 10\n[RESERVOIRS]\nR1 100\n"
       "[PIPES]\nP1 R1 J1 100 150 0.15\n",
       "vorta: LINE 5: node J1: ELEVATION is not a finite number (infinite)"},
      {"a demand times the demand multiplier",
       "[OPTIONS]\nHEADLOSS D-W\nDEMAND MULTIPLIER 1e300\n[JUNCTIONS]\nJ1 0 1e300\n"
       "[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 6 0.15\n",
       "vorta: LINE 5: node J1: NET FLOW is not a finite number (infinite)"},
      {"a tank's elevation plus its level",
       "[OPTIONS]\nHEADLOSS D-W\n[JUNCTIONS]\nJ1 0 10\n[TANKS]\nT1 1.7e308 1.7e308 0 1.7e308 50 0\n"
       "[PIPES]\nP1 T1 J1 100 6 0.15\n",
       "vorta: LINE 6: node T1: ELEVATION is not a finite number (infinite)"},
      {"a pump curve at SPEED 1e200",
       "[OPTIONS]\nHEADLOSS D-W\n[JUNCTIONS]\nJ1 0 10\n[RESERVOIRS]\nR1 100\n"
       "[PUMPS]\nPU1 R1 J1 HEAD C1 SPEED 1e200\n[CURVES]\nC1 0 100\nC1 100 90\nC1 200 70\nC1 300 "
       "40\n",
       "vorta: LINE 8: item PU1: D1 is not a finite number"},
  };
  const std::string earlier = ModelFileText(NetworkModel{});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / "M.DAT", std::ios::binary | std::ios::trunc) << earlier;
    const ImportRun r = Import(WriteInp("IN.inp", c.text), (dir / "M.DAT").string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir / "M.DAT"), earlier);
    const ImportRun toStdout = Import(dir / "IN.inp");
    EXPECT_EQ(toStdout.status, 1);
    EXPECT_EQ(toStdout.out, "");
  }
}

// When MODEL.layout.csv could not be written (a folder, a FIFO), import exited 2 with MODEL
// already replaced: the two are written together or neither is.
TEST_F(ImportCommand, TheModelAndItsLayoutAreWrittenTogetherOrNeither) {
  const std::string inp = WriteInp("XY.inp", Base + "[COORDINATES]\nJ1 1 2\nR1 3 4\n");
  fs::create_directory(dir / "DIR.layout.csv");
  ASSERT_EQ(::mkfifo((dir / "FIFO.layout.csv").c_str(), 0600), 0);
  for (const char* model : {"DIR.DAT", "FIFO.DAT"}) {
    SCOPED_TRACE(model);
    std::ofstream(dir / model) << "earlier";
    const ImportRun r = Import(inp, (dir / model).string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(".layout.csv: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir / model), "earlier");
  }
}

// A node ID with a leading blank lost its position: written unquoted, read back trimmed.
TEST_F(ImportCommand, LayoutNamesAreQuotedWhereTheyWouldNotReadBack) {
  const std::string inp =
      WriteInp("Q.inp",
               "[JUNCTIONS]\n\" J1\" 0 10\nJ,2 0 5\n[RESERVOIRS]\nR1 100\n[PIPES]\n"
               "P1 R1 \" J1\" 100 6 0.15\nP2 \" J1\" J,2 100 6 0.15\n[OPTIONS]\nHEADLOSS D-W\n"
               "[COORDINATES]\n\" J1\" 1 2\nJ,2 3 4\nR1 5 6\n");
  const ImportRun r = Import(inp, (dir / "Q.DAT").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(dir / "Q.layout.csv"), "name,x,y\n\" J1\",1,2\n\"J,2\",3,4\nR1,5,6\n");
  std::map<std::string, Point> positions;
  std::string error;
  ASSERT_TRUE(ParseNodePositions(ReadAll(dir / "Q.layout.csv"), positions, error)) << error;
  EXPECT_EQ(positions.count(" J1"), 1u);
  EXPECT_EQ(positions.count("J,2"), 1u);
}

// --- layout, renaming, characters ------------------------------------------------------------

TEST_F(ImportCommand, CoordinatesGoBesideTheModel) {
  const ImportRun r = Import(Source("tests/batch/inp/USNET.inp"), (dir / "NET.DAT").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(dir / "NET.layout.csv"), "name,x,y\nJ1,10,20\nj2,30.5,20\nJ3,50,20\nR1,0,20\n");
  // The picture commands read it with --layout.
  std::map<std::string, Point> positions;
  std::string error;
  ASSERT_TRUE(ParseNodePositions(ReadAll(dir / "NET.layout.csv"), positions, error)) << error;
  EXPECT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions["j2"].x, 30.5);
  // No coordinates, no layout file; a model without extension gets NAME.layout.csv.
  const ImportRun plain = Import(WriteInp("OK.inp", Base), (dir / "PLAIN").string());
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(fs::exists(dir / "PLAIN.layout.csv"));
  const ImportRun withXY = Import(
      WriteInp("XY.inp", Base + "[COORDINATES]\nJ1 1 +2\nR1 -3.5 4E3\n"), (dir / "XY").string());
  ASSERT_EQ(withXY.status, 0) << withXY.err;
  EXPECT_EQ(ReadAll(dir / "XY.layout.csv"), "name,x,y\nJ1,1,2\nR1,-3.5,4000\n");
}

TEST_F(ImportCommand, RenameShortensLongIdsTheSameWayEachTime) {
  const std::string inp = WriteInp(
      "LONG.inp",
      "[JUNCTIONS]\nJUNCTION_0001 0 5\nJUNCTION_0002 0 5\n[RESERVOIRS]\nRESERVOIR_MAIN 100\n"
      "[PIPES]\nPIPE_FROM_MAIN RESERVOIR_MAIN JUNCTION_0001 100 6 0.15\n"
      "PIPE_ACROSS JUNCTION_0001 JUNCTION_0002 100 6 0.15\n[OPTIONS]\nHEADLOSS D-W\n");
  const ImportRun first = Import(inp, {}, true);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err,
            "vorta: renamed JUNCTION_0001 to JUNC~_0001\n"
            "vorta: renamed JUNCTION_0002 to JUNC~_0002\n"
            "vorta: renamed RESERVOIR_MAIN to RESE~_MAIN\n"
            "vorta: renamed PIPE_FROM_MAIN to PIPE~_MAIN\n"
            "vorta: renamed PIPE_ACROSS to PIPE~CROSS\n");
  EXPECT_EQ(Import(inp, {}, true).out, first.out);
  NetworkModel m;
  ASSERT_TRUE(ParseModelText(first.out, m).ok());
  EXPECT_EQ(m.EquipmentTable[FindEquipment(m, "PIPE~_MAIN")].UpNode, "RESE~_MAIN");
}

TEST_F(ImportCommand, NamesInLatin1OrUtf8ComeInThePcCharacterSet) {
  for (const std::string& name : {std::string("K\xC4LLA"), std::string("K\xC3\x84LLA")}) {
    const ImportRun r = Import(WriteInp("A.inp", "[JUNCTIONS]\n" + name +
                                                     " 0 1\n[RESERVOIRS]\nR1 10\n"
                                                     "[PIPES]\nP1 R1 " +
                                                     name +
                                                     " 100 6 0.15\n"
                                                     "[OPTIONS]\nHEADLOSS D-W\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"K\x8ELLA\",0,1\r\n"), std::string::npos) << r.out;
  }
}

TEST_F(ImportCommand, ConvertRoughnessTakesHazenWilliamsWithAWarning) {
  const std::string inp = WriteInp("HW.inp",
                                   "[JUNCTIONS]\nJ1 0 10\n[RESERVOIRS]\nR1 100\n[PIPES]\n"
                                   "P1 R1 J1 1000 12 130\n[OPTIONS]\nHEADLOSS H-W\n");
  EXPECT_EQ(Import(inp).status, 1);
  ImportOptions o;
  o.input = inp;
  o.convertRoughness = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunImportCommand(o, out, err), 0) << err.str();
  EXPECT_EQ(err.str(),
            "vorta: warning: HEADLOSS H-W: each pipe's Hazen-Williams C became the absolute "
            "roughness of the same head loss at 3 ft/s; at other velocities the losses differ\n");
  NetworkModel m;
  ASSERT_TRUE(ParseModelText(out.str(), m).ok());
  const Equipment& p1 = m.EquipmentTable[FindEquipment(m, "P1")];
  EXPECT_DOUBLE_EQ(p1.D3 * p1.D1, epanet::RoughnessOfSameLoss("H-W", 130, 1, 1.1E-5));
}

// A reservoir or tank whose ID is also a link's gets an inlet/outlet of another name: EPANET's
// Net1 has pump 9 and reservoir 9. The new name used to come without a word.
TEST_F(ImportCommand, AnInletOutletNamedApartFromALinkIsSaid) {
  ImportOptions o;
  o.input = Source("tests/networks/Net1.inp");
  o.convertRoughness = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunImportCommand(o, out, err), 0) << err.str();
  EXPECT_NE(err.str().find("vorta: warning: [RESERVOIRS] 9: its inlet/outlet is named 9~, since "
                           "9 is also the ID of a link\n"),
            std::string::npos)
      << err.str();
  NetworkModel m;
  ASSERT_TRUE(ParseModelText(out.str(), m).ok());
  const int io = FindEquipment(m, "9~");
  ASSERT_NE(io, 0);
  EXPECT_EQ(m.EquipmentTable[io].EType, TypeInOut);
  EXPECT_EQ(m.EquipmentTable[FindEquipment(m, "9")].EType, TypePump);
}

// Every reason a file cannot become a model comes in one run, the size first: a user used to fix
// check valves and power pumps before learning that the network was too large anyway.
TEST_F(ImportCommand, EveryRefusalInOneRunTheSizeFirst) {
  std::string text = ManyJunctions(101) + "[PIPES]\n";
  for (int i = 1; i <= 100; ++i)
    text += "P" + std::to_string(i) + " J" + std::to_string(i) + " J" + std::to_string(i + 1) +
            " 100 6 0.15" + (i == 7 ? " 0 CV" : "") + "\n";
  text += "[PUMPS]\nPU1 R1 J1 POWER 50\n[VALVES]\nV1 J3 J4 6 PRV 40\n[OPTIONS]\nHEADLOSS D-W\n";
  const std::string output = (dir / "OUT.DAT").string();
  const ImportRun r = Import(WriteInp("BIG.inp", text), output);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vorta: the network has 103 items (pipes, pumps and valves, and one inlet/outlet for "
            "each reservoir and tank) and 102 nodes; VORTA holds at most 100 items and 100 nodes\n"
            "vorta: LINE 112: [PIPES] P7: a pipe with a check valve (CV) cannot be represented: "
            "VORTA's pipes carry flow both ways\n"
            "vorta: LINE 207: [PUMPS] PU1: a constant-power pump cannot be represented: VORTA's "
            "pumps follow a head curve; give the pump a HEAD curve\n"
            "vorta: LINE 209: [VALVES] V1: a PRV holds a pressure or a flow, which VORTA's valves "
            "(a fixed Cv) cannot do; replace it by a TCV or a GPV\n");
  EXPECT_FALSE(fs::exists(output));
}

// A design network's placeholder diameters (0.0001 mm) came into the model without a word and
// only vorta solve refused them: the import names every value outside its range.
TEST_F(ImportCommand, ValuesOutOfRangeAreEachNamed) {
  const ImportRun r = Import(WriteInp("TINY.inp",
                                      "[JUNCTIONS]\nJ1 0 10\nJ2 0 10\n[RESERVOIRS]\nR1 100\n"
                                      "[PIPES]\nP1 R1 J1 100 0.0001 0.15\nP2 J1 J2 100 6 0.15\n"
                                      "P3 J2 R1 100 0.0001 0.15\n[OPTIONS]\nUNITS LPS\n"
                                      "HEADLOSS D-W\n"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "vorta: warning: pipe P1: diameter 0.00000394 in is outside 0.001 to 10000 in; vorta "
            "solve refuses it\n"
            "vorta: warning: pipe P1: rel. roughness 125 is outside 0 to 1; vorta solve refuses "
            "it\n"
            "vorta: warning: pipe P3: diameter 0.00000394 in is outside 0.001 to 10000 in; vorta "
            "solve refuses it\n"
            "vorta: warning: pipe P3: rel. roughness 125 is outside 0 to 1; vorta solve refuses "
            "it\n");
}

// A small Hazen-Williams pipe of C 150 loses less than a smooth pipe: it became roughness 0 with
// a warning that said its loss was the file's. Now the warning counts such pipes and says how
// much more they lose.
TEST_F(ImportCommand, ConvertRoughnessNamesThePipesNoRoughnessMatches) {
  ImportOptions o;
  o.input = WriteInp("SMALL.inp",
                     "[JUNCTIONS]\nJ1 0 10\nJ2 0 5\n[RESERVOIRS]\nR1 100\n[PIPES]\n"
                     "P1 R1 J1 1000 2 150\nP2 J1 J2 1000 12 130\n[OPTIONS]\nHEADLOSS H-W\n");
  o.convertRoughness = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunImportCommand(o, out, err), 0) << err.str();
  const std::string warning =
      "vorta: warning: HEADLOSS H-W: 1 pipe loses less by Hazen-Williams "
      "than a smooth pipe at 3 ft/s, so no roughness matches: it became a "
      "smooth pipe (roughness 0), whose loss there is up to ";
  const std::size_t at = err.str().find(warning);
  ASSERT_NE(at, std::string::npos) << err.str();
  const double excess = std::stod(err.str().substr(at + warning.size()));
  EXPECT_GT(excess, 0);
  EXPECT_LT(excess, 20);
  NetworkModel m;
  ASSERT_TRUE(ParseModelText(out.str(), m).ok());
  EXPECT_EQ(m.EquipmentTable[FindEquipment(m, "P1")].D3, 0);
  EXPECT_GT(m.EquipmentTable[FindEquipment(m, "P2")].D3, 0);
}

TEST_F(ImportCommand, ReadsWhatEpanetFilesHold) {
  // Any case, tabs, comments, missing trailing columns, no [END], CR LF line ends.
  const ImportRun r = Import(
      WriteInp("MIXED.inp",
               "; a comment before the first section\r\n[junctions]\r\n\tJ1\t10 ;no demand\r\n"
               "[Reservoirs]\r\nR1\t100\r\n[pipes]\r\nP1 R1 J1 100 6 0.15\r\n[options]\r\n"
               "headloss d-w\r\n[REPORT]\r\nNODES ALL\r\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  NetworkModel m;
  ASSERT_TRUE(ParseModelText(r.out, m).ok());
  EXPECT_EQ(m.NodeTable[FindNode(m, "J1")].NodeElev, 10);
  EXPECT_EQ(m.NodeTable[FindNode(m, "J1")].NetFlow, 0);
  EXPECT_EQ(m.LiquidName, "WATER");
  std::vector<CompileNote> notes;
  CompiledNetwork net;
  EXPECT_TRUE(CompileNetwork(m, net, CollectNotes(notes)));
}

}  // namespace
}  // namespace vorta
