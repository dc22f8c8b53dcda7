// The cost of saving progress: SaveProgress with a full record against the plain sequence of
// the same work (digest of the same text, write, fsync, rename, fsync of the directory), and
// the JSON and hash work on its own. Run it on a real disk: on tmpfs fsync costs nothing and
// the comparison says little.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"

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

void BM_SaveProgress(benchmark::State& state) {
  DataDir dir;
  for (auto _ : state) {
    if (!SaveLoad::SaveProgress()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProgress)->Repetitions(15)->ReportAggregatesOnly(true);

bool WriteSynced(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void BM_PlainSaveSequence(benchmark::State& state) {
  DataDir dir;
  const std::string text = SaveLoad::Serialize(*SaveData::Instance, "");
  const std::string target = (dir.path() / "SavedGame.json").string();
  const std::string temp = target + ".tmp";
  for (auto _ : state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(digest);
    if (!WriteSynced(temp, text) || ::rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("write failed");
    }
    const int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dirFd);
    ::close(dirFd);
  }
}
BENCHMARK(BM_PlainSaveSequence)->Repetitions(15)->ReportAggregatesOnly(true);

// What a save does besides the file: the hash input, its digest and the file's text.
void BM_SaveJsonAndHash(benchmark::State& state) {
  DataDir dir;
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::StampAndSerialize());
}
BENCHMARK(BM_SaveJsonAndHash);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  iron::Debug::SetStderrLevel(iron::LogLevel::Error);
  // fsync times drift with whatever else the disk is doing; interleaving the repetitions of the
  // two save paths lets both medians see the same drift.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  return iron::bench::RunWithRatios(
      count, args.data(),
      {{"BM_SaveProgress/repeats:15", "BM_PlainSaveSequence/repeats:15", 1.05,
        "SaveProgress, full record / plain digest, write, fsync, rename"},
       {"BM_SaveJsonAndHash", "", 50000.0, "JSON and hash of a full record (ns)"}});
}
