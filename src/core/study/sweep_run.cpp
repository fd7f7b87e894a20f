#include "core/study/sweep_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/study/case_solve.h"
#include "core/study/csv_fields.h"

namespace vorta {
namespace {

// Rows a worker may run ahead of the writer, per worker.
constexpr long kWindowPerThread = 32;
// The writer is woken once this many rows stand ready in order (or the window is full, or the
// cases have run out), not for every row; it also looks by itself at this interval, so that
// slow cases still come out as they finish.
constexpr long kRowsPerWake = 16;
constexpr auto kWriterLook = std::chrono::milliseconds(50);

struct Slot {
  std::string row;
  CaseStatus status = CaseStatus::Failed;
  bool ready = false;
};

struct SweepQueue {
  std::mutex lock;
  std::condition_variable slotFree;  // workers wait here while the window is full
  std::condition_variable rowReady;  // the writer waits here for the next row in order
  std::vector<Slot> ring;
  // Holds throughout: written <= taken <= written + ring size, so no two unwritten rows share a
  // slot.
  long taken = 0;    // cases handed to workers
  long written = 0;  // rows handed on
  bool sourceDone = false;
  bool stop = false;
  std::string sourceError;
};

// The cases of a model: a copy of the model, compiled and solved, per case.
class ModelCaseWorker : public CaseWorker {
 public:
  explicit ModelCaseWorker(const SweepPlan& plan)
      : plan_(plan), ws_(std::make_unique<CaseWorkspace>()) {}
  CaseStatus Solve(const std::vector<double>& values, long number, std::string& row) override {
    const CaseOutcome outcome =
        SolveCase(*plan_.base, plan_.targets, plan_.labels, values, plan_.solve, *ws_);
    row.clear();
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (j > 0) row += ',';
      AppendCsvNumber(row, values[j]);
    }
    figures_.Append(row, plan_.figures, number, outcome, *ws_);
    row += '\n';
    return outcome.status;
  }

 private:
  const SweepPlan& plan_;
  std::unique_ptr<CaseWorkspace> ws_;
  FigureReader figures_;
};

void Work(const std::function<std::unique_ptr<CaseWorker>()>& makeWorker, CaseSource& source,
          SweepQueue& q) {
  const std::unique_ptr<CaseWorker> worker = makeWorker();
  std::vector<double> values;
  std::string row;
  const long window = static_cast<long>(q.ring.size());
  for (;;) {
    long seq = 0;
    long number = 0;
    {
      std::unique_lock<std::mutex> hold(q.lock);
      q.slotFree.wait(hold, [&] { return q.stop || q.sourceDone || q.taken < q.written + window; });
      if (q.stop || q.sourceDone) return;
      std::string error;
      if (!source.Next(values, number, error)) {
        q.sourceDone = true;
        q.sourceError = std::move(error);
        q.slotFree.notify_all();
        q.rowReady.notify_one();
        return;
      }
      seq = q.taken++;
    }
    const CaseStatus status = worker->Solve(values, number, row);
    bool wake = false;
    {
      std::lock_guard<std::mutex> hold(q.lock);
      Slot& slot = q.ring[static_cast<std::size_t>(seq % window)];
      slot.row.swap(row);
      slot.status = status;
      slot.ready = true;
      // The rows ready in order from the one the writer waits for.
      long inOrder = 0;
      while (q.written + inOrder < q.taken && inOrder < kRowsPerWake &&
             q.ring[static_cast<std::size_t>((q.written + inOrder) % window)].ready)
        ++inOrder;
      wake = inOrder >= kRowsPerWake || (inOrder > 0 && q.taken >= q.written + window);
    }
    if (wake) q.rowReady.notify_one();
  }
}

}  // namespace

SweepCounts RunSweep(const SweepPlan& plan, CaseSource& source,
                     const std::function<bool(const std::string&)>& row,
                     const std::function<void(long)>& done) {
  return RunCaseSweep(
      plan.threads, source, [&plan] { return std::make_unique<ModelCaseWorker>(plan); }, row, done);
}

SweepCounts RunCaseSweep(int threadCount, CaseSource& source,
                         const std::function<std::unique_ptr<CaseWorker>()>& makeWorker,
                         const std::function<bool(const std::string&)>& row,
                         const std::function<void(long)>& done) {
  const int threads = std::max(1, threadCount);
  SweepQueue q;
  q.ring.resize(static_cast<std::size_t>(kWindowPerThread * threads));
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&makeWorker, &source, &q] { Work(makeWorker, source, q); });

  SweepCounts counts;
  struct Ready {
    std::string text;
    CaseStatus status = CaseStatus::Failed;
  };
  std::vector<Ready> batch;
  const long window = static_cast<long>(q.ring.size());
  auto head = [&q, window]() -> Slot& {
    return q.ring[static_cast<std::size_t>(q.written % window)];
  };
  std::unique_lock<std::mutex> hold(q.lock);
  for (;;) {
    while (!head().ready && !(q.sourceDone && q.written == q.taken))
      q.rowReady.wait_for(hold, kWriterLook);
    if (!head().ready) break;
    // Every row ready in order is taken at once; the workers are let on after them.
    std::size_t taken = 0;
    for (; head().ready; ++q.written, ++taken) {
      if (batch.size() <= taken) batch.emplace_back();
      Slot& slot = head();
      batch[taken].text.swap(slot.row);
      batch[taken].status = slot.status;
      slot.ready = false;
    }
    hold.unlock();
    q.slotFree.notify_all();
    bool keepGoing = true;
    for (std::size_t i = 0; i < taken && keepGoing; ++i) {
      switch (batch[i].status) {
        case CaseStatus::Converged: ++counts.converged; break;
        case CaseStatus::NotConverged: ++counts.notConverged; break;
        case CaseStatus::Failed: ++counts.failed; break;
      }
      keepGoing = row(batch[i].text);
      if (done) done(counts.converged + counts.notConverged + counts.failed);
    }
    hold.lock();
    if (!keepGoing) {
      counts.stopped = true;
      q.stop = true;
      break;
    }
  }
  counts.sourceError = q.sourceError;
  hold.unlock();
  q.slotFree.notify_all();
  for (std::thread& w : workers) w.join();
  return counts;
}

}  // namespace vorta
