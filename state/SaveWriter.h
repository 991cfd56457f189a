#pragma once
// Writes the save off the main loop: one thread takes the newest snapshot handed to it (older ones
// still waiting are dropped) and replaces the file with the same crash-safe steps as before.
// Without threads (the page, where the file is a memory write and its copy in the browser's storage
// follows on its own) each snapshot is written as it is handed over.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Threads.h"
#include "state/SaveFile.h"

class SaveWriter {
 public:
  // The outcome of one write, in the order they were done.
  struct Result {
    std::uint64_t snapshot = 0;  // which Submit it wrote
    bool written = false;        // the new content is in place
    savefile::FileResult file;
  };

  explicit SaveWriter(std::filesystem::path file, bool threaded = eng::kThreads);
  // Writes what is still waiting, then ends the thread.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Hands over a snapshot and returns at once; its number (1, 2, ...).
  std::uint64_t Submit(std::string bytes);
  // Blocks until every snapshot handed over so far is written or dropped for a newer one.
  void Drain();
  // The outcomes since the last call.
  std::vector<Result> TakeResults();
  // Snapshots dropped for a newer one, over the whole run.
  std::uint64_t Dropped() const;

 private:
  void Run();
  void Write(std::unique_lock<std::mutex>& lock);

  const std::filesystem::path _file;
  mutable std::mutex _mutex;
  std::condition_variable _wake, _idle;
  std::optional<std::string> _pending;
  std::uint64_t _submitted = 0, _pendingNumber = 0, _done = 0, _dropped = 0;
  bool _stop = false;
  std::vector<Result> _results;
  std::thread _thread;  // last: starts once everything above exists
};
