#include "state/SaveWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

SaveWriter::SaveWriter(std::filesystem::path file, bool threaded) : _file(std::move(file)) {
  if (threaded) _thread = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
  if (!_thread.joinable()) return;
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  _thread.join();
}

std::uint64_t SaveWriter::Submit(std::string bytes) {
  std::unique_lock lock(_mutex);
  const std::uint64_t number = ++_submitted;
  if (_pending) ++_dropped;
  _pending = std::move(bytes);
  _pendingNumber = number;
  if (!_thread.joinable()) {
    Write(lock);
    return number;
  }
  lock.unlock();
  _wake.notify_one();
  return number;
}

void SaveWriter::Drain() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return _done == _submitted; });
}

std::vector<SaveWriter::Result> SaveWriter::TakeResults() {
  std::lock_guard lock(_mutex);
  return std::exchange(_results, {});
}

std::uint64_t SaveWriter::Dropped() const {
  std::lock_guard lock(_mutex);
  return _dropped;
}

void SaveWriter::Run() {
  // Below the main loop: woken by a change, the writer should not take the main loop's core.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _pending || _stop; });
    if (!_pending) return;  // stopping with nothing left to write
    Write(lock);
  }
}

// Called with the lock held and a snapshot pending; writes it without the lock.
void SaveWriter::Write(std::unique_lock<std::mutex>& lock) {
  std::string bytes = std::move(*_pending);
  _pending.reset();
  const std::uint64_t number = _pendingNumber;
  lock.unlock();
  Result r;
  r.snapshot = number;
  r.file = savefile::WriteAtomically(_file, bytes, r.written);
  lock.lock();
  _results.push_back(std::move(r));
  // Everything up to this snapshot is settled: written, or superseded by it.
  _done = number;
  if (_done == _submitted) _idle.notify_all();
}
