// The cost of saving progress: SaveProgress with a full record against the plain sequence of
// the same work (digest of the same text, write, fsync, rename, fsync of the directory), and
// the JSON and hash work on its own. Run it on a real disk: on tmpfs fsync costs nothing and
// the comparison says little. Then the start-up with hostile save files: a save padded with
// 50,000 unknown keys against reading and parsing the same file with the plain library, and a
// value nested 100,000 deep, which is kept aside and replaced by a new game.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/services/Application.h"

namespace iron {
namespace {

// 8 characters of 6 colours each and 7 reward days.
SaveData FullRecord() {
  std::vector<PlayerSaveableAttributes> players;
  for (int i = 0; i < 8; ++i) {
    players.push_back({"Character " + std::to_string(i),
                       {false, i % 2 == 0, true, false, true, i > 4},
                       i % 6,
                       i > 2});
  }
  DailyRewardsSaveableData rewards;
  for (int day = 1; day <= 7; ++day)
    rewards.rewards.push_back({"DAY " + std::to_string(day), day < 4});
  rewards.lastRewardClaimTime = "3/14/2026 9:26:53 PM";
  return SaveData(false, 37, 212.5f, 123456, 789, std::move(players), std::move(rewards));
}

class DataDir {
 public:
  DataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ironshift-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    Application::SetDataPathOverride(path_.string());
    SaveData::Instance = std::make_unique<SaveData>(FullRecord());
  }
  ~DataDir() {
    SaveData::Instance.reset();
    Application::SetDataPathOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool WriteSynced(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// The same work done by hand: digest of the same text, write, fsync, rename, fsync of the
// directory.
class PlainSave {
 public:
  explicit PlainSave(const DataDir& dir)
      : text_(SaveLoad::Serialize(*SaveData::Instance, "")),
        dir_(dir.path().string()),
        target_((dir.path() / "Plain.json").string()),
        temp_(target_ + ".tmp") {}
  bool Run() const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text_.data(), text_.size(), digest, &length, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(digest);
    if (!WriteSynced(temp_, text_) || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0) ::close(dirFd);
    return synced;
  }

 private:
  std::string text_, dir_, target_, temp_;
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The middle value, and half the distance between the quartiles over it: how far the middle
// half of the values swing, as a share of the middle one.
struct Middle {
  double median = 0;
  double spread = 0;
};
Middle MiddleOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
  const double median = at(0.5);
  return {median, median > 0 ? (at(0.75) - at(0.25)) / 2 / median : 0};
}

// fsync times swing widely with whatever else the disk is doing, far more than the two saves
// differ. So both are timed in each iteration, in the order ours, plain, plain, ours: a disk
// that drifts, or a second write that rides on the first one's journal commit, weighs on both
// sides alike. Each iteration gives one ratio of our two saves to the plain two; the figure is
// the median of those ratios, printed with the swing of the middle half of them.
void BM_SaveAgainstPlain(benchmark::State& state) {
  DataDir dir;
  const PlainSave plain(dir);
  std::vector<double> ratios, ours, theirs;
  const auto timed = [](auto&& save, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = save();
    seconds = Seconds(std::chrono::steady_clock::now() - start);
    return ok;
  };
  const auto ourSave = [] { return SaveLoad::SaveProgress(); };
  const auto plainSave = [&] { return plain.Run(); };
  for (auto _ : state) {
    double a1, b1, b2, a2;
    const bool ok = timed(ourSave, a1) && timed(plainSave, b1) && timed(plainSave, b2) &&
                    timed(ourSave, a2);
    if (!ok) {
      state.SkipWithError("save failed");
      return;
    }
    state.SetIterationTime(a1 + b1 + b2 + a2);
    ratios.push_back((a1 + a2) / (b1 + b2));
    ours.push_back((a1 + a2) / 2);
    theirs.push_back((b1 + b2) / 2);
  }
  const Middle ratio = MiddleOf(ratios);
  state.counters["ratio"] = ratio.median;
  state.counters["ratio_spread"] = ratio.spread;
  state.counters["ours_us"] = MiddleOf(ours).median * 1e6;
  state.counters["plain_us"] = MiddleOf(theirs).median * 1e6;
}
BENCHMARK(BM_SaveAgainstPlain)->UseManualTime()->Iterations(40)->Repetitions(5);

// What a save does besides the file: the hash input, its digest and the file's text.
void BM_SaveJsonAndHash(benchmark::State& state) {
  DataDir dir;
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::StampAndSerialize());
}
BENCHMARK(BM_SaveJsonAndHash);

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A save that verifies, with 50,000 keys no version of the game knows in front (700 KB).
std::string SaveWithManyUnknownKeys() {
  const std::string text =
      SaveLoad::Serialize(*SaveData::Instance, SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()));
  std::string keys;
  for (int i = 0; i < 50000; ++i) keys += "\"unknown" + std::to_string(i) + "\": 1, ";
  return std::string(text).insert(1, keys);
}

void BM_LoadSaveWithManyKeys(benchmark::State& state) {
  DataDir dir;
  WriteText(SaveLoad::GetSavePath(), SaveWithManyUnknownKeys());
  for (auto _ : state) {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (SaveData::Instance->Coins != 123456) state.SkipWithError("the save did not verify");
  }
}
BENCHMARK(BM_LoadSaveWithManyKeys)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndParseOfManyKeys(benchmark::State& state) {
  DataDir dir;
  const std::filesystem::path file = dir.path() / "Plain.json";
  WriteText(file, SaveWithManyUnknownKeys());
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(nlohmann::json::parse(text.str()));
  }
}
BENCHMARK(BM_PlainReadAndParseOfManyKeys)->Unit(benchmark::kMillisecond);

void BM_LoadSaveNestedDeeply(benchmark::State& state) {
  DataDir dir;
  const std::string nested =
      "{\"Coins\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"Level\": 1}";
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    std::filesystem::remove(SaveLoad::GetSavePath() + SaveLoad::kBadCopySuffix, ignored);
    WriteText(SaveLoad::GetSavePath(), nested);
    SaveData::Instance = std::make_unique<SaveData>();
    state.ResumeTiming();
    SaveLoad::LoadProgress();
  }
}
BENCHMARK(BM_LoadSaveNestedDeeply)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_SaveAgainstPlain/iterations:40/repeats:5/manual_time", "", 1.05,
        "SaveProgress, full record / plain digest, write, fsync, rename", "ratio",
        "ratio_spread"},
       {"BM_SaveJsonAndHash", "", 50000.0, "JSON and hash of a full record (ns)"},
       {"BM_LoadSaveWithManyKeys", "BM_PlainReadAndParseOfManyKeys", 2.0,
        "start-up with 50,000 unknown keys / plain read and parse"},
       {"BM_LoadSaveNestedDeeply", "", 100, "start-up with a save nested 100,000 deep (ms)"}},
      iron::bench::Repetitions::Interleaved);
}
