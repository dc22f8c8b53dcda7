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

// fsync times swing widely with whatever else the disk is doing. Both benchmarks run the same
// alternating pair — one save of each kind per iteration — and each times only its own side,
// so every timed save has its twin right beside it on the same disk.
template <bool kTimeOurs>
void SavePair(benchmark::State& state) {
  DataDir dir;
  const PlainSave plain(dir);
  auto ours = [] { return SaveLoad::SaveProgress(); };
  for (auto _ : state) {
    const bool untimedOk = kTimeOurs ? plain.Run() : ours();
    const auto start = std::chrono::steady_clock::now();
    const bool timedOk = kTimeOurs ? ours() : plain.Run();
    const auto end = std::chrono::steady_clock::now();
    if (!untimedOk || !timedOk) state.SkipWithError("save failed");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_SaveProgress(benchmark::State& state) { SavePair<true>(state); }
BENCHMARK(BM_SaveProgress)->UseManualTime()->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PlainSaveSequence(benchmark::State& state) { SavePair<false>(state); }
BENCHMARK(BM_PlainSaveSequence)->UseManualTime()->Repetitions(15)->ReportAggregatesOnly(true);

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
      {{"BM_SaveProgress/repeats:15/manual_time", "BM_PlainSaveSequence/repeats:15/manual_time", 1.05,
        "SaveProgress, full record / plain digest, write, fsync, rename"},
       {"BM_SaveJsonAndHash", "", 50000.0, "JSON and hash of a full record (ns)"},
       {"BM_LoadSaveWithManyKeys", "BM_PlainReadAndParseOfManyKeys", 2.0,
        "start-up with 50,000 unknown keys / plain read and parse"},
       {"BM_LoadSaveNestedDeeply", "", 100, "start-up with a save nested 100,000 deep (ms)"}},
      iron::bench::Repetitions::Interleaved);
}
