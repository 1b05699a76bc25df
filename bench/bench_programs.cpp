// Whole runs of the built programs, start-up and all, as scripts and pipelines start them: a
// scripted session that fits one Theis test (GET, INVERT, EXIT), and veldo-fit over 1,000
// Theis CSV files on every core. Each run has a home of its own in a temporary directory.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kPrograms = VELDO_PROGRAM_DIR;

// A fresh directory under the system's temporary directory, removed at the end.
struct Scratch {
  fs::path dir;
  explicit Scratch(const char* what) {
    std::string pattern = (fs::temp_directory_path() / (std::string("veldo-") + what + "-XXXXXX"));
    dir = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

// Runs argv with HOME set to home, its output thrown away; the exit status (-1: not started).
int run(const std::vector<std::string>& argv, const fs::path& home) {
  std::vector<std::string> env{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string(),
                               "XDG_DATA_HOME=" + home.string()};
  for (char** e = environ; *e; ++e) {
    const std::string s(*e);
    if (s.rfind("HOME=", 0) != 0 && s.rfind("XDG_", 0) != 0) env.push_back(s);
  }
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// GET OUDEKOR of the sample file, INVERT, EXIT (monochrome, the start-up questions, a key
// after each report).
void BM_ScriptedTheisFit(benchmark::State& state) {
  Scratch home("script");
  const fs::path keys = home.dir / "keys";
  std::ofstream(keys) << "m\nYxx\nGET OUDEKOR\nxINVERT\nxEXIT\nY";
  const std::vector<std::string> argv{(kPrograms / "veldo").string(), "--command", "--script",
                                      keys.string()};
  for (auto _ : state)
    if (run(argv, home.dir) != 0) state.SkipWithError("the scripted run failed");
}
BENCHMARK(BM_ScriptedTheisFit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawdowns of a Theis test (W(u) by its series), T in m2/s, S, Q in m3/s, r in m, t in s.
double theisDrawdown(double T, double S, double Q, double r, double t) {
  const double u = r * r * S / (4.0 * T * t);
  double w = -0.5772156649015329 - std::log(u), term = 1.0;
  for (int n = 1; n < 60; ++n) {
    term *= -u / n;
    w -= term / n;
  }
  return Q / (4.0 * M_PI * T) * w;
}

void BM_VeldoFit1000TheisCsv(benchmark::State& state) {
  Scratch home("csv");
  std::vector<std::string> argv{(kPrograms / "veldo-fit").string(), "--csv"};
  for (int k = 0; k < 1000; ++k) {
    const double T = 1e-3 * (1.0 + 0.002 * k), S = 2e-4 * (1.0 + 0.001 * k);
    const fs::path file = home.dir / ("well" + std::to_string(k) + ".csv");
    std::ofstream out(file);
    out << "test: FCON\nmodel: TH35\nparameters: 2\nparam: 1e-4 1e-2\n"
           "units: sec m cu-m sec m m cu-m m sec\nrate: 0.01\nradius: 10\nTime,Drawdown\n";
    for (int i = 0; i < 20; ++i) {
      const double t = 10.0 * std::pow(10.0, 4.0 * i / 19.0);
      const double noise = 1.0 + 0.02 * std::sin(1.7 * i + k);
      out << t << ',' << theisDrawdown(T, S, 0.01, 10.0, t) * noise << '\n';
    }
    argv.push_back(file.string());
  }
  for (auto _ : state)
    if (run(argv, home.dir) != 0) state.SkipWithError("veldo-fit did not fit every file");
}
BENCHMARK(BM_VeldoFit1000TheisCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
