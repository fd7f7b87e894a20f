// The whole program under random keys, as an unlucky user or a cat on the keyboard would drive
// it: loads, compiles, solves, results, printing, saves, function keys and typing anywhere. It
// must never crash (the sanitizer build of `make test` stops on any fault) and end normally
// when the keys run out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vorta {
namespace {

namespace fs = std::filesystem;

// A script of `count` actions from `seed`: single keys of every kind, typed characters, and now
// and then a whole action (load the model L, compile, solve, show or print) so that the deeper
// screens are reached too. Every key is a step of its own followed by an H waiting for the next
// poll: a solve whose tolerance is never reached runs until H is held down, and a script
// console hands a poll only the keys of a poll step.
std::string RandomScript(unsigned seed, int count) {
  std::mt19937 rng(seed);
  const std::vector<std::string> keys = {"Enter", "Esc", "Up",   "Down",      "Left", "Right",
                                         "Home",  "End", "PgUp", "PgDn",      "Del",  "Ins",
                                         "Tab",   "F1",  "F4",   "Backspace", "F10"};
  // No E (Exit on the main menu) and no X (the answer that ends at F10): the run goes on to the
  // last key.
  const std::string typed = "ABCDFGHIJKLMNOPQRSTUVWYZ0123456789.-+ VvPpdcs";
  const std::vector<std::vector<std::string>> actions = {
      {"Esc", "Esc", "Esc", "Esc", "=l", "=L", "Enter"},        // load
      {"Esc", "Esc", "Esc", "Esc", "=c", "Enter", "Enter"},     // compile
      {"Esc", "Esc", "Esc", "Esc", "=s", "=.", "=1", "Enter"},  // solve
      {"Esc", "Esc", "Esc", "Esc", "=r", "=v", "Enter"},        // results on the screen
      {"Esc", "Esc", "Esc", "Esc", "=p", "Esc", "Enter"},       // print the input data
      {"Esc", "Esc", "Esc", "Esc", "=d", "Enter"},              // data entry
  };
  std::string script;
  auto step = [&script](const std::string& key) {
    script += key[0] == '=' ? "type " + key.substr(1) + "\n" : "key " + key + "\n";
    script += "poll H\n";
  };
  std::uniform_int_distribution<int> kind(0, 19);
  for (int i = 0; i < count; ++i) {
    const int k = kind(rng);
    if (k < 9)
      step(keys[rng() % keys.size()]);
    else if (k < 18)
      step("=" + std::string(1, typed[rng() % typed.size()]));
    else
      for (const std::string& key : actions[rng() % actions.size()]) step(key);
  }
  return script;
}

TEST(RandomKeys, TheProgramNeitherCrashesNorHangs) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    const fs::path dir = fs::temp_directory_path() / ("vorta-random-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(seed));
    fs::create_directories(dir);
    fs::copy_file(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", dir / "L");
    std::ofstream(dir / "r.keys") << RandomScript(seed, 20000);
    const std::string cmd =
        "cd '" + dir.string() + "' && HOME='" + dir.string() + "' XDG_STATE_HOME='" + dir.string() +
        "' timeout 60 '" VORTA_BINARY "' --keys r.keys --printer OUT.PRN >/dev/null 2>err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "seed " << seed;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "seed " << seed << " (124: it hung)";
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace vorta
