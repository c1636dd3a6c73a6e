// The application against the simulated module:
//   StartUp: from starting a process to its window's first paint: the program
//       (bench/probe_app: the program's own start, up to its main window's first paint)
//       against a bare Qt Widgets program showing a window of the same size with the same
//       background (bench/probe_bare), in turns;
//   CloseToExit: from the main window's close (as a window manager closes it) to the end of
//       the process: the program (bench/probe_app) with its module ready, with a data session
//       up, and with the module pulled out through its control pipe (closed while the window
//       waits for the module), each against the bare program closing its window, in turns;
//   Responsiveness: a signal-strength indication injected into the module until the main
//       window's signal bars show it, against the transport's round trip (a request's text
//       to MessageManager::SendMessage until its response notice reaches a subscriber),
//       in turns, with the main window open and connected.
// After the runs the program prints the medians and their ratios, the CPU time the ready
// and connected window used over 10 s of idling, and its resident memory before and after
// 1,000 signal-strength indications.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/ExeDirectory.h"
#include "bench/BenchSupport.h"
#include "app/TallinorDlg.h"
#include "platform/Kernel.h"
#include "platform/ui/App.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "qmi/core/Message.h"
#include "sim/QmiCodec.h"
#include "sim/SimulatedDriver.h"
#include "transport/DeviceMonitor.h"
#include "transport/MessageManager.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// ---- start-up -------------------------------------------------------------------------------

std::string Beside(const char* name)
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::filesystem::path self(std::string(path, n > 0 ? static_cast<size_t>(n) : 0));
    return (self.parent_path() / name).string();
}

// A probe's run as a whole process: when it was started, what it printed and when it had
// ended (its end reaped).
struct ProbeRun {
    bool ran = false;
    Clock::time_point started, ended;
    std::string output;

    // The time of the probe's line "<event> at <time>" (ProbeTime.h), if it printed one.
    std::optional<Clock::time_point> At(const std::string& event) const
    {
        const std::string tag = event + " at ";
        for (size_t line = 0; line < output.size();) {
            const size_t next = std::min(output.find('\n', line), output.size());
            if (output.compare(line, tag.size(), tag) == 0)
                return Clock::time_point{std::chrono::nanoseconds(std::atoll(output.c_str() + line + tag.size()))};
            line = next + 1;
        }
        return std::nullopt;
    }
};

// Runs `program argument` in `folder`, with `extraEnvironment` ("NAME=value") added to this
// process's environment, until it has ended.
ProbeRun RunProbe(const std::string& program, const char* argument, const std::string& folder,
                  const std::vector<std::string>& extraEnvironment = {})
{
    ProbeRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    for (const std::string& entry : extraEnvironment)
        environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr};
    pid_t child = 0;
    run.started = Clock::now();
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.ended = Clock::now();
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A folder of its own for a benchmark's runs, removed with it.
class ScratchFolder {
public:
    ScratchFolder() : path(mkdtemp(name) != nullptr ? name : "") {}
    ~ScratchFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    char name[32] = "/tmp/tallinor_bench_XXXXXX";
    const std::string path;
};

// The micros from just before the probe's start to its first paint; negative when it failed.
double TimeToFirstPaint(const std::string& program, const std::string& folder)
{
    const ProbeRun run = RunProbe(program, "first-paint", folder);
    const std::optional<Clock::time_point> painted = run.At("first paint");
    return run.ran && painted ? Micros(*painted - run.started) : -1;
}

std::vector<double> startUpProgram, startUpBare;

// The program and the bare program in turns, so that both meet the same load on the machine;
// the time reported is the program's.
void StartUp(benchmark::State& state)
{
    const std::string program = Beside("probe_app"), bare = Beside("probe_bare");
    const ScratchFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    startUpProgram.clear();
    startUpBare.clear();
    for (auto _ : state) {
        const double programMicros = TimeToFirstPaint(program, folder.path);
        const double bareMicros = TimeToFirstPaint(bare, folder.path);
        if (programMicros < 0 || bareMicros < 0) {
            state.SkipWithError("a probe did not paint");
            break;
        }
        startUpProgram.push_back(programMicros);
        startUpBare.push_back(bareMicros);
        state.SetIterationTime(programMicros / 1e6);
    }
}
BENCHMARK(StartUp)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- close to exit ----------------------------------------------------------------------------

// The micros from the close the probe asked for to the end of its process; negative when it
// failed.
double CloseToExit(const std::string& program, const char* situation, const std::string& folder,
                   const std::vector<std::string>& environment)
{
    const ProbeRun run = RunProbe(program, situation, folder, environment);
    const std::optional<Clock::time_point> asked = run.At("close requested");
    return run.ran && asked ? Micros(run.ended - *asked) : -1;
}

struct CloseFigures {
    const char* situation;
    std::vector<double> program, bare;
};
// In the order the benchmarks run.
std::vector<CloseFigures> closeToExit;

// The program in one situation and the bare program in turns, so that both meet the same
// load on the machine; the time reported is the program's. The module's control pipe is
// made for every situation, as a test script makes it.
void CloseToExit(benchmark::State& state, const char* situation)
{
    const std::string program = Beside("probe_app"), bare = Beside("probe_bare");
    const ScratchFolder folder;
    const std::string controlPipe = folder.path + "/module";
    if (folder.path.empty() || mkfifo(controlPipe.c_str(), 0600) != 0) {
        state.SkipWithError("no folder");
        return;
    }
    const std::vector<std::string> environment{"TALLINOR_SIM_CONTROL=" + controlPipe};
    CloseFigures& figures = closeToExit.emplace_back(CloseFigures{situation, {}, {}});
    for (auto _ : state) {
        const double programMicros = CloseToExit(program, situation, folder.path, environment);
        const double bareMicros = CloseToExit(bare, "close", folder.path, environment);
        if (programMicros < 0 || bareMicros < 0) {
            state.SkipWithError("a probe did not close");
            break;
        }
        figures.program.push_back(programMicros);
        figures.bare.push_back(bareMicros);
        state.SetIterationTime(programMicros / 1e6);
    }
}
BENCHMARK_CAPTURE(CloseToExit, idle, "idle")->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloseToExit, connected, "connected")
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloseToExit, unplugged_through_the_control_pipe, "unplugged")
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- the main window, ready and connected -------------------------------------------------

constexpr MsgUID kSignalStrengthRsp = 0x03020020;

// The main window with its signal bars in reach.
class BenchDlg : public TallinorDlg {
public:
    unsigned Bars() const { return m_signalBars.GetImageIndex(); }
    bool Ready() const { return GetUiState() == UIS_READY; }
    void Connect() { OnConnect(); }
};

// Counts the responses and indications published (on the publishing threads).
class Counter : public NoticeSubscriber {
public:
    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        if (bench::KeyOf(notice) == kSignalStrengthRsp)
            responses.fetch_add(1);
    }
    std::atomic<long> responses{0};
};

struct Rig {
    Rig()
    {
        std::filesystem::current_path(folder);
        SetExeDirectoryForTesting(std::string(folder) + "/");
        ui::SetMessageBoxHandler([](const ui::MessageBoxRequest&) { return IDOK; });
        counter.Subscribe(MessageManager::Instance());
        driver.PlugIn();
        dlg = std::make_unique<BenchDlg>();
        dlg->Create(102, nullptr);
        dlg->ShowWindow(SW_SHOW);
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        while (!dlg->Ready() && Clock::now() < deadline)
            ui::PumpMessagesFor(20);
        if (dlg->Ready()) {
            dlg->Connect();
            while (!dlg->IsSessionUp() && Clock::now() < deadline)
                ui::PumpMessagesFor(20);
        }
        ui::PumpMessagesFor(200);
    }
    ~Rig()
    {
        dlg->DestroyWindow();
        dlg.reset();
        counter.Unsubscribe(MessageManager::Instance());
        SetExeDirectoryForTesting("");
    }
    bool Connected() const { return dlg->IsSessionUp(); }

    static char* MakeFolder()
    {
        static char folder[] = "/tmp/tallinor_bench_XXXXXX";
        return mkdtemp(folder);
    }

    const char* folder = MakeFolder();
    sim::SimulatedDriver driver;
    Counter counter;
    std::unique_ptr<BenchDlg> dlg;
};

// Made on first use, ended before the display closes.
std::unique_ptr<Rig> g_rig;

Rig& TheRig()
{
    if (!g_rig)
        g_rig = std::make_unique<Rig>();
    return *g_rig;
}

std::vector<double> roundTripMicros, indicationMicros;

// One signal report; the strength alternates between four bars and two.
int8_t Strength(size_t i) { return i % 2 == 0 ? -100 : -75; }
unsigned BarsOf(int8_t dbm) { return dbm == -100 ? 2u : 4u; }

void Inject(sim::SimulatedDriver& driver, int8_t dbm)
{
    driver.InjectIndication(sim::kNas, 0x0002, {sim::FieldWriter().I8(dbm).U8(5).Done(0x10)});
}

// In turns, so that both meet the same load on the machine: a request's round trip through
// the transport, then an indication's road to the signal bars. The time reported is the
// indication's.
void Responsiveness(benchmark::State& state)
{
    Rig& rig = TheRig();
    if (!rig.Connected()) {
        state.SkipWithError("the main window did not connect");
        return;
    }
    roundTripMicros.clear();
    indicationMicros.clear();
    for (auto _ : state) {
        if (roundTripMicros.size() % 500 == 0)
            rig.driver.ClearReceived();
        const long before = rig.counter.responses.load();
        Clock::time_point start = Clock::now();
        MessageManager::Instance().SendMessage("QMI_NAS_GET_SIGNAL_STRENGTH_REQ {}");
        while (rig.counter.responses.load() == before) {
        }
        roundTripMicros.push_back(Micros(Clock::now() - start));
        // The window takes the response too, before the indication is timed.
        while (rig.dlg->Bars() != 4u)
            QCoreApplication::processEvents();
        ui::PumpMessagesFor(1);

        const int8_t dbm = -100;
        start = Clock::now();
        Inject(rig.driver, dbm);
        while (rig.dlg->Bars() != BarsOf(dbm))
            QCoreApplication::processEvents();
        const double micros = Micros(Clock::now() - start);
        indicationMicros.push_back(micros);
        state.SetIterationTime(micros / 1e6);
    }
}
BENCHMARK(Responsiveness)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

long ResidentKiB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Injects `count` reports and waits until the window has shown the last.
void Reports(Rig& rig, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Inject(rig.driver, Strength(i));
    const int8_t last = Strength(count - 1);
    const int8_t marker = -91;  // four bars too, but a report of its own
    while (rig.dlg->Bars() != BarsOf(last))
        QCoreApplication::processEvents();
    Inject(rig.driver, -100);
    while (rig.dlg->Bars() != 2u)
        QCoreApplication::processEvents();
    Inject(rig.driver, marker);
    while (rig.dlg->Bars() != 4u)
        QCoreApplication::processEvents();
    ui::PumpMessagesFor(100);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    const double program = bench::Percentile(startUpProgram, 0.5), bare = bench::Percentile(startUpBare, 0.5);
    if (program > 0 && bare > 0)
        std::printf("\nstart-up to first paint   program %8.1f ms   bare Qt %8.1f ms   ratio %.2f\n", program / 1e3,
                    bare / 1e3, program / bare);
    for (const CloseFigures& figures : closeToExit) {
        const double closing = bench::Percentile(figures.program, 0.5), bare = bench::Percentile(figures.bare, 0.5);
        if (closing > 0 && bare > 0)
            std::printf("close to exit, %-10s program %8.1f ms   bare Qt %8.1f ms   ratio %.2f   (program: %.1f to %.1f ms)\n",
                        figures.situation, closing / 1e3, bare / 1e3, closing / bare,
                        bench::Percentile(figures.program, 0) / 1e3, bench::Percentile(figures.program, 1) / 1e3);
    }
    const double trip = bench::Percentile(roundTripMicros, 0.5), indication = bench::Percentile(indicationMicros, 0.5);
    if (trip > 0 && indication > 0)
        std::printf("indication to signal bars %8.1f us   transport round trip %8.1f us   ratio %.2f\n", indication,
                    trip, indication / trip);

    Rig& rig = TheRig();
    if (rig.Connected()) {
        // Idle: ready and connected, nothing to do.
        const double before = bench::ProcessCpuMillis();
        ui::PumpMessagesFor(10000);
        const double cpu = bench::ProcessCpuMillis() - before;
        std::printf("idle, ready and connected: %.1f ms of CPU in 10 s (%.3f %% of one core)\n", cpu, cpu / 100.0);

        // Memory: 1,000 reports to settle, then batches of 1,000 measured.
        Reports(rig, 1000);
        std::printf("resident memory, each 1,000 signal-strength indications:");
        long previous = ResidentKiB();
        std::printf(" %ld KiB", previous);
        for (int batch = 0; batch < 5; ++batch) {
            Reports(rig, 1000);
            const long now = ResidentKiB();
            std::printf(" -> %ld (%+ld)", now, now - previous);
            previous = now;
        }
        std::printf("\n");
    }
    g_rig.reset();
    benchmark::Shutdown();
    return 0;
}
