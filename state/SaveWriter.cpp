#include "state/SaveWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

SaveWriter::SaveWriter(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::uint64_t SaveWriter::Submit(std::string bytes) {
  std::uint64_t number;
  {
    std::lock_guard lock(mutex_);
    number = ++submitted_;
    if (pending_) ++dropped_;
    pending_ = std::move(bytes);
    pendingNumber_ = number;
  }
  wake_.notify_one();
  return number;
}

void SaveWriter::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return done_ == submitted_; });
}

std::vector<SaveWriter::Result> SaveWriter::TakeResults() {
  std::lock_guard lock(mutex_);
  return std::exchange(results_, {});
}

std::uint64_t SaveWriter::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void SaveWriter::Run() {
  // Below the main loop: woken by a change, the writer should not take the main loop's core.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopping with nothing left to write
    std::string bytes = std::move(*pending_);
    pending_.reset();
    const std::uint64_t number = pendingNumber_;
    lock.unlock();
    Result r;
    r.snapshot = number;
    r.file = savefile::WriteAtomically(file_, bytes, r.written);
    lock.lock();
    results_.push_back(std::move(r));
    // Everything up to this snapshot is settled: written, or superseded by it.
    done_ = number;
    if (done_ == submitted_) idle_.notify_all();
  }
}
