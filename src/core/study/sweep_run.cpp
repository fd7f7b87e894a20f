#include "core/study/sweep_run.h"

#include <algorithm>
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
    {
      std::lock_guard<std::mutex> hold(q.lock);
      Slot& slot = q.ring[static_cast<std::size_t>(seq % window)];
      slot.row.swap(row);
      slot.status = status;
      slot.ready = true;
    }
    q.rowReady.notify_one();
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
  std::string text;
  std::unique_lock<std::mutex> hold(q.lock);
  for (;;) {
    Slot* next = nullptr;
    q.rowReady.wait(hold, [&] {
      next = &q.ring[static_cast<std::size_t>(q.written % static_cast<long>(q.ring.size()))];
      return next->ready || (q.sourceDone && q.written == q.taken);
    });
    if (!next->ready) break;
    text.swap(next->row);
    const CaseStatus status = next->status;
    next->ready = false;
    ++q.written;
    hold.unlock();
    q.slotFree.notify_one();
    switch (status) {
      case CaseStatus::Converged: ++counts.converged; break;
      case CaseStatus::NotConverged: ++counts.notConverged; break;
      case CaseStatus::Failed: ++counts.failed; break;
    }
    const bool keepGoing = row(text);
    if (done) done(counts.converged + counts.notConverged + counts.failed);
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
