// Workers of a sweep: threads of this process, each running its matches in an engine context
// of its own, or processes forked before the engine starts. Matches differ in length (a seeker
// may win in a few seconds, a hider plays the whole clock), so the workers take runs of
// consecutive matches (GuidedBatches: long ones first, single matches at the end) from a
// counter they share as they go, rather than a fixed slice each, and none sits idle while
// another still has a queue. The records come back to this thread (through a pipe from a
// process, one JSON line per match), which hands them on in match order as soon as the matches
// before them are in.

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Sweep.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace App {

namespace {
using nlohmann::json;

std::string Encode(const MatchRecord& r) {
    return json{{"index", r.index},      {"role", r.role},       {"map", r.map},
                {"map_name", r.mapName}, {"win", r.win},         {"caught", r.caught},
                {"hiders", r.hiders},    {"seconds", r.seconds}, {"message", r.message}}
               .dump() +
           "\n";
}

MatchRecord Decode(const std::string& line) {
    const json j = json::parse(line);
    MatchRecord r;
    r.index = j.at("index").get<int>();
    r.role = j.at("role").get<std::string>();
    r.map = j.at("map").get<int>();
    r.mapName = j.at("map_name").get<std::string>();
    r.win = j.at("win").get<bool>();
    r.caught = j.at("caught").get<int>();
    r.hiders = j.at("hiders").get<int>();
    r.seconds = j.at("seconds").get<float>();
    r.message = j.at("message").get<std::string>();
    return r;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The number of the next run of matches to hand out, in memory the workers share.
class SharedCounter {
public:
    SharedCounter() {
        void* memory = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error(fmt::format("can't start the workers: {}", std::strerror(errno)));
        _next = new (memory) std::atomic<int>(0);
    }
    ~SharedCounter() { ::munmap(_next, sizeof(std::atomic<int>)); }
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;
    int Take() { return _next->fetch_add(1); }

private:
    std::atomic<int>* _next = nullptr;
};
static_assert(std::atomic<int>::is_always_lock_free, "the workers share the counter without a lock");

[[noreturn]] void WorkerMain(const std::vector<MatchRange>& batches, SharedCounter& counter,
                             const PlayMatchFn& play, int fd) {
    int status = 0;
    try {
        while (status == 0) {
            const size_t next = static_cast<size_t>(counter.Take());
            if (next >= batches.size()) break;
            const MatchRange taken = batches[next];
            for (int64_t match = taken.First(); match <= taken.Last(); ++match) {
                const std::optional<MatchRecord> record = play(static_cast<int>(match));
                if (!record || !WriteAll(fd, Encode(*record))) {
                    status = 1;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tallgrass: %s\n", e.what());
        status = 1;
    }
    // Played, but its progress or analytics could not be kept (told in its log): the parent's
    // exit status must say so too.
    if (status == 0 && Engine::Application::SaveFailed()) status = kExitSaveFailed;
#if defined(__SANITIZE_ADDRESS__)
    // _exit skips the leak check a sanitizer build makes at exit: a soak wants the workers' too.
    if (__lsan_do_recoverable_leak_check() != 0) status = 1;
#endif
    std::fflush(nullptr);
    ::_exit(status);
}

struct Worker {
    int number = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last whole line
};

// Starts the worker processes; the parent keeps the read ends.
std::vector<Worker> Spawn(const std::vector<MatchRange>& batches, int jobs, SharedCounter& counter,
                          const PlayMatchFn& play) {
    std::vector<Worker> workers;
    std::fflush(nullptr);  // nothing buffered is written twice
    for (int w = 1; w <= jobs; ++w) {
        Worker worker;
        worker.number = w;
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error(fmt::format("can't start a worker: {}", std::strerror(errno)));
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        worker.pid = ::fork();
        if (worker.pid < 0)
            throw std::runtime_error(fmt::format("can't start a worker: {}", std::strerror(errno)));
        if (worker.pid == 0) {
            ::close(fds[0]);
            for (const Worker& earlier : workers) ::close(earlier.fd);
            WorkerMain(batches, counter, play, fds[1]);
        }
        ::close(fds[1]);
        worker.fd = fds[0];
        workers.push_back(worker);
    }
    return workers;
}

// Reads what a worker sent; false at its end.
bool Drain(Worker& worker, MatchRange range, std::map<int, MatchRecord>& arrived) {
    char buffer[4096];
    const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    worker.pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
        MatchRecord r = Decode(worker.pending.substr(0, end));
        worker.pending.erase(0, end + 1);
        if (!range.Contains(r.index) || arrived.count(r.index) > 0)
            throw std::runtime_error(
                fmt::format("worker {} sent match {}, which is not its to play", worker.number, r.index));
        arrived[r.index] = std::move(r);
    }
    return true;
}

// Waits for a worker's exit; false unless it finished cleanly.
bool Reap(const Worker& worker) {
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitSaveFailed) {
        Engine::Application::CountSaveFailure();
        return true;
    }
    if (WIFSIGNALED(status))
        Engine::Log::Error(
            fmt::format("Sweep worker {} was ended by signal {}", worker.number, WTERMSIG(status)));
    return false;
}

// Threads: each plays in a context of its own, set up by `setUp`, and leaves its records here.
class ThreadWorkers {
public:
    ThreadWorkers(MatchRange range, const std::vector<MatchRange>& batches, const WorkerSetUp& setUp,
                  const PlayMatchFn& play)
        : _range(range), _batches(batches), _setUp(setUp), _play(play) {}

    bool Play(int jobs, const std::function<void(const MatchRecord&)>& done) {
        std::vector<std::thread> threads;
        try {
            for (int w = 0; w < jobs; ++w) threads.emplace_back([this] { Work(); });
        } catch (const std::system_error& e) {
            Stop();
            for (std::thread& t : threads) t.join();
            throw std::runtime_error(fmt::format("can't start a worker: {}", e.what()));
        }
        int64_t next = _range.First();  // 64 bits: the last match may be the largest int
        std::unique_lock lock(_mutex);
        for (;;) {
            _changed.wait(lock, [&] {
                return _finished == static_cast<int>(threads.size()) ||
                       _arrived.count(static_cast<int>(next)) > 0;
            });
            std::vector<MatchRecord> ready;
            for (auto it = _arrived.find(static_cast<int>(next));
                 it != _arrived.end() && next <= _range.Last();
                 it = _arrived.find(static_cast<int>(++next))) {
                ready.push_back(std::move(it->second));
                _arrived.erase(it);
            }
            if (ready.empty()) break;  // every worker is done and the next match never came
            lock.unlock();
            for (const MatchRecord& r : ready) done(r);
            lock.lock();
        }
        lock.unlock();
        for (std::thread& t : threads) t.join();
        if (_saveFailed) Engine::Application::CountSaveFailure();
        return !_failed && next == int64_t{_range.Last()} + 1;
    }

private:
    void Work() {
        bool ok = true;
        bool saveFailed = false;
        {
            Engine::Context context;
            const Engine::Context::Scope scope(context);
            try {
                _setUp();
                while (ok && !_stop.load()) {
                    const size_t taken = _nextBatch.fetch_add(1);
                    if (taken >= _batches.size()) break;
                    for (int64_t match = _batches[taken].First(); ok && match <= _batches[taken].Last();
                         ++match) {
                        std::optional<MatchRecord> record = _play(static_cast<int>(match));
                        if (!record) {
                            ok = false;
                            break;
                        }
                        const std::lock_guard lock(_mutex);
                        _arrived[record->index] = std::move(*record);
                        _changed.notify_one();
                    }
                }
            } catch (const std::exception& e) {
                Engine::Log::Error(fmt::format("Sweep worker failed: {}", e.what()));
                ok = false;
            }
            // Played, but its progress or analytics could not be kept (told in its log).
            saveFailed = Engine::Application::SaveFailed();
        }
        const std::lock_guard lock(_mutex);
        if (!ok) {
            _failed = true;
            _stop = true;  // a failed worker leaves a gap the others can't fill
        }
        _saveFailed = _saveFailed || saveFailed;
        ++_finished;
        _changed.notify_one();
    }
    void Stop() {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }

    const MatchRange _range;
    const std::vector<MatchRange>& _batches;
    const WorkerSetUp& _setUp;
    const PlayMatchFn& _play;
    std::atomic<size_t> _nextBatch{0};
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::condition_variable _changed;
    std::map<int, MatchRecord> _arrived;
    int _finished = 0;
    bool _failed = false;
    bool _saveFailed = false;
};

bool PlayInProcesses(MatchRange range, const std::vector<MatchRange>& batches, int jobs,
                     const PlayMatchFn& play, const std::function<void(const MatchRecord&)>& done) {
    SharedCounter counter;
    std::vector<Worker> workers = Spawn(batches, jobs, counter, play);
    std::map<int, MatchRecord> arrived;
    int64_t next = range.First();  // 64 bits: the last match may be the largest int
    bool ok = true;
    size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        for (Worker& w : workers)
            if (w.fd >= 0) {
                fds.push_back({w.fd, POLLIN, 0});
                polled.push_back(&w);
            }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(fmt::format("sweep: {}", std::strerror(errno)));
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& w = *polled[i];
            if (!Drain(w, range, arrived)) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                if (!Reap(w)) ok = false;
            }
        }
        while (next <= range.Last()) {
            auto it = arrived.find(static_cast<int>(next));
            if (it == arrived.end()) break;
            done(it->second);
            arrived.erase(it);
            ++next;
        }
        // A failed worker leaves a gap the others can't fill: stop them.
        if (!ok)
            for (Worker& w : workers)
                if (w.fd >= 0) ::kill(w.pid, SIGTERM);
    }
    return ok && next == int64_t{range.Last()} + 1;
}
}  // namespace

bool PlayMatches(MatchRange range, const SweepWorkers& workers, const PlayMatchFn& play,
                 const std::function<void(const MatchRecord&)>& done) {
    // Never more workers than matches: each would have a run to take.
    const int jobs = std::min(workers.jobs, std::max(1, range.Count()));
    if (jobs > 1 && workers.kind == WorkerKind::Processes)
        return PlayInProcesses(range, GuidedBatches(range, jobs), jobs, play, done);
    if (jobs > 1) {
        const std::vector<MatchRange> batches = GuidedBatches(range, jobs);
        return ThreadWorkers(range, batches, workers.setUp, play).Play(jobs, done);
    }
    for (int64_t match = range.First(); match <= range.Last(); ++match) {
        const std::optional<MatchRecord> record = play(static_cast<int>(match));
        if (!record) return false;
        done(*record);
    }
    return true;
}

}  // namespace App
